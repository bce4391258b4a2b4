// StandInPanel: the frame of a screen whose own code has not landed yet: a title and a close
// button, so the panel manager can already show it and the player can leave it.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/ButtonBase.h"
#include "game/ui/Panel.h"

class StandInPanel : public Panel {
 public:
  // Binds the close button once, the first time the frame is shown.
  void OnEnable() override;

  engine::Ref<ButtonBase> buttonClose;

 private:
  bool bound_ = false;
};
