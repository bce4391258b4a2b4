// PhysicsWorld: the service's face: its place in the fixed step, settings and queries, handed to WorldImpl.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

// Gives the physics simulation its place in the runtime and passes settings and queries on to
// WorldImpl, which holds the state. The constructor hooks Simulate into the fixed step, so the
// world advances by FixedDeltaTime and not by the frame's delta. Queries go straight to WorldImpl,
// and the methods here only shape arguments and results.
PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime), impl_(std::make_unique<detail::WorldImpl>(runtime)) {
  phaseHandler_ = runtime_.AddPhaseHandler(Phase::FixedStep, [this] { Simulate(runtime_.FixedDeltaTime()); });
}

// The body of the destructor runs before impl_ is destroyed, so the handler is gone while the
// simulation it calls still exists.
PhysicsWorld::~PhysicsWorld() { runtime_.RemovePhaseHandler(phaseHandler_); }

Vec3 PhysicsWorld::Gravity() const { return impl_->Gravity(); }
void PhysicsWorld::SetGravity(const Vec3& gravity) { impl_->SetGravity(gravity); }
// Here true means the layers touch, the opposite sense to the ignore flag of IgnoreCollision.
void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  impl_->SetLayerCollision(layerA, layerB, collide);
}
bool PhysicsWorld::LayerCollision(int layerA, int layerB) const {
  return impl_->LayerCollision(layerA, layerB);
}
void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  impl_->IgnoreCollision(a, b, ignore);
}
// Pairs are looked up by PhysicsId and not by address, so a new collider placed at a freed address
// isn't taken for the old one.
bool PhysicsWorld::IsIgnoringCollision(const Collider& a, const Collider& b) const {
  return impl_->IsIgnoring(a.PhysicsId(), b.PhysicsId());
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
  return impl_->OverlapSphere(center, radius, mask, triggers);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggers triggers) {
  // The result goes to a local first and is copied only on a hit, so after a miss the caller's hit
  // still holds what it held before.
  RaycastHit found;
  if (!impl_->RaycastNearest(origin, direction, maxDistance, mask, triggers, found)) return false;
  hit = found;
  return true;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) {
  // RaycastNearest needs somewhere to write, so the details are found and dropped; this overload
  // does the same search as the one above.
  RaycastHit found;
  return impl_->RaycastNearest(origin, direction, maxDistance, mask, triggers, found);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) {
  return impl_->Raycast(origin, direction, maxDistance, mask, triggers, true);
}

void PhysicsWorld::Simulate(float dt) { impl_->Simulate(dt); }
void PhysicsWorld::SyncTransforms() { impl_->Sync(detail::WorldImpl::SyncMode::Poll); }
// The switch is a field of WorldImpl, read and written directly, so a change applies from the next
// time WorldImpl looks at it.
bool PhysicsWorld::AutoSyncTransforms() const { return impl_->autoSync; }
void PhysicsWorld::SetAutoSyncTransforms(bool on) { impl_->autoSync = on; }
int PhysicsWorld::BodyCount() const { return impl_->BodyCount(); }
int PhysicsWorld::ColliderCount() const { return impl_->ColliderCount(); }

}  // namespace engine
