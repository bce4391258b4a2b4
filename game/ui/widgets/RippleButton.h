// RippleButton: the older button kind a layout may carry: a larger press growth, no sound and no
// coming-soon mark.
#pragma once

#include "game/ui/widgets/PressButton.h"

class RippleButton : public PressButton {
 public:
  RippleButton() { activeScale = 1.2f; }
  // Under the same interactable and one-tap rule: the click actions, silently.
  void Tap() override;
};
