// StandInPanel: the close button's binding.
#include "game/ui/standin/StandInPanel.h"

void StandInPanel::OnEnable() {
  if (bound_) return;
  bound_ = true;
  if (ButtonBase* b = buttonClose.Get()) b->OnClick().AddListener([this] { HideSelf(); });
}
