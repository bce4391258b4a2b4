// DogTarget: the waiting dog of the connect puzzle: once the runner reaches it, it follows the
// runner on the ground and stands when it is close.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class DogTarget : public engine::Component {
 public:
  // Closer than this on both ground axes, the dog stands.
  static constexpr float kStandGap = 0.5f;

  // Starts following `target_`.
  void OnRescue(engine::Transform& target_);
  // The follow step.
  void FixedUpdate() override;
  // Back to waiting at a new place (a new board): no target, standing, facing `facing` on the ground.
  void ResetAt(const engine::Vec3& position, const engine::Vec3& facing);

  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Animator> anim;
  bool isFollow = false;
  float speed = 2.0f;
};
