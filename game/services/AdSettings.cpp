// AdSettings: the build's values, with their shapes checked at compile time.
#include "game/services/AdSettings.h"

#include "AdSettingsValues.h"

namespace {

// Being constexpr, this runs inside the static_asserts below. The length is compared first, so a
// value that is too short or too long fails before its characters are looked at.
constexpr bool AllOf(std::string_view s, size_t length, bool (*allowed)(char)) {
  if (s.size() != length) return false;
  for (char c : s)
    if (!allowed(c)) return false;
  return true;
}
// The URL-safe alphabet has '-' and '_' where plain Base64 has '+' and '/'; the padding sign '='
// is refused too.
constexpr bool UrlSafeBase64(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
// Capital A to F are refused.
constexpr bool LowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
constexpr bool LowerAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

constexpr std::string_view kSdkKey = TIPTOE_AD_SDK_KEY;
constexpr std::string_view kInterstitial = TIPTOE_INTERSTITIAL_AD_UNIT_ID;
constexpr std::string_view kRewarded = TIPTOE_REWARDED_AD_UNIT_ID;
constexpr std::string_view kBanner = TIPTOE_BANNER_AD_UNIT_ID;
constexpr std::string_view kAppToken = TIPTOE_ATTRIBUTION_APP_TOKEN;

// A value of the wrong shape stops the build here: a key of 85 characters fails the length test,
// for example.
static_assert(AllOf(kSdkKey, 86, UrlSafeBase64), "the ad SDK key must be 86 characters of URL-safe Base64");
static_assert(AllOf(kInterstitial, 16, LowerHex), "the interstitial unit id must be 16 lowercase hex digits");
static_assert(AllOf(kRewarded, 16, LowerHex), "the rewarded unit id must be 16 lowercase hex digits");
static_assert(AllOf(kBanner, 16, LowerHex), "the banner unit id must be 16 lowercase hex digits");
static_assert(AllOf(kAppToken, 12, LowerAlnum),
              "the attribution app token must be 12 lowercase letters and digits");

}  // namespace

namespace AdSettings {
// The views point at string literals, so they stay valid for the whole run.
std::string_view AdSdkKey() { return kSdkKey; }
std::string_view InterstitialAdUnitId() { return kInterstitial; }
std::string_view RewardedAdUnitId() { return kRewarded; }
std::string_view BannerAdUnitId() { return kBanner; }
std::string_view AttributionAppToken() { return kAppToken; }
}  // namespace AdSettings
