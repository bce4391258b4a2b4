// AdMediation: the names of the error codes and formats, as log lines show them.
#include "game/platform/AdMediation.h"

// Turns the two enums into fixed text. The switches have no default label, so a compiler can warn
// when a new enumerator lacks a name. The views point at string literals and stay valid for the
// whole run.
std::string_view AdErrorCodeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::Unspecified:
      return "Unspecified";
    case AdErrorCode::NoFill:
      return "NoFill";
    case AdErrorCode::AdLoadFailed:
      return "AdLoadFailed";
    case AdErrorCode::NetworkError:
      return "NetworkError";
    case AdErrorCode::NetworkTimeout:
      return "NetworkTimeout";
    case AdErrorCode::NoNetwork:
      return "NoNetwork";
    case AdErrorCode::FullscreenAdAlreadyShowing:
      return "FullscreenAdAlreadyShowing";
    case AdErrorCode::FullscreenAdNotReady:
      return "FullscreenAdNotReady";
    case AdErrorCode::InvalidConfiguration:
      return "InvalidConfiguration";
  }
  return "Unknown";
}

// AttributionFile writes this text as a record's "format", so changing a word changes that output
// too.
std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Banner:
      return "banner";
  }
  return "unknown";
}
