// Door: a hinged leaf that swings away from the cat, an officer or a pet coming through, and
// creaks for the cat and officers.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

// The leaf (a solid, sight-blocking collider on the wall layer under `hinge`) is closed while the
// doorway is empty: it stops the cat, pets and an officer's view like a wall. Whoever steps into
// the doorway's trigger volume pushes it open, away from them; it swings shut once the doorway has
// been empty for `closeDelay` seconds. The hinge turns about the vertical in the door's own frame.
class Door : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void FixedUpdate() override;

  // The hinge's yaw now and where it is heading (degrees, 0 = closed).
  float Angle() const { return angle; }
  float TargetAngle() const { return targetAngle; }
  bool IsClosed() const { return angle == 0.0f; }

 private:
  friend void RegisterGameplayHazardComponents();
  static bool Opens(const engine::Collider& other);
  void DropGone();

  engine::Ref<engine::Transform> hinge;
  float openAngle = 90.0f;    // how far the leaf swings, either way
  float swingSpeed = 540.0f;  // degrees per second
  float closeDelay = 0.6f;    // seconds of an empty doorway before it swings shut

  std::vector<engine::Ref<engine::Collider>> inside;
  float angle = 0.0f;
  float targetAngle = 0.0f;
  float emptyFor = 0.0f;
};
