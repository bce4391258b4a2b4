// AdManager: start-up of the mediation and attribution services, the load-and-retry cycle of each
// format, revenue forwarding, the show operations and the two timers.
#include "game/services/AdManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Saturating.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/Attribution.h"
#include "game/services/AdSettings.h"
#include "game/services/BoundCallback.h"

using engine::SaturatingIncrement;

namespace {}  // namespace

// --- Single instance and start-up ---

void AdManager::Awake() {
  // A second manager destroys its own scene object and leaves before KeepAlive, so the first one
  // keeps the slot.
  if (instance && instance != this) {
    GetRuntime().DestroyImmediate(Owner());
    return;
  }
  instance = this;
  GetRuntime().KeepAlive(Owner());
}

// The rest of start-up waits for the service: Initialize leads to OnSdkInitialized, which
// subscribes and loads the formats. With no service installed nothing is subscribed, and the show
// operations later do nothing for the same reason.
void AdManager::Start() {
  Owner().SetName("AdManager");
  AdMediation* ads = AdMediation::Installed();
  if (!ads) {
    engine::Log::Info("AdManager: no ad mediation service; no ads this run");
    return;
  }
  // Set before Initialize, so a completion reported from inside that call still finds its
  // callback.
  ads->SetInitializedCallback(BoundCallback<>(*this, [](AdManager& m) { m.OnSdkInitialized(); }));
  ads->SetSdkKey(AdSettings::AdSdkKey());
  ads->Initialize();
}

void AdManager::OnDestroy() {
  // A duplicate destroyed by Awake may come through here too and must not clear the live manager's
  // slot.
  if (instance == this) instance = nullptr;
}

// No ad is requested before this point. Attribution starts last and is optional: without it,
// revenue is still logged but not forwarded.
void AdManager::OnSdkInitialized() {
  engine::Log::Info("Ad mediation initialized");
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
  if (Attribution* attribution = Attribution::Installed())
    attribution->Start(AdSettings::AttributionAppToken(), AttributionEnvironment::Sandbox);
}

double AdManager::RetryDelaySeconds(int failures) {
  // The clamp keeps the shift within range for a negative or very large count. One failure gives 1
  // << 1 = 2 seconds, three give 8, six give 64, and seven are clamped to 6 and give 64 again.
  const int exponent = std::clamp(failures, 0, 6);
  return static_cast<double>(1 << exponent);
}

// --- Interstitial ---

void AdManager::InitializeInterstitialAds() {
  AdMediation* ads = AdMediation::Installed();
  if (!ads) return;
  // These callbacks keep the load cycle going: a failed load schedules another, and a dismissed or
  // failed display requests one at once. A successful load requests nothing and waits to be shown.
  InterstitialCallbacks c;
  c.loaded = BoundCallback<>(*this, [](AdManager& m) {
    engine::Log::Info("Interstitial loaded");
    m.interstitialRetryAttempt = 0;
  });
  c.loadFailed = BoundCallback<AdErrorCode>(*this, [](AdManager& m, AdErrorCode code) {
    // The count goes up before the delay is taken from it, so the first failure waits 2 seconds,
    // not 1. Saturating keeps a long run of failures from overflowing the count.
    m.interstitialRetryAttempt = SaturatingIncrement(m.interstitialRetryAttempt);
    engine::Log::Info("Interstitial failed to load with error code: " + std::string(AdErrorCodeName(code)));
    // The wait can last 64 seconds, long enough for the manager to be destroyed meanwhile, so the
    // delayed call reaches it through a handle of its own.
    engine::Tweens::DelayedCall(static_cast<float>(RetryDelaySeconds(m.interstitialRetryAttempt)),
                                BoundCallback<>(m, [](AdManager& self) { self.LoadInterstitial(); }))
        .SetTarget(m.Owner())
        .SetId("AdManager.LoadInterstitial");
  });
  // A failed display leaves the retry count alone; if the replacement then fails to load,
  // loadFailed takes over with its delay.
  c.displayFailed = BoundCallback<AdErrorCode>(*this, [](AdManager& m, AdErrorCode code) {
    engine::Log::Info("Interstitial failed to display with error code: " +
                      std::string(AdErrorCodeName(code)));
    m.LoadInterstitial();
  });
  c.hidden = BoundCallback<>(*this, [](AdManager& m) {
    engine::Log::Info("Interstitial dismissed");
    m.LoadInterstitial();
  });
  c.revenuePaid = BoundCallback<const AdImpression&>(
      *this, [](AdManager& m, const AdImpression& i) { m.OnAdRevenuePaid("Interstitial revenue paid", i); });
  // Subscribing comes before the first load, so the result of that load has a receiver.
  ads->SubscribeInterstitial(std::move(c));
  LoadInterstitial();
}

void AdManager::LoadInterstitial() {
  // The service is looked up again here because this also runs from delayed retries, long after
  // start-up.
  if (AdMediation* ads = AdMediation::Installed()) ads->LoadInterstitial(AdSettings::InterstitialAdUnitId());
}

// --- Rewarded video ---

void AdManager::InitializeRewardedAds() {
  AdMediation* ads = AdMediation::Installed();
  if (!ads) return;
  // Same cycle as the interstitials but with its own retry count, so failing videos do not
  // lengthen the wait for interstitials.
  RewardedCallbacks c;
  c.loaded = BoundCallback<>(*this, [](AdManager& m) {
    engine::Log::Info("Rewarded ad loaded");
    m.rewardedRetryAttempt = 0;
  });
  c.loadFailed = BoundCallback<AdErrorCode>(*this, [](AdManager& m, AdErrorCode code) {
    m.rewardedRetryAttempt = SaturatingIncrement(m.rewardedRetryAttempt);
    engine::Log::Info("Rewarded ad failed to load with error code: " + std::string(AdErrorCodeName(code)));
    engine::Tweens::DelayedCall(static_cast<float>(RetryDelaySeconds(m.rewardedRetryAttempt)),
                                BoundCallback<>(m, [](AdManager& self) { self.LoadRewardedAd(); }))
        .SetTarget(m.Owner())
        .SetId("AdManager.LoadRewardedAd");
  });
  c.displayFailed = BoundCallback<AdErrorCode>(*this, [](AdManager& m, AdErrorCode code) {
    engine::Log::Info("Rewarded ad failed to display with error code: " + std::string(AdErrorCodeName(code)));
    m.LoadRewardedAd();
  });
  c.displayed = BoundCallback<>(*this, [](AdManager&) { engine::Log::Info("Rewarded ad displayed"); });
  c.clicked = BoundCallback<>(*this, [](AdManager&) { engine::Log::Info("Rewarded ad clicked"); });
  c.hidden = BoundCallback<>(*this, [](AdManager& m) {
    engine::Log::Info("Rewarded ad dismissed");
    m.LoadRewardedAd();
  });
  // The reward itself was granted by the screen that asked for the video.
  c.rewardReceived =
      BoundCallback<>(*this, [](AdManager&) { engine::Log::Info("Rewarded ad received reward"); });
  c.revenuePaid = BoundCallback<const AdImpression&>(
      *this, [](AdManager& m, const AdImpression& i) { m.OnAdRevenuePaid("Rewarded ad revenue paid", i); });
  ads->SubscribeRewarded(std::move(c));
  LoadRewardedAd();
}

void AdManager::LoadRewardedAd() {
  if (AdMediation* ads = AdMediation::Installed()) ads->LoadRewarded(AdSettings::RewardedAdUnitId());
}

// --- Banner ---

void AdManager::InitializeBannerAds() {
  AdMediation* ads = AdMediation::Installed();
  if (!ads) return;
  BannerCallbacks c;
  c.loaded = BoundCallback<>(*this, [](AdManager&) { engine::Log::Info("Banner ad loaded"); });
  // A banner that failed is not asked for again: the service refreshes banners itself.
  c.loadFailed = BoundCallback<AdErrorCode>(*this, [](AdManager&, AdErrorCode code) {
    engine::Log::Info("Banner ad failed to load with error code: " + std::string(AdErrorCodeName(code)));
  });
  c.clicked = BoundCallback<>(*this, [](AdManager&) { engine::Log::Info("Banner ad clicked"); });
  c.revenuePaid = BoundCallback<const AdImpression&>(
      *this, [](AdManager& m, const AdImpression& i) { m.OnAdRevenuePaid("Banner ad revenue paid", i); });
  // Subscribed before CreateBanner, so the outcome of the creation reaches the callbacks.
  ads->SubscribeBanner(std::move(c));
  ads->CreateBanner(AdSettings::BannerAdUnitId());
  ads->SetBannerBackgroundColor(1.0f, 1.0f, 1.0f);
}

// --- Revenue ---

void AdManager::OnAdRevenuePaid(const char* line, const AdImpression& impression) {
  // The line is logged even when no attribution service takes the record. The revenue figure is
  // passed on unconverted and labelled as US dollars.
  engine::Log::Info(line);
  AdRevenueRecord record;
  record.source = std::string(kAdRevenueSourceMediation);
  record.revenue = impression.revenue;
  record.currency = "USD";
  record.network = impression.networkName;
  record.adUnit = impression.adUnitIdentifier;
  record.format = impression.format;
  record.placement = impression.placement;
  if (Attribution* attribution = Attribution::Installed()) attribution->TrackAdRevenue(record);
}

// --- Show operations ---

void AdManager::showBannerAd() {
  if (AdMediation* ads = AdMediation::Installed()) ads->ShowBanner();
}

void AdManager::hideBannerAd() {
  if (AdMediation* ads = AdMediation::Installed()) ads->HideBanner();
}

bool AdManager::InterstitialIsLoaded() {
  AdMediation* ads = AdMediation::Installed();
  // True implies that a service is installed; showInterstitial relies on this when it uses the
  // service without a null test.
  return ads && ads->IsInterstitialReady();
}

// The impression is reported whatever the remote configuration manager's state: it is the one
// report that does not wait for it.
void AdManager::showInterstitial() {
  if (!InterstitialIsLoaded()) return;
  if (AnalyticsSink* sink = AnalyticsSink::Installed()) sink->LogEvent("interstitial_impression");
  AdMediation::Installed()->ShowInterstitial();
}

bool AdManager::VideoRewardIsLoaded() {
  AdMediation* ads = AdMediation::Installed();
  return ads && ads->IsRewardedReady();
}

void AdManager::showRewardVideo() {
  // Returning before the event keeps the impression count free of requests that had no video
  // ready. As with interstitials, the check also covers a missing service.
  if (!VideoRewardIsLoaded()) return;
  if (AnalyticsSink* sink = AnalyticsSink::Installed()) sink->LogEvent("reward_impression");
  AdMediation::Installed()->ShowRewarded();
}

// --- Timers ---

// A second start while a timer runs does nothing: two counters on one field would count double.
void AdManager::CoolDownTime() {
  if (coolingDown_) return;
  // CoolDownRoutine clears this flag as it ends, which lets a later call start a new cooldown.
  coolingDown_ = true;
  StartRoutine(CoolDownRoutine());
}

engine::Routine AdManager::CoolDownRoutine() {
  while (true) {
    co_await engine::WaitForSeconds(1.0);
    // Starting from 0, the first 60 ticks raise the counter to 60; the 61st finds it there, resets
    // both counters and ends the routine.
    if (timeColdDownAds < 60) {
      ++timeColdDownAds;
      continue;
    }
    timeColdDownAds = 0;
    adscount = 0;
    coolingDown_ = false;
    co_return;
  }
}

void AdManager::CheckTimeMinute() {
  // The flag is needed besides the zero test: the count is still 0 during the first second, and a
  // second call then would start another counter. The routine has no end, so the flag stays set.
  if (timeCountAds == 0 && !countingSeconds_) {
    countingSeconds_ = true;
    StartRoutine(SecondsCounterRoutine());
  }
  engine::Log::Info("Count Time:" + std::to_string(timeCountAds));
}

engine::Routine AdManager::SecondsCounterRoutine() {
  while (true) {
    co_await engine::WaitForSeconds(1.0);
    timeCountAds = SaturatingIncrement(timeCountAds);
  }
}
