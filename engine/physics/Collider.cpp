// Collider: joining and leaving the physics world with the component's enable state, bounds and closest
// points.
#include "engine/physics/Collider.h"

#include <atomic>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ColliderGeometry.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

namespace {
// Ties a collider to the physics world through its enable state and answers shape questions from
// the present transform. Nothing here sets slot_ or world_; WorldImpl does so as a friend, and a
// null world_ means there is nothing to leave. The counter is atomic, so colliders made on
// different threads still get different ids, starting at 1.
std::atomic<uint64_t> gNextColliderId{1};
}

Collider::Collider() : id_(gNextColliderId++) {}

Collider::~Collider() {
  if (world_) world_->Impl().RemoveCollider(*this);
}

void Collider::OnEnable() {
  PhysicsWorld& world = PhysicsWorld::Of(GetRuntime());
  world.Impl().AddCollider(*this, world);
}

void Collider::OnDisable() {
  if (world_) world_->Impl().RemoveCollider(*this);
}

// Leaves the world first, then has it forget the collider, which is needed even if it was disabled
// earlier and world_ is null. FindService is used so that a missing world is simply skipped.
void Collider::OnDestroy() {
  if (world_) world_->Impl().RemoveCollider(*this);
  if (PhysicsWorld* world = GetRuntime().FindService<PhysicsWorld>()) world->Impl().ForgetCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // While in the world, the answer is the body the world has recorded, even if the hierarchy has
  // changed since.
  if (slot_) return slot_->owner ? slot_->owner->body : nullptr;
  // Out of the world: the body it would join.
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (Rigidbody* rb = t->Owner().GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
  return nullptr;
}

detail::ShapeGeometry Collider::CurrentGeometry() const {
  detail::ShapeParams params = detail::ReadParams(*this);
  // The flag is required by ScaledShape but dropped here, so asking for bounds gives no warning.
  bool bad = false;
  detail::ShapeGeometry g = detail::ScaledShape(params, GetTransform().LossyScale(), bad);
  detail::ShapePose(*this, params.center, g.position, g.rotation);
  return g;
}

Bounds Collider::WorldBounds() const { return detail::BoundsOf(CurrentGeometry()); }

Vec3 Collider::ClosestPoint(const Vec3& point) const {
  return detail::ClosestPoint(CurrentGeometry(), point);
}

}  // namespace engine
