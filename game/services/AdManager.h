// AdManager: the owner of advertising: start-up, loading with retries, shows, revenue and the pacing
// counters.
//
// Sections of the source: single instance and start-up · interstitial · rewarded video · banner ·
// revenue · show operations · timers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/platform/AdMediation.h"

// Keeps one interstitial and one rewarded video loaded at all times over the installed mediation
// service: every failed load is retried after 2^min(6, failures) seconds, every closing or failed
// display loads again at once. The level flow and the result screen pace the interstitials with the
// counters below; the remote configuration writes the switches.
class AdManager : public engine::Component {
 public:
  // The live manager, or nullptr when none exists (callers skip the ad then).
  static AdManager* Instance() { return instance; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void showBannerAd();
  void hideBannerAd();
  bool InterstitialIsLoaded();
  // Shows the interstitial when it is ready, after reporting its impression; otherwise nothing.
  void showInterstitial();
  bool VideoRewardIsLoaded();
  // Shows the rewarded video when it is ready; the requester grants its reward either way.
  void showRewardVideo();

  // Starts the one-minute cooldown (timeColdDownAds counts to 60, then it and adscount drop to 0).
  void CoolDownTime();
  // Starts the endless seconds counter when timeCountAds is 0, and logs the count.
  void CheckTimeMinute();

  // Seconds before the next load after `failures` failed loads in a row: 2, 4, ... 64, then 64.
  static double RetryDelaySeconds(int failures);

  // Consecutive failed loads of each format; 0 after a successful load.
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;

  // Pacing counters (start at 0 with each run).
  int countClickReplay = 0;
  float Inter_next_countplay = 0.0f;
  int timeColdDownAds = 0;
  int timeCountAds = 0;
  int adscount = 0;

  // Remote-configured values (written by the remote configuration pass).
  bool inter_restart = false;
  float Inter_next_countplayFb = 0.0f;
  bool reward_free_item = false;
  bool reward_free_coin = false;
  bool banner_id = false;
  bool Inter_next_evenlevel = false;
  bool Inter_next_oddlevel = false;
  int Inter_nexxt_countNextFb = 0;

 private:
  void OnSdkInitialized();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();
  void LoadInterstitial();
  void LoadRewardedAd();
  // Logs the format's line and hands one revenue record to the attribution service.
  void OnAdRevenuePaid(const char* line, const AdImpression& impression);
  engine::Routine CoolDownRoutine();
  engine::Routine SecondsCounterRoutine();

  static inline AdManager* instance = nullptr;
  bool coolingDown_ = false;
  bool countingSeconds_ = false;
};
