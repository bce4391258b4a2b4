// UIDogConnect: the puzzle screen's button paths and notices.
#include "game/connect/UIDogConnect.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/Text.h"
#include "game/connect/DogConnectManager.h"
#include "game/data/PlayerData.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/services/AdManager.h"
#include "game/services/FirebaseManager.h"
#include "game/ui/UiDelay.h"
#include "game/ui/ingame/HUDSystem.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

namespace {

// A reference that resolves to null is skipped, so a panel or button left unassigned does not stop
// the rest of the caller's steps.
void SetShown(const engine::Ref<engine::SceneObject>& ref, bool shown) {
  if (engine::SceneObject* o = ref.Get()) o->SetActive(shown);
}
// Switches the object that carries the button, not the button component.
void SetShown(const engine::Ref<ButtonBase>& ref, bool shown) {
  if (ButtonBase* b = ref.Get()) b->Owner().SetActive(shown);
}

void ShowRewardVideo() {
  if (AdManager* ads = AdManager::Instance()) ads->showRewardVideo();
}

}  // namespace

void UIDogConnect::Awake() {
  if (ButtonBase* b = buttonNextLevel.Get()) b->OnClick().AddListener([this] { NextLevel(); });
  if (ButtonBase* b = buttonX5Reward.Get()) b->OnClick().AddListener([this] { X5Reward(); });
  // Back and the notice's OK share one handler, so closing a notice also leaves the mode.
  if (ButtonBase* b = buttonBack.Get()) b->OnClick().AddListener([this] { OnOk(); });
  if (ButtonBase* b = buttonOkNoti.Get()) b->OnClick().AddListener([this] { OnOk(); });
  if (ButtonBase* b = buttonSkipLevel.Get()) b->OnClick().AddListener([this] { SkipLevel(); });
  auto& events = EventDispatcher::Instance();
  events.RegisterListener<EventKey::ComingSoonDogConnect>(this, &UIDogConnect::ComingSoonDogConnect);
  // The handler takes a plain int, so a lambda unpacks the record's n. A lambda cannot be named
  // again later, which is why OnDestroy removes this listener by owner alone.
  events.RegisterListener<EventKey::UnlockXDogConnect>(
      this, [this](const EventKey::UnlockXDogConnect& record) { UnlockXDogConnect(record.n); });
  events.RegisterListener<EventKey::ShowResultDC>(this, &UIDogConnect::ShowResultDC);
  listening_ = true;
}

void UIDogConnect::OnDestroy() {
  // Nothing was registered if Awake never ran; clearing the flag at the end also makes a repeated
  // call do nothing.
  if (!listening_) return;
  auto& events = EventDispatcher::Instance();
  events.RemoveListener<EventKey::ComingSoonDogConnect>(this, &UIDogConnect::ComingSoonDogConnect);
  events.RemoveListener<EventKey::UnlockXDogConnect>(this);
  events.RemoveListener<EventKey::ShowResultDC>(this, &UIDogConnect::ShowResultDC);
  listening_ = false;
}

void UIDogConnect::OnEnable() {
  SetShown(winPanel, false);
  SetShown(ingamePanel, true);
  SetShown(NotifyPanel, false);
}

void UIDogConnect::OnDisable() {
  // One handle serves both win choices, since NextLevel and X5Reward each store their delayed call
  // in it.
  if (pendingNext_.IsActive()) pendingNext_.Kill();
}

void UIDogConnect::Back() {
  // The key is ignored while PhysicBackEnable() is false; the on-screen back button has no such
  // test.
  if (PhysicBackEnable()) OnOk();
}

void UIDogConnect::ShowResultDC() {
  // Allows one new choice per win. The buttons are shown again because X5Reward hides them one by
  // one, apart from the panel.
  hasDoneAction = false;
  SetShown(winPanel, true);
  SetShown(buttonNextLevel, true);
  SetShown(buttonX5Reward, true);
}

void UIDogConnect::NextLevel() {
  engine::Log::Info("Next level");
  // X5Reward shares this flag, so a second tap on either button during the delay pays nothing more
  // and queues no second board.
  if (hasDoneAction) return;
  hasDoneAction = true;
  PlayerData::AddCoin(kNextLevelCoins);
  // Only the board waits: leaving within the 0.75 seconds cancels it, while the 20 coins are
  // already paid.
  pendingNext_ = UiDelay(*this, kNextLevelDelay, [this] {
    DogConnectManager::Instance()->NextLevel();
    SetShown(winPanel, false);
  });
}

void UIDogConnect::X5Reward() {
  if (hasDoneAction) return;
  ShowRewardVideo();
  hasDoneAction = true;
  if (FirebaseManager* analytics = FirebaseManager::Instance())
    analytics->WatchRewardEvent(FirebaseManager::RewardEvent::Watch_Win);
  // The win panel itself stays up for the full second, until the delayed call hides it.
  SetShown(buttonNextLevel, false);
  SetShown(buttonX5Reward, false);
  // The reward does not wait for the video's outcome.
  PlayerData::AddCoin(kVideoCoins);
  pendingNext_ = UiDelay(*this, kVideoNextDelay, [this] {
    DogConnectManager::Instance()->NextLevel();
    SetShown(winPanel, false);
  });
}

void UIDogConnect::SkipLevel() {
  ShowRewardVideo();
  DogConnectManager::Instance()->SkipLevel();
}

void UIDogConnect::ComingSoonDogConnect() {
  SetShown(NotifyPanel, true);
  if (engine::Text* t = contentNoti.Get()) t->SetText("New levels are coming soon");
}

void UIDogConnect::UnlockXDogConnect(int n) {
  // The level named rises by four for each n: 0 gives 14, and 3 gives 3 * 4 + 14 = 26.
  if (engine::Text* t = contentNoti.Get())
    t->SetText("Pass level " + std::to_string(n * 4 + 14) + " to unlock new level Connect");
  SetShown(NotifyPanel, true);
}

void UIDogConnect::OnOk() {
  // Off the panel stack first when it is on top, so nothing below can bring the puzzle screen back
  // over the level the flow is about to load.
  HUDSystem* hud = HUDSystem::Instance();
  // With no HUD the stack counts as empty, which leads to HideSelf below.
  const std::vector<Panel*> stack = hud ? hud->ActivingStack() : std::vector<Panel*>{};
  if (!stack.empty() && stack.back() == this)
    hud->Hide<UIDogConnect>();
  else
    HideSelf();
  EventDispatcher::Instance().Dispatch(EventKey::StopPlayMode{});
}
