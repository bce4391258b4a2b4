// TriggerWallBox: a wall of boxes that vanishes when the cat eats (or a shot opens the way).
#pragma once

#include "engine/core/Component.h"

class TriggerWallBox : public engine::Component {
 public:
  void Start() override;
  void OnDestroy() override;
  // Switches the wall's own object off.
  void EatFood();
};
