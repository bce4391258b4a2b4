// AreaCamera: the island camera: the player turns it around the island by dragging; a tutorial
// cue locks it for five seconds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class AreaCamera : public engine::Component {
 public:
  static constexpr float kTutLockSeconds = 5.0f;
  // How far above the island's horizon the camera may look down from, in degrees: below the lower
  // bound a drag would swing it under the island and show its underside; above the upper one it
  // would stand straight overhead, where the turn around the island loses its direction.
  static constexpr float kMinPitch = 15.0f;
  static constexpr float kMaxPitch = 80.0f;

  // `offset` (from the orbited point to the camera) turned up or down into the allowed pitch,
  // keeping its length and its compass direction; `previous` lends the direction when `offset`
  // stands straight up or down.
  static engine::Vec3 ClampPitch(engine::Vec3 offset, engine::Vec3 previous);

  // Listens for the tutorial cue.
  void Awake() override;
  void OnDestroy() override;
  // The orbit step, after every frame step.
  void LateUpdate() override;

  // Locks the camera for five seconds (real time); each cue starts its own timer.
  void TutArea();

  // The point the camera orbits and looks at.
  engine::Ref<engine::Transform> PlayerTransform;
  engine::Vec3 _cameraOffset{0.0f};
  float SmoothFactor = 0.5f;
  bool LookAtPlayer = false;
  bool RotateAroundPlayer = true;
  // Degrees of turn per unit of the pointer's movement axes.
  float RotationsSpeed = 5.0f;
  bool lockRotate = false;

 private:
  bool listening_ = false;
};
