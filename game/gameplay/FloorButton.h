// FloorButton: what the two hazard buttons share: which bodies are pressing them, and the cap move.
#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Component;
class SceneObject;
}  // namespace engine

// A body presses a button once, however many of its colliders reach into the trigger volume: the
// cat brings three (its root, its sight marker and its coin magnet), which would otherwise flip
// the hazards three times on one step onto the button, or twice (no change at all) when the marker
// stays out of reach. A press begins with the body's first collider in and ends with its last one
// out. Colliders that vanish inside (an exploded shot) report no exit, so they are dropped by Prune.
class FloorButton {
 public:
  // True when this collider's body was not pressing yet: a new press.
  bool Enter(engine::Collider& other);
  // True when this was the body's last collider inside: the press ends.
  bool Exit(engine::Collider& other);
  // Forgets colliders that were destroyed, disabled or deactivated inside; returns the number of
  // presses that ended that way.
  int Prune();
  int Pressing() const { return static_cast<int>(bodies_.size()); }

  // Moves the button's cap (its child 1) to a height in 0.15 s with a linear ease: world height for
  // a button on the floor, local height for one on a wall. A button without a cap warns once.
  static void MoveCap(engine::Component& button, bool wall, float height, bool& warned);

 private:
  struct Press {
    engine::Ref<engine::SceneObject> body;
    std::vector<engine::Ref<engine::Collider>> colliders;
  };
  std::vector<Press> bodies_;
};
