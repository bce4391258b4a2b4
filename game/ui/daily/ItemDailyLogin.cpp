// ItemDailyLogin: the walk step and the two ways a card pays.
#include "game/ui/daily/ItemDailyLogin.h"

#include <limits>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/tween/Tweens.h"
#include "game/data/PlayerData.h"

namespace {

void SetShown(const engine::Ref<engine::SceneObject>& ref, bool shown) {
  if (engine::SceneObject* o = ref.Get()) o->SetActive(shown);
}

// Doubles without overflow by testing against half the range first. 1073741823 gives 2147483646,
// while 1073741824 is above kMax / 2 and gives kMax.
int SaturatingDouble(int v) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  if (v > kMax / 2) return kMax;
  if (v < kMin / 2) return kMin;
  return v * 2;
}

}  // namespace

void ItemDailyLogin::Awake() {
  // A picture set in the layout wins over the one on the card's own object.
  if (!content) content = Owner().GetComponent<engine::Image>();
  if (engine::Text* t = valueText.Get()) t->SetText("+" + std::to_string(value));
}

void ItemDailyLogin::HighLightReward(std::function<void()> onAction) {
  SetShown(highlight, true);
  engine::Transform& card = GetTransform();
  engine::Tweens::Scale(card, kHighlightScale, kHighlightHalf)
      .SetEase(engine::Ease::Linear)
      .OnComplete([this, onAction = std::move(onAction)]() mutable {
        // The shrinking half starts when the growing half completes, 0.2 s each. The callback is
        // moved along the chain, which is why the outer lambda is mutable.
        tweenHighLight = engine::Tweens::Scale(GetTransform(), 1.0f, kHighlightHalf)
                             .SetEase(engine::Ease::Linear)
                             .OnComplete([this, onAction = std::move(onAction)] {
                               // Hidden before the callback, since that may light a card again,
                               // even this one if it is alone in the list.
                               SetShown(highlight, false);
                               if (onAction) onAction();
                             });
      });
}

void ItemDailyLogin::StopHighlight() {
  // Killing by transform catches whichever half is running; the handle in tweenHighLight covers
  // just the second. The card may be caught at a size such as 1.1, so the scale is reset next.
  engine::Tweens::Kill(GetTransform());
  GetTransform().SetLocalScale(engine::Vec3(1.0f));
  SetShown(highlight, false);
}

void ItemDailyLogin::SetReward() {
  StopHighlight();
  PlayerData::AddCoin(value);
  ShowWon();
}

void ItemDailyLogin::SetRewardX2() {
  StopHighlight();
  // The doubled value is kept, so another call would double again: 50, 100, 200. DailyLoginPanel
  // prevents that with isStop.
  value = SaturatingDouble(value);
  PlayerData::AddCoin(value);
  if (engine::Text* t = valueText.Get()) t->SetText("+" + std::to_string(value));
  ShowWon();
}

void ItemDailyLogin::ShowWon() {
  if (engine::Image* picture = content.Get(); picture && colors.size() > 1) picture->SetColor(colors[1]);
  GetTransform().SetLocalScale(engine::Vec3(1.0f));
  SetShown(highlight, true);
  SetShown(effect, true);
  // Pulses between 1.0 and 1.2 without end, 0.3 s each way, until the tweens of this transform are
  // killed.
  engine::Tweens::Scale(GetTransform(), kHighlightScale, kWonHalf)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Yoyo);
}
