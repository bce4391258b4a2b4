// ItemDailyLogin: one card of the daily roulette: its coins, the highlight that walks over it and
// the pulse of a won card.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

class ItemDailyLogin : public engine::Component {
 public:
  static constexpr float kHighlightScale = 1.2f;
  static constexpr float kHighlightHalf = 0.2f;
  static constexpr float kWonHalf = 0.3f;

  // Takes the card's picture from its own object and writes its value on it.
  void Awake() override;

  // One step of the walk (0.4 s): the highlight shows, the card grows and shrinks back, the
  // highlight hides and `onAction` runs.
  void HighLightReward(std::function<void()> onAction);
  // Pays the card's coins and makes it the won card.
  void SetReward();
  // Pays twice the card's coins (the card keeps the doubled value) and makes it the won card.
  void SetRewardX2();
  // Ends a walk step half-way without running its callback (the screen went away).
  void StopHighlight();

  engine::Ref<engine::SceneObject> highlight;
  int value = 0;
  engine::Ref<engine::Text> valueText;
  // [1] tints a won card.
  std::vector<engine::Color> colors;
  engine::Ref<engine::SceneObject> effect;
  engine::Ref<engine::Image> content;
  engine::Tween tweenHighLight;

 private:
  // The look of a won card: tinted, highlighted, with its effect, pulsing.
  void ShowWon();
};
