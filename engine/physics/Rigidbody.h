// Rigidbody: makes an object move under physics (or, kinematic, under code that still pushes others).
//
// The body owns the colliders on its object and on descendants that have no body of their own.
// It takes part while it is enabled and its object is active. Its fields take effect at the next
// physics step; velocities and forces act at once on the body.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodySlot;
class WorldImpl;
}  // namespace detail

enum class ForceMode {
  Force,          // mass × distance / time², spread over the next step
  Acceleration,   // distance / time², spread over the next step, whatever the mass
  Impulse,        // mass × distance / time, at once
  VelocityChange  // distance / time, at once, whatever the mass
};

// Bits of Rigidbody::constraints.
namespace RigidbodyConstraints {
inline constexpr int kNone = 0;
inline constexpr int kFreezePositionX = 2;
inline constexpr int kFreezePositionY = 4;
inline constexpr int kFreezePositionZ = 8;
inline constexpr int kFreezeRotationX = 16;
inline constexpr int kFreezeRotationY = 32;
inline constexpr int kFreezeRotationZ = 64;
inline constexpr int kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ;
inline constexpr int kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ;
}  // namespace RigidbodyConstraints

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  float mass = 1.0f;
  // Slowing of linear and angular motion per second (0 = none).
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  // Moved only by code (transform or MovePosition), never by the simulation; still pushes dynamic bodies.
  bool isKinematic = false;
  // The simulation never turns the body (code still may).
  bool freezeRotation = false;
  // RigidbodyConstraints bits, on world axes.
  int constraints = RigidbodyConstraints::kNone;

  // Setting the velocity replaces it at once; the body moves by it in the next step.
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& velocity);
  // Radians per second about each world axis.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& velocity);
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddVelocityChange(const Vec3& change) { AddForce(change, ForceMode::VelocityChange); }

  // Moves the body to a pose in the next step: a kinematic body sweeps there (pushing what is in the
  // way), a dynamic one is placed there.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);
  // The body's pose in the world (its object's position and rotation).
  Vec3 Position() const;
  Quat Rotation() const;

  bool InWorld() const { return slot_ != nullptr; }

 private:
  friend class detail::WorldImpl;
  void OnEnable() final;
  void OnDisable() final;

  detail::BodySlot* slot_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  // Kept while the body is out of the world, given to it when it joins.
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
};

}  // namespace engine
