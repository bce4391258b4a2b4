// ConveryorBelt: a moving belt that pushes the cat (and anything it accepts) along a world axis.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider;
class Collider;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

// Each physics step every body on the belt gets an instant velocity change of 3 units per second
// along the belt's axis (mass plays no part) and the belt's texture scrolls. The cat is taken only
// through its colliders on layer 12, a pet through those on layer 0, an officer through any; a body
// with several such colliders is pushed once per collider inside.
class ConveryorBelt : public engine::Component {
 public:
  enum class DirectionBelt { Up = 0, Down = 1, Left = 2, Right = 3 };

  static constexpr float kPush = 3.0f;
  static constexpr float kScrollPerSecond = 1.2f;

  // The world axis of a direction: Up +z, Down -z, Left -x, Right +x.
  static engine::Vec3 Axis(DirectionBelt direction);

  const engine::Vec3& VectorDir() const { return vectorDir; }
  const std::vector<engine::Ref<engine::Rigidbody>>& Targets() const { return targets; }

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  DirectionBelt direction = DirectionBelt::Up;

 private:
  friend void RegisterGameplayHazardComponents();
  // The body a collider brings onto the belt, or nullptr when the belt does not take it.
  engine::Rigidbody* Accepted(engine::Collider& other, bool log) const;

  engine::Vec3 vectorDir{0.0f, 0.0f, 1.0f};
  std::vector<engine::Ref<engine::Rigidbody>> targets;
  engine::Ref<engine::MeshRenderer> render;
  engine::Ref<engine::BoxCollider> box;
};
