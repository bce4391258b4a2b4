// AdSettings: the advertising and attribution settings of the build (SDK key, ad unit ids, app token).
#pragma once

#include <string_view>

// The values come from the build (cmake/AdSettings.cmake) and are checked for their shape when the
// game is compiled. They go only to the services that need them: nothing logs, shows or saves them.
namespace AdSettings {
// 86 characters of URL-safe Base64.
std::string_view AdSdkKey();
// 16 lowercase hexadecimal digits each.
std::string_view InterstitialAdUnitId();
std::string_view RewardedAdUnitId();
std::string_view BannerAdUnitId();
// 12 lowercase letters and digits.
std::string_view AttributionAppToken();
}  // namespace AdSettings
