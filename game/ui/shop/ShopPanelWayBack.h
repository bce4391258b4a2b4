// PanelWayBack: how the shop and the box reward leave: back to exactly the screens that were shown
// when they opened, and to the home screen when none of those is left (home hides itself when it
// opens the shop, so closing the shop must bring it back).
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/Panel.h"

class PanelWayBack {
 public:
  // Called when `self` is shown: notes the other panels on screen and, with `hideBelow`, hides
  // them until `self` leaves (a screen with a see-through part must not show them through it).
  void Remember(const Panel& self, bool hideBelow = false);
  // Shows again what was hidden, hides `self` and takes it off the panel stack; panels the stack
  // brought back that were not shown before are hidden again; with nothing left on screen, the
  // home screen is shown.
  void Leave(Panel& self);

 private:
  std::vector<engine::Ref<Panel>> shownBefore_;
  bool hiding_ = false;
};
