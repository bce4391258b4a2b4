// RippleButton: its tap rule.
#include "game/ui/widgets/RippleButton.h"

void RippleButton::Tap() {
  if (!AcceptsTap()) return;
  onClick.Invoke();
  invoked = true;
}
