// RateUI: reading the chosen star count and the two answers.
#include "game/ui/RateUI.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/EventSystem.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameManager.h"
#include "game/ui/UiDelay.h"

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

// The first `count` pictures shown, the rest hidden.
void ShowFirst(const std::vector<engine::Ref<engine::SceneObject>>& pictures, int count) {
  // The index is cast to int to match count: 3 shows indexes 0 to 2, and a count beyond the list
  // shows every picture.
  for (size_t i = 0; i < pictures.size(); ++i) SetActive(pictures[i], static_cast<int>(i) < count);
}

}  // namespace

void RateUI::Start() {
  if (ButtonBase* b = maybe.Get()) b->OnClick().AddListener([this] { MaybeLater(); });
}

void RateUI::ButtonStarClicked() {
  engine::SceneObject* pressed = GetRuntime().GetService<engine::EventSystem>().CurrentSelected();
  const std::string name = pressed ? pressed->Name() : std::string();
  int count = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), count);
  // The whole name must be a number: "4" gives 4, while "4a" stops before the end and is refused.
  // An empty name, as when nothing is selected, is refused too, and the prompt stays open and
  // unchanged.
  if (name.empty() || ec != std::errc() || end != name.data() + name.size()) {
    engine::Log::Warning("RateUI: the pressed star button '" + name + "' is not named with a number");
    return;
  }
  SetActive(handTut, false);
  starCount = count;
  if (starCount >= kLowestHighRating)
    HighStar();
  else
    LowStar();
}

void RateUI::LowStar() {
  SetActive(rate1, false);
  SetActive(rate2, true);
  ShowFirst(starsFrame2, starCount);
  // The answer is recorded after the delay, which leaves the thanks on screen for 1.5 s.
  UiDelay(*this, kLowCloseDelay, [this] { Answered(false); });
}

void RateUI::HighStar() {
  // With the later button gone, MaybeLater cannot close the prompt during the wait before
  // Answered.
  if (ButtonBase* b = maybe.Get()) b->Owner().SetActive(false);
  SetActive(rate1, true);
  SetActive(rate2, false);
  ShowFirst(stars, starCount);
  UiDelay(*this, kHighCloseDelay, [this] { Answered(true); });
}

// This is the one place in the prompt that records the rating as done; MaybeLater skips it, which
// is why the prompt can return.
void RateUI::Answered(bool askReview) {
  PlayerData::SetHasRateUs(true);
  if (askReview) GameManager::Instance()->StartReview();
  HideSelf();
}
