// Collider: the base of every collision shape on a scene object: its offset, trigger flag, body and bounds.
//
// A collider takes part in the physics world while it is enabled and its object is active. It
// belongs to the nearest rigid body on its object or an ancestor (the body then moves it and its
// collisions are reported to the body's object); with no body it is static. Its shape follows the
// object's world scale. Field changes (center, isTrigger, the shape's size) take effect at the next
// physics step or query.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderSlot;
class WorldImpl;
struct ShapeGeometry;
}  // namespace detail

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
 public:
  ~Collider() override;

  // Offset of the shape's centre from the object's origin, in the object's own (scaled) space.
  Vec3 center{0.0f};
  // A trigger pushes nothing and reports the begin and end of overlaps.
  bool isTrigger = false;

  virtual ColliderShape Shape() const = 0;

  // The body that moves this collider (on its object or an ancestor), or nullptr when it is static.
  Rigidbody* AttachedRigidbody() const;
  // The world-space box around the shape, from the object's current transform.
  Bounds WorldBounds() const;
  // The point of the shape nearest to a world point (the point itself when it is inside).
  Vec3 ClosestPoint(const Vec3& point) const;
  // True while the collider is part of the physics world (enabled on an active object).
  bool InWorld() const { return slot_ != nullptr; }

  // A number that tells colliders apart for the life of the program (creation order).
  uint64_t PhysicsId() const { return id_; }

 protected:
  Collider();

 private:
  friend class detail::WorldImpl;
  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;
  // The shape as it stands now, from the transform and the fields (without clamping warnings).
  detail::ShapeGeometry CurrentGeometry() const;

  uint64_t id_;
  detail::ColliderSlot* slot_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
