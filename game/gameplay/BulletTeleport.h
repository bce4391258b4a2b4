// BulletTeleport: a shot portal: a shot entering it sends a new shot out of its exit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

// The entering shot is not moved: it ends on an object tagged "BulletPortal" behind the portal (or
// explodes on whatever it meets). The new shot is made 1 unit along +x from the exit, with the
// exit's rotation, as a child of the exit, flying along the exit's forward direction at 15.
class BulletTeleport : public engine::Component {
 public:
  static constexpr float kExitSpeed = 15.0f;

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  friend void RegisterGameplayHazardComponents();

  engine::Ref<engine::SceneObject> TeleportExit;
  engine::AssetPath bullet;
  bool warnedExit_ = false;
};
