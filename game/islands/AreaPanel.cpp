// AreaPanel: list and visit views, the earning count-down and claim, and the ways back.
//
// Sections: showing and binding · visit view and earnings · ways back · text forms.
#include "game/islands/AreaPanel.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "game/data/AreasHardData.h"
#include "game/data/AreasSoftData.h"
#include "game/data/PlayerData.h"
#include "game/data/ResourcesData.h"
#include "game/flow/GameManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/platform/DeviceTime.h"
#include "game/ui/UiDelay.h"
#include "game/ui/ingame/HUDSystem.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

namespace {

void SetShown(const engine::Ref<engine::SceneObject>& ref, bool shown) {
  if (engine::SceneObject* o = ref.Get()) o->SetActive(shown);
}
void SetShown(const engine::Ref<ButtonBase>& ref, bool shown) {
  if (ButtonBase* b = ref.Get()) b->Owner().SetActive(shown);
}
void Wire(const engine::Ref<ButtonBase>& button, std::function<void()> fn) {
  if (ButtonBase* b = button.Get()) b->OnClick().AddListener(std::move(fn));
}

}  // namespace

// --- Showing and binding ---

void AreaPanel::OnEnable() {
  if (!bound_) {
    bound_ = true;
    Wire(buttonHome, [this] { OnGoHome(); });
    Wire(buttonBack, [this] { OnBack(); });
    Wire(buttonClaim, [this] { OnClaimEarning(); });
    Wire(buttonTutOk, [this] { SetShown(popupTut, false); });
    EventDispatcher::Instance().RegisterListener<EventKey::VisitArea>(this, &AreaPanel::OnVisitArea);
    if (ResourcesData* resources = ResourcesData::Instance()) areaData = resources->AreasData();
  }
  SetShown(AreasContent, true);
  SetShown(VisitContent, false);
  hasVisitArea = false;
  SetShown(handTut1, false);
  SetShown(handTut2, false);
  SetShown(handTut3, false);
}

void AreaPanel::OnDestroy() {
  if (bound_) EventDispatcher::Instance().RemoveListener<EventKey::VisitArea>(this, &AreaPanel::OnVisitArea);
}

void AreaPanel::Update() {
  if (hasVisitArea && isRemaining) {
    timeRemain -= GetRuntime().DeltaTime();
    DisplayTime(timeRemain);
    if (timeRemain <= 0.0f) StopCountDown();
  }
}

// --- Visit view and earnings ---

bool AreaPanel::FirstIslandLesson() const { return idArea == 0 && PlayerData::GetLastTimeEarning(0) == 0; }

bool AreaPanel::HasClaimSlot(int id) const { return id >= 0 && id < AreasSoftData::kIslandSlots; }

void AreaPanel::OnVisitArea(const EventKey::VisitArea& record) {
  idArea = record.idArea;
  CheckRemaining(idArea);
  SetShown(AreasContent, false);
  SetShown(VisitContent, true);
  hasVisitArea = true;
  SetShown(popupTut, false);
}

void AreaPanel::CheckRemaining(int id) {
  if (!HasClaimSlot(id)) {
    // Only six islands have claim times; such an island can be looked at, never claimed.
    engine::Log::Error("AreaPanel: island " + std::to_string(id) + " has no claim time (ids 0 to " +
                       std::to_string(AreasSoftData::kIslandSlots - 1) + "); nothing to claim");
    isRemaining = false;
    valueEarn = 0;
    SetShown(buttonClaim, false);
    if (engine::Text* t = remainingText.Get()) t->SetText("--:--");
    if (engine::Text* t = coinsText.Get()) t->SetText("0 Coins");
    return;
  }
  if (FirstIslandLesson()) {
    EventDispatcher::Instance().Dispatch(EventKey::TutArea{});
    SetShown(effectTut, true);
  }
  const int64_t now = DeviceTime::UnixNow();
  lastTimeClaim = PlayerData::GetLastTimeEarning(id);
  if (lastTimeClaim > now) {
    // The device clock was set back past the last claim. Counting from that claim would keep the
    // island shut for as long as the clock was moved; the wait starts again from now instead.
    engine::Log::Warning("AreaPanel: island " + std::to_string(id) +
                         " was claimed after the device's present time; its wait starts again now");
    PlayerData::ClaimEarning(id);
    lastTimeClaim = PlayerData::GetLastTimeEarning(id);
  }
  // The claim time is at most now here, so the wait's end cannot pass the top of the range; a claim
  // time far back (damaged, or a clock once set to the distant past) makes a wait long over, and
  // the difference saturates rather than wrap round.
  int64_t left = 0;
  if (__builtin_sub_overflow(lastTimeClaim + kClaimInterval, now, &left))
    left = std::numeric_limits<int64_t>::min();
  timeRemain = static_cast<float>(left);

  valueEarn = 0;
  if (areaData && static_cast<size_t>(id) < areaData->listDatas.size())
    valueEarn = areaData->listDatas.at(static_cast<size_t>(id)).earnValue;
  if (engine::Text* t = coinsText.Get()) t->SetText(std::to_string(valueEarn) + " Coins");

  if (timeRemain > 0.0f)
    StartCountDown();
  else
    StopCountDown();
}

void AreaPanel::StartCountDown() {
  isRemaining = true;
  SetShown(buttonClaim, false);
}

void AreaPanel::StopCountDown() {
  if (HasClaimSlot(idArea) && FirstIslandLesson()) SetShown(handTut3, true);
  isRemaining = false;
  SetShown(buttonClaim, true);
  if (engine::Text* t = remainingText.Get()) t->SetText("0:00");
  if (engine::Slider* s = remainingSlider.Get()) s->SetValue(1.0f);
}

void AreaPanel::DisplayTime(float timeToDisplay) {
  if (engine::Slider* s = remainingSlider.Get()) s->SetValue(RemainingFill(timeToDisplay));
  if (engine::Text* t = remainingText.Get()) t->SetText(RemainingText(timeToDisplay));
}

void AreaPanel::OnClaimEarning() {
  // The button shows only once the wait is over; a tap that arrives after a claim restarted the
  // count-down pays nothing.
  if (isRemaining || !HasClaimSlot(idArea)) return;
  if (FirstIslandLesson()) UiDelay(*this, kPopupTutDelay, [this] { SetShown(popupTut, true); });
  {
    PlayerData::Batch batch;  // the claim time and its coins: never paid twice, never lost
    PlayerData::ClaimEarning(idArea);
    PlayerData::AddCoin(valueEarn);
  }
  CheckRemaining(idArea);
  SetShown(handTut3, false);
}

// --- Ways back ---

void AreaPanel::OnBack() {
  SetShown(AreasContent, true);
  SetShown(VisitContent, false);
  EventDispatcher::Instance().Dispatch(EventKey::StopVisitArea{});
}

void AreaPanel::OnGoHome() {
  HideSelf();
  // The island and its camera go with the screen: left shown, the island camera would keep
  // drawing over the level that loads again.
  if (hasVisitArea) EventDispatcher::Instance().Dispatch(EventKey::StopVisitArea{});
  HUDSystem::Instance()->ShowIngame();
  // A visit unloaded the level; a list opened from the home screen had none loaded. Either way the
  // in-game screen needs its level back.
  engine::Ref<GameManager> game = GameManager::Instance();
  if (hasVisitArea || !game->IsSpawnLevel()) game->OnGamePlay();
}

void AreaPanel::Back() {
  if (!PhysicBackEnable()) return;
  if (engine::SceneObject* visit = VisitContent.Get(); visit && visit->ActiveSelf())
    OnBack();
  else
    OnGoHome();
}

// --- Text forms ---

std::string AreaPanel::RemainingText(float t) {
  const float shown = t + 1.0f;
  const long long minutes = static_cast<long long>(std::floor(shown / 60.0f));
  const long long seconds = static_cast<long long>(std::floor(std::fmod(shown, 60.0f)));
  return engine::Math::FormatPadded(minutes, 2) + ":" + engine::Math::FormatPadded(seconds, 2);
}

float AreaPanel::RemainingFill(float t) { return 1.0f - (t + 1.0f) / static_cast<float>(kClaimInterval); }
