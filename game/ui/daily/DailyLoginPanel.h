// DailyLoginPanel: the once-a-day coin roulette: a highlight walks over the reward cards until the
// player claims the card under it, or claims it twice over for a rewarded video.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/Panel.h"
#include "game/ui/widgets/ButtonBase.h"

class ItemDailyLogin;

class DailyLoginPanel : public Panel {
 public:
  static constexpr float kHideDelay = 2.0f;

  // Wires the two claim buttons.
  void Start() override;
  // Every showing starts the walk (unless a claim was made).
  void OnEnable() override;
  // A walk left half-way stops, so the next showing walks once, not twice.
  void OnDisable() override;

  void HighlightReward();
  void ClaimReward();
  void ClaimRewardX2();

  // In walking order.
  std::vector<engine::Ref<ItemDailyLogin>> listItems;
  engine::Ref<ButtonBase> btnClaim;
  engine::Ref<ButtonBase> btnClaimX2;
  int currentItem = -1;
  bool isStop = false;

 private:
  // The highlighted card, or nullptr before the first step of the walk.
  ItemDailyLogin* Current() const;
  // Stops the double button's attention animation.
  void StopAttention();
  // The claim's common end: today is stored and the screen goes 2 s later.
  void FinishClaim();
};
