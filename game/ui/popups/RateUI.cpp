// RateUI: reading the chosen star count and the two answers.
#include "game/ui/popups/RateUI.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/RectTransform.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameManager.h"
#include "game/ui/UiDelay.h"

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

// The pictures' places in the row as laid out, read once (they are moved to centre a short row).
std::vector<float> LaidOutX(const std::vector<engine::Ref<engine::SceneObject>>& pictures) {
  std::vector<float> xs;
  for (const auto& p : pictures) {
    auto* rect = p ? p->GetComponent<engine::RectTransform>() : nullptr;
    xs.push_back(rect ? rect->AnchoredPosition().x : 0.0f);
  }
  return xs;
}

// The first `count` pictures shown, the rest hidden, and the shown ones centred where the whole row
// stands: three stars stand in the middle, not at the left of a row made for five.
void ShowFirst(const std::vector<engine::Ref<engine::SceneObject>>& pictures,
               const std::vector<float>& laidOutX, int count) {
  const size_t n = pictures.size();
  for (size_t i = 0; i < n; ++i) SetActive(pictures[i], static_cast<int>(i) < count);
  if (n < 2 || laidOutX.size() != n || count < 1) return;
  const float step = (laidOutX.back() - laidOutX.front()) / static_cast<float>(n - 1);
  const float middle = (laidOutX.front() + laidOutX.back()) * 0.5f;
  const int shown = std::min(count, static_cast<int>(n));
  for (int i = 0; i < shown; ++i) {
    const engine::SceneObject* o = pictures[static_cast<size_t>(i)].Get();
    auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) continue;
    const float x = middle + step * (static_cast<float>(i) - 0.5f * static_cast<float>(shown - 1));
    rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
  }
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
  if (frame2X_.empty()) frame2X_ = LaidOutX(starsFrame2);
  ShowFirst(starsFrame2, frame2X_, starCount);
  UiDelay(*this, kLowCloseDelay, [this] { Answered(false); });
}

void RateUI::HighStar() {
  if (ButtonBase* b = maybe.Get()) b->Owner().SetActive(false);
  SetActive(rate1, true);
  SetActive(rate2, false);
  if (starsX_.empty()) starsX_ = LaidOutX(stars);
  ShowFirst(stars, starsX_, starCount);
  UiDelay(*this, kHighCloseDelay, [this] { Answered(true); });
}

void RateUI::Answered(bool askReview) {
  PlayerData::SetHasRateUs(true);
  if (askReview) GameManager::Instance()->StartReview();
  HideSelf();
}
