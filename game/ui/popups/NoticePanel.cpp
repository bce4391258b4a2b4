// NoticePanel: the one binding of the close button.
#include "game/ui/popups/NoticePanel.h"

void NoticePanel::OnEnable() {
  if (bound_) return;
  bound_ = true;
  if (ButtonBase* b = button.Get()) b->OnClick().AddListener([this] { HideSelf(); });
}
