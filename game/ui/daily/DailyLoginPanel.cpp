// DailyLoginPanel: the walk, the two claims and the screen's end.
#include "game/ui/daily/DailyLoginPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "game/data/PlayerData.h"
#include "game/platform/DeviceTime.h"
#include "game/services/AdManager.h"
#include "game/ui/UiDelay.h"
#include "game/ui/daily/ItemDailyLogin.h"

// A button missing from the layout is skipped, and the other one still works.
void DailyLoginPanel::Start() {
  if (ButtonBase* b = btnClaim.Get()) b->OnClick().AddListener([this] { ClaimReward(); });
  if (ButtonBase* b = btnClaimX2.Get()) b->OnClick().AddListener([this] { ClaimRewardX2(); });
}

void DailyLoginPanel::OnEnable() { HighlightReward(); }

void DailyLoginPanel::OnDisable() {
  // After a claim the won card keeps its pulse; stopping it here would remove the highlight and
  // reset its scale.
  if (isStop) return;
  if (ItemDailyLogin* item = Current()) item->StopHighlight();
}

ItemDailyLogin* DailyLoginPanel::Current() const {
  // Covers the start value -1 and a list that became shorter.
  if (currentItem < 0 || static_cast<size_t>(currentItem) >= listItems.size()) return nullptr;
  return listItems[static_cast<size_t>(currentItem)].Get();
}

void DailyLoginPanel::HighlightReward() {
  if (isStop || listItems.empty()) return;
  // Starting from -1, the first step gives card 0. With 7 cards, card 6 is followed by (6 + 1) % 7
  // = 0. The index survives hiding, so the next showing goes on from the following card.
  currentItem = (currentItem + 1) % static_cast<int>(listItems.size());
  ItemDailyLogin* item = Current();
  if (!item) {
    engine::Log::Error("DailyLoginPanel: card " + std::to_string(currentItem) + " is missing");
    return;
  }
  // The card calls back when its step ends, which keeps the walk going until isStop is set or the
  // step is killed.
  item->HighLightReward([this] { HighlightReward(); });
}

void DailyLoginPanel::ClaimReward() {
  if (isStop) return;
  ItemDailyLogin* item = Current();
  if (!item) return;
  // Set before paying, so a second tap on either button returns early.
  isStop = true;
  PlayerData::Batch batch;  // the day's coins and the day claimed are saved together
  item->SetReward();
  StopAttention();
  FinishClaim();
}

void DailyLoginPanel::ClaimRewardX2() {
  if (isStop) return;
  ItemDailyLogin* item = Current();
  if (!item) return;
  // The video never gates the reward: the doubled coins are paid whether one was shown or not.
  if (AdManager* ads = AdManager::Instance()) ads->showRewardVideo();
  StopAttention();
  isStop = true;
  // Lives until the function returns, so it also covers the day stored in FinishClaim.
  PlayerData::Batch batch;
  item->SetRewardX2();
  FinishClaim();
}

void DailyLoginPanel::StopAttention() {
  ButtonBase* b = btnClaimX2.Get();
  engine::Animator* animator = b ? b->Owner().GetComponentInChildren<engine::Animator>(true) : nullptr;
  if (animator) animator->Stop();
}

void DailyLoginPanel::FinishClaim() {
  PlayerData::SetLastDailyReward(DeviceTime::DayOfYear());
  // The delay leaves the won card's pulse on view before the screen closes.
  UiDelay(*this, kHideDelay, [this] { HideSelf(); });
}
