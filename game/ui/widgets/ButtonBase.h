// ButtonBase: the pressable button of every screen: grows while pressed, clicks, and runs its
// actions, or opens the coming-soon popup when it is marked so.
#pragma once

#include "game/ui/widgets/PressButton.h"

class ButtonBase : public PressButton {
 public:
  // Not interactable or already tapped once: nothing. Otherwise the click sound (when set), then
  // the coming-soon event or the click actions, and the tap is remembered.
  void Tap() override;

  bool isComingSoon = false;
};
