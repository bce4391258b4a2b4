// RippleButton: its tap rule.
#include "game/ui/RippleButton.h"

void RippleButton::Tap() {
  if (!AcceptsTap()) return;
  onClick.Invoke();
  invoked = true;
}
