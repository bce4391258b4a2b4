// FakeServices: stand-ins for the ad mediation and analytics services that count what the game asks of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/platform/AdMediation.h"
#include "game/platform/AnalyticsSink.h"

class FakeAds : public AdMediation {
 public:
  // Whether interstitials and rewarded videos report themselves loaded.
  explicit FakeAds(bool ready = true) : interstitialReady(ready), rewardedReady(ready) {}
  bool IsInterstitialReady() override { return interstitialReady; }
  void ShowInterstitial() override { ++interstitials; }
  bool IsRewardedReady() override { return rewardedReady; }
  void ShowRewarded() override { ++rewarded; }
  void ShowBanner() override { ++banners; }
  void HideBanner() override {}
  bool FullScreenAdShown() const override { return fullScreen; }
  bool interstitialReady, rewardedReady;
  bool fullScreen = false;  // an interstitial or video is up
  int interstitials = 0, rewarded = 0, banners = 0;
};

// Records event names only.
class FakeAnalytics final : public AnalyticsSink {
 public:
  void LogEvent(std::string_view name) override { events.emplace_back(name); }
  void LogEvent(std::string_view name, std::string_view, int) override { events.emplace_back(name); }
  std::vector<std::string> events;
};
