// NoticePanel: a one-button popup: its button, bound when the popup is first shown, hides it.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/Panel.h"
#include "game/ui/widgets/ButtonBase.h"

class NoticePanel : public Panel {
 public:
  void OnEnable() override;

  // The close button; each popup's layout names it (buttonOk or buttonOK).
  engine::Ref<ButtonBase> button;

 private:
  bool bound_ = false;
};
