// AdManager: the owner of advertising and of the interstitial pacing counters (show side only, for now).
//
// This is where the full advertising manager lands: it will start the mediation service, keep one
// interstitial and one rewarded video loaded with growing retry delays, and forward revenue to the
// attribution service. What is here already is what the level flow and the screens call: the show
// operations, which do nothing when nothing is loaded, and the pacing fields.
#pragma once

#include "engine/core/Component.h"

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

  // Pacing counters (start at 0 with each run).
  int countClickReplay = 0;
  float Inter_next_countplay = 0.0f;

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
  static inline AdManager* instance = nullptr;
};
