// RateUI: the rating prompt: a row of star buttons; more than three stars thank and ask for a
// review, three or fewer only thank; either answer closes the prompt for good.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/Panel.h"
#include "game/ui/widgets/ButtonBase.h"

namespace engine {
class SceneObject;
}

class RateUI : public Panel {
 public:
  static constexpr int kLowestHighRating = 4;
  static constexpr float kLowCloseDelay = 1.5f;
  static constexpr float kHighCloseDelay = 0.5f;

  // Wires the later button to MaybeLater.
  void Start() override;

  // Bound to every star button in the layout: the pressed button's name is its star count.
  void ButtonStarClicked();
  void LowStar();
  void HighStar();
  // Closes without an answer: the prompt can be offered again at the next due skip.
  void MaybeLater() { HideSelf(); }

  engine::Ref<engine::SceneObject> rate1;
  std::vector<engine::Ref<engine::SceneObject>> stars;
  engine::Ref<engine::SceneObject> rate2;
  std::vector<engine::Ref<engine::SceneObject>> starsFrame2;
  engine::Ref<ButtonBase> maybe;
  engine::Ref<engine::SceneObject> handTut;
  int starCount = 0;

 private:
  void Answered(bool askReview);
  // Where the layout put each thank-you star, before a short row was centred.
  std::vector<float> starsX_, frame2X_;
};
