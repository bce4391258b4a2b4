// StartHint: keeps the start-of-level hint bubble ("Drag anywhere to move") off the cat and the
// finish, so a new player sees both on the level's first frame.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/GuiRect.h"

namespace engine {
class RectTransform;
}

// On the hint's bubble. While the bubble is shown, after every frame's camera has moved, it checks
// the bubble against the cat's and the finish's places on
// the screen, and when it covers one it moves to the nearest of a few heights that covers neither.
class StartHint : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  // Places the bubble now, for the screen as it is.
  void Place();
  // The screen rectangles the hint must leave clear (the cat's, the finishes').
  std::vector<engine::GuiRect> KeepClear() const;

  // Heights of the bubble's anchor, in the canvas's units, tried in order after its own.
  std::vector<float> heights{300.0f, 760.0f, 1000.0f, 1240.0f};

 private:
  void AfterFrame();

  int phaseHandler_ = -1;
  bool placed_ = false;
  float homeY_ = 0.0f;  // the bubble's own height
};
