// Teleport: a teleport pad: the cat (and the pets that follow it) land on the pad's exit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

// Each of the cat's colliders that enters raises its own EventKey::Teleport; all send it to the same
// place. At level start the pad and its exit get their scrolling rings (the pad's child 0 -> child 1
// and the exit's child 0 -> child 0) and an animation-event receiver on each child 0.
class Teleport : public engine::Component {
 public:
  const engine::Ref<engine::SceneObject>& Exit() const { return TeleportExit; }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  engine::Ref<engine::SceneObject> TeleportExit;

 private:
  bool warnedExit_ = false;
};
