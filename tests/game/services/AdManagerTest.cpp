// AdManager over a scripted ad network: the start-up calls in order, the retry delays after failed
// loads and their reset, reloads after a failed display or a closing, revenue forwarding, the
// timers, and the settings that never reach the log.
#include <cmath>
#include <string>
#include <vector>

#include "tests/game/services/ServicesFixture.h"

namespace {

// The helpers pick the scripted network's callbacks or the manager's counter by format, so one
// retry test can serve interstitials and rewarded videos. They treat every format other than
// Interstitial as rewarded, so they are not meant for banners.
class AdManagerTest : public ServicesTest {
 protected:
  // Steps frames until the format has been asked to load `count` times (at most `limit` seconds).
  void UntilLoads(AdFormat format, int count, double limit = 100.0) {
    // Reaching the limit is not reported: the helper just returns, and the caller has to check the
    // load count itself. The default of 100 s leaves room for the longest retry delay, 64 s.
    const double end = runtime->UnscaledTime() + limit;
    while (ads.LoadsOf(format) < count && runtime->UnscaledTime() < end) Frames(1);
  }
  // Plays the network's part by calling what the manager subscribed. The subscriptions are made
  // once the ad service is up, so InitializeAds has to come first.
  void FailLoad(AdFormat format) {
    if (format == AdFormat::Interstitial)
      ads.interstitial.loadFailed(AdErrorCode::NoFill);
    else
      ads.rewarded.loadFailed(AdErrorCode::NoFill);
  }
  void Loaded(AdFormat format) {
    if (format == AdFormat::Interstitial)
      ads.interstitial.loaded();
    else
      ads.rewarded.loaded();
  }
  int RetryAttempt(AdFormat format) const {
    return format == AdFormat::Interstitial ? adManager->interstitialRetryAttempt
                                            : adManager->rewardedRetryAttempt;
  }
};

TEST_F(AdManagerTest, StartUpSetsTheKeyInitializesAndThenSetsUpEachFormatAndAttribution) {
  Boot(false);
  EXPECT_EQ(adManager->Owner().Name(), "AdManager");
  // The callback is registered before Initialize, so the end of the initialization finds it in
  // place. No format is touched until that callback arrives.
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"SetInitializedCallback", "SetSdkKey", "Initialize"}));
  EXPECT_EQ(ads.sdkKey, AdSettings::AdSdkKey());
  EXPECT_EQ(attribution.starts, 0) << "attribution starts once the ad service is up";
  InitializeAds();
  // Each format is subscribed before it is loaded or created, so the outcome of its first load
  // already has a listener.
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"SetInitializedCallback", "SetSdkKey", "Initialize",
                                                 "SubscribeInterstitial", "LoadInterstitial",
                                                 "SubscribeRewarded", "LoadRewarded", "SubscribeBanner",
                                                 "CreateBanner", "SetBannerBackgroundColor"}));
  // Creating the banner is recorded as a load as well, which makes three. Asserted, because the
  // next lines index the list.
  ASSERT_EQ(ads.loads.size(), 3u);
  EXPECT_EQ(ads.loads[0].unit, AdSettings::InterstitialAdUnitId());
  EXPECT_EQ(ads.loads[1].unit, AdSettings::RewardedAdUnitId());
  EXPECT_EQ(ads.loads[2].unit, AdSettings::BannerAdUnitId());
  EXPECT_EQ(ads.bannerColor, (std::vector<float>{1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(attribution.starts, 1);
  EXPECT_EQ(attribution.appToken, AdSettings::AttributionAppToken());
  EXPECT_EQ(attribution.environment, AttributionEnvironment::Sandbox);
  EXPECT_TRUE(LogHoldsNoSecret(log));
}

// Checks only length and alphabet, so a setting that was cut short or pasted into the wrong place
// is noticed without its value being repeated here.
TEST_F(AdManagerTest, TheSettingsHaveTheServicesShapes) {
  auto all = [](std::string_view s, auto ok) { return std::all_of(s.begin(), s.end(), ok); };
  EXPECT_EQ(AdSettings::AdSdkKey().size(), 86u);
  // The cast is needed because isalnum is undefined for negative values other than EOF, and a
  // plain char may be negative.
  EXPECT_TRUE(all(AdSettings::AdSdkKey(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  }));
  for (std::string_view unit :
       {AdSettings::InterstitialAdUnitId(), AdSettings::RewardedAdUnitId(), AdSettings::BannerAdUnitId()}) {
    EXPECT_EQ(unit.size(), 16u);
    EXPECT_TRUE(all(
        unit, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); }));
  }
  EXPECT_EQ(AdSettings::AttributionAppToken().size(), 12u);
  EXPECT_TRUE(all(AdSettings::AttributionAppToken(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'z');
  }));
}

TEST_F(AdManagerTest, FailedLoadsRetryAfterDoublingDelaysUpTo64SecondsAndALoadResetsThem) {
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    SCOPED_TRACE(std::string(AdFormatName(format)));
    // A fresh network for each format starts the load counts and times from nothing, so the second
    // round does not see the loads of the first.
    ads = ScriptedAdNetwork();
    Boot(false);
    InitializeAds();
    // Failure n is followed by a load 2^min(6, n) seconds later.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    // Starts from the load made at start-up; every failure below must add exactly one.
    int loads = ads.LoadsOf(format);
    for (double delay : expected) {
      FailLoad(format);
      const double failedAt = runtime->UnscaledTime();
      UntilLoads(format, loads + 1);
      // Asserted, because without a new load LastLoadTime would still give an earlier load and the
      // delay check below would compare the wrong times.
      ASSERT_EQ(ads.LoadsOf(format), loads + 1) << "no retry after a failure";
      // A delay can only end on a frame, so the retry may be up to a frame and a half away from
      // the exact time.
      EXPECT_NEAR(ads.LastLoadTime(format) - failedAt, delay, 1.5 / 60.0);
      ++loads;
    }
    // The counter itself is not capped, only the exponent: eight failures are counted although the
    // delay stopped growing at the sixth.
    EXPECT_EQ(RetryAttempt(format), 8);
    Loaded(format);
    EXPECT_EQ(RetryAttempt(format), 0);
    // The first failure after a load counts as failure 1 again, so the wait is 2^1 = 2 s and not
    // 64 s.
    FailLoad(format);
    const double failedAt = runtime->UnscaledTime();
    UntilLoads(format, loads + 1);
    EXPECT_NEAR(ads.LastLoadTime(format) - failedAt, 2.0, 1.5 / 60.0) << "a load resets the delay to 2 s";
  }
  EXPECT_TRUE(log.Contains("Interstitial failed to load with error code: NoFill"));
  EXPECT_TRUE(log.Contains("Rewarded ad failed to load with error code: NoFill"));
}

TEST_F(AdManagerTest, TheRetryDelayIsTwoToTheFailuresCappedAtSix) {
  // The exponent is held between 0 and 6: -3 is taken as 0 and gives 1 s, and 1000 gives 2^6 = 64
  // s without overflowing.
  const std::vector<std::pair<int, double>> cases = {{0, 1},  {1, 2},  {2, 4},     {5, 32},
                                                     {6, 64}, {7, 64}, {1000, 64}, {-3, 1}};
  for (auto [failures, seconds] : cases)
    EXPECT_EQ(AdManager::RetryDelaySeconds(failures), seconds) << failures;
}

TEST_F(AdManagerTest, AFailedDisplayOrAClosingLoadsAgainAtOnce) {
  Boot(false);
  InitializeAds();
  const int interstitials = ads.LoadsOf(AdFormat::Interstitial), rewarded = ads.LoadsOf(AdFormat::Rewarded);
  ads.interstitial.displayFailed(AdErrorCode::FullscreenAdNotReady);
  ads.interstitial.hidden();
  ads.rewarded.displayFailed(AdErrorCode::Unspecified);
  ads.rewarded.hidden();
  // Two more loads, one for the failed display and one for the closing. No frame is stepped in
  // between, so the reloads cannot come from a delayed retry.
  EXPECT_EQ(ads.LoadsOf(AdFormat::Interstitial), interstitials + 2);
  EXPECT_EQ(ads.LoadsOf(AdFormat::Rewarded), rewarded + 2);
  for (const char* line :
       {"Interstitial failed to display with error code: FullscreenAdNotReady", "Interstitial dismissed",
        "Rewarded ad failed to display with error code: Unspecified", "Rewarded ad dismissed"})
    EXPECT_TRUE(log.Contains(line)) << line;
  // The rewarded video's other callbacks only log; a failed banner is not asked for again.
  ads.rewarded.displayed();
  ads.rewarded.clicked();
  ads.rewarded.rewardReceived();
  ads.banner.loadFailed(AdErrorCode::NetworkError);
  // Longer than the longest retry delay of 64 s, so a banner retry on any step of that schedule
  // would have shown up.
  Seconds(70);
  EXPECT_EQ(ads.LoadsOf(AdFormat::Banner), 1);
  for (const char* line : {"Rewarded ad displayed", "Rewarded ad clicked", "Rewarded ad received reward",
                           "Banner ad failed to load with error code: NetworkError"})
    EXPECT_TRUE(log.Contains(line)) << line;
}

TEST_F(AdManagerTest, EveryPaidImpressionBecomesOneAttributionRecordInDollars) {
  Boot(false);
  InitializeAds();
  struct Case {
    AdFormat format;
    const char* line;
  };
  const Case cases[] = {{AdFormat::Interstitial, "Interstitial revenue paid"},
                        {AdFormat::Rewarded, "Rewarded ad revenue paid"},
                        {AdFormat::Banner, "Banner ad revenue paid"}};
  for (const Case& c : cases) {
    // The placement differs by format, so a record left over from the previous round cannot pass
    // for this one.
    AdImpression i{c.format, "0123456789abcdef", "SomeNetwork",
                   std::string(AdFormatName(c.format)) + "_place", 0.25};
    if (c.format == AdFormat::Interstitial) ads.interstitial.revenuePaid(i);
    if (c.format == AdFormat::Rewarded) ads.rewarded.revenuePaid(i);
    if (c.format == AdFormat::Banner) ads.banner.revenuePaid(i);
    ASSERT_FALSE(attribution.records.empty());
    const AdRevenueRecord& r = attribution.records.back();
    EXPECT_EQ(r.source, kAdRevenueSourceMediation);
    EXPECT_EQ(r.revenue, 0.25);
    EXPECT_EQ(r.currency, "USD");
    EXPECT_EQ(r.network, "SomeNetwork");
    EXPECT_EQ(r.adUnit, "0123456789abcdef");
    EXPECT_EQ(r.placement, i.placement);
    EXPECT_TRUE(log.Contains(c.line)) << c.line;
  }
  // The loop looks only at the latest record; the total shows that no impression was forwarded
  // twice.
  EXPECT_EQ(attribution.records.size(), 3u);
}

TEST_F(AdManagerTest, ShowsHappenOnlyWhenLoadedAndReportTheirImpression) {
  Boot(false);
  // A show request without a loaded ad must be harmless: it shows nothing and sends no impression
  // event.
  adManager->showInterstitial();
  adManager->showRewardVideo();
  EXPECT_EQ(ads.interstitialsShown + ads.rewardedShown, 0);
  EXPECT_TRUE(events.events.empty()) << "nothing shown, nothing reported";
  ads.interstitialReady = ads.rewardedReady = true;
  EXPECT_TRUE(adManager->InterstitialIsLoaded());
  EXPECT_TRUE(adManager->VideoRewardIsLoaded());
  adManager->showInterstitial();
  adManager->showRewardVideo();
  EXPECT_EQ(ads.interstitialsShown, 1);
  EXPECT_EQ(ads.rewardedShown, 1);
  EXPECT_EQ(events.events, (std::vector<std::string>{"interstitial_impression", "reward_impression"}));
  adManager->showBannerAd();
  adManager->hideBannerAd();
  EXPECT_EQ(std::count(ads.calls.begin(), ads.calls.end(), "HideBanner"), 1);
}

TEST_F(AdManagerTest, TheCooldownCountsToSixtyThenClearsAndTheSecondsCounterRunsOn) {
  Boot(false);
  adManager->adscount = 4;
  adManager->CoolDownTime();
  adManager->CoolDownTime();  // a second start does not count twice as fast
  // The extra hundredth of a second makes sure the frame that completes the 30th second has run
  // before the counter is read.
  Seconds(30.01);
  EXPECT_EQ(adManager->timeColdDownAds, 30);
  Seconds(30.0);
  // 60 is still visible for a full second; the clearing, which also resets adscount, comes with
  // the next tick.
  EXPECT_EQ(adManager->timeColdDownAds, 60);
  EXPECT_EQ(adManager->adscount, 4);
  Seconds(1.0);
  EXPECT_EQ(adManager->timeColdDownAds, 0);
  EXPECT_EQ(adManager->adscount, 0);
  Seconds(5.0);
  EXPECT_EQ(adManager->timeColdDownAds, 0) << "the cooldown has stopped";

  adManager->CheckTimeMinute();
  EXPECT_TRUE(log.Contains("Count Time:0"));
  // Starting the counter again while it runs must not add a second one, which would give 180 after
  // 90 s. Each call also logs the current count.
  adManager->CheckTimeMinute();
  Seconds(90.01);
  EXPECT_EQ(adManager->timeCountAds, 90);
  adManager->CheckTimeMinute();
  EXPECT_TRUE(log.Contains("Count Time:90"));
}

TEST_F(AdManagerTest, ASecondManagerIsDestroyedAndTheFirstStaysTheInstance) {
  Boot(false);
  engine::SceneObject& second = runtime->CreateObject("AdManager 2");
  second.AddComponent<AdManager>();
  // The frame lets the duplicate's removal take effect before the lookup by name.
  Frames(1);
  EXPECT_EQ(AdManager::Instance(), adManager);
  EXPECT_EQ(runtime->FindObject("AdManager 2"), nullptr);
}

TEST_F(AdManagerTest, CallbacksAfterTheManagerIsGoneDoNothing) {
  Boot(false);
  InitializeAds();
  runtime->Destroy(adManager->Owner());
  Frames(1);
  // The scripted network still holds the callbacks of the destroyed manager, as a real network
  // could when an ad ends late.
  ads.interstitial.loadFailed(AdErrorCode::NoFill);
  ads.rewarded.hidden();
  // Longer than the 2 s delay of a first retry, so a retry scheduled by the failed load would have
  // run by now. The counts stay at the single start-up load.
  Seconds(3);
  EXPECT_EQ(ads.LoadsOf(AdFormat::Interstitial), 1);
  EXPECT_EQ(ads.LoadsOf(AdFormat::Rewarded), 1);
}

}  // namespace
