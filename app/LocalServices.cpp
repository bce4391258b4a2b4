// LocalServices: builds the local services from the run's options and installs them.
#include "app/LocalServices.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "game/platform/AdMediation.h"
#include "game/platform/AnalyticsFile.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/Attribution.h"
#include "game/platform/AttributionFile.h"
#include "game/platform/FileRemoteConfig.h"
#include "game/platform/LocalAdNetwork.h"
#include "game/platform/Reachability.h"
#include "game/platform/RemoteConfig.h"

namespace app {

namespace {

// A number from the environment within [low, high]; the fallback, with a warning, otherwise.
double EnvNumber(const char* name, double fallback, double low, double high) {
  const char* text = std::getenv(name);
  // Unset and empty both give the fallback without a warning; only text that is present but
  // unusable is logged.
  if (!text || !*text) return fallback;
  double value = 0;
  const std::string_view s(text);
  // Both bounds are inclusive. The range test is written as a negated "inside", so a NaN, which
  // fails every comparison, is also turned down; "value < low || value > high" would let it
  // through.
  if (!engine::ParseNumber(s, value) || !(value >= low && value <= high)) {
    engine::Log::Warning(std::string(name) + " must be a number from " + std::to_string(low) + " to " +
                         std::to_string(high) + "; using " + std::to_string(fallback));
    return fallback;
  }
  return value;
}

// With no data folder the result stays empty instead of becoming a bare file name, which would
// point into the working directory.
std::string InDataDir(const std::string& dataDir, const char* file) {
  if (dataDir.empty()) return "";
  return (std::filesystem::path(dataDir) / file).string();
}

}  // namespace

LocalServices::LocalServices(const LocalServicesOptions& options) {
  LocalAdNetworkSettings ads;
  // The settings' own default doubles as the fallback: "0.25" is taken, while "1.5" logs a warning
  // and leaves the default rate.
  ads.fillRate = EnvNumber("TIPTOE_AD_FILL_RATE", ads.fillRate, 0.0, 1.0);
  ads.latencySeconds = EnvNumber("TIPTOE_AD_LATENCY", ads.latencySeconds, 0.0, 60.0);
  ads.closeAtOnce = options.closeAdsAtOnce;
  ads.seed = options.seed;
  ads_ = std::make_unique<LocalAdNetwork>(ads);
  attribution_ =
      options.attributionLines
          ? std::make_unique<AttributionFile>(options.attributionLines)
          : std::make_unique<AttributionFile>(InDataDir(options.dataDir, AttributionFile::kFileName));
  // A supplied factory wins over both paths, and remoteConfigPath_ is then left unassigned here.
  if (options.remoteConfig) {
    remoteConfig_ = options.remoteConfig();
  } else {
    remoteConfigPath_ = options.remoteConfigPath.empty() ? InDataDir(options.dataDir, kRemoteConfigFileName)
                                                         : options.remoteConfigPath;
    remoteConfig_ = std::make_unique<FileRemoteConfig>(remoteConfigPath_);
  }
  analytics_ = options.analyticsLines
                   ? std::make_unique<AnalyticsFile>(options.analyticsLines)
                   : std::make_unique<AnalyticsFile>(InDataDir(options.dataDir, AnalyticsFile::kFileName));
  // The installed pointers are raw and ownership stays with this object, so the destructor has to
  // withdraw them.
  AdMediation::Install(ads_.get());
  Attribution::Install(attribution_.get());
  RemoteConfig::Install(remoteConfig_.get());
  AnalyticsSink::Install(analytics_.get());
  // A desktop cannot cheaply tell whether it is online; TIPTOE_OFFLINE=1 plays a device without a
  // network, which drops the level and unlock reports.
  const char* offline = std::getenv("TIPTOE_OFFLINE");
  // Read before the override below, so that the destructor can put the earlier value back.
  reachabilityBefore_ = Reachability::Current();
  // Only the exact text "1" counts; "true" or "01" changes nothing.
  if (!options.online || (offline && std::string_view(offline) == "1"))
    Reachability::Set(NetworkReachability::NotReachable);
}

LocalServices::~LocalServices() {
  // Each service is withdrawn only if it is still the installed one, so a later replacement stays.
  // This body runs before the members are destroyed, while the pointers are still valid.
  if (AdMediation::Installed() == ads_.get()) AdMediation::Install(nullptr);
  if (Attribution::Installed() == attribution_.get()) Attribution::Install(nullptr);
  if (RemoteConfig::Installed() == remoteConfig_.get()) RemoteConfig::Install(nullptr);
  if (AnalyticsSink::Installed() == analytics_.get()) AnalyticsSink::Install(nullptr);
  Reachability::Set(reachabilityBefore_);
}

}  // namespace app
