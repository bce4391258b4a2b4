// Physics: the shortcuts, each forwarded to the running runtime's physics world.
#include "engine/physics/Physics.h"

namespace engine::Physics {

// Forwards free functions to the physics world of the current runtime. World() looks that world up
// on every call and nothing is cached, so after a change of runtime the next call already reaches
// the new one. A current runtime is therefore needed before any of these are used.
PhysicsWorld& World() { return PhysicsWorld::Of(Runtime::Current()); }

std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                     QueryTriggers triggers) {
  return World().OverlapSphere(center, radius, mask, triggers);
}
bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
             QueryTriggers triggers) {
  return World().Raycast(origin, direction, hit, maxDistance, mask, triggers);
}
// Chosen when the third argument is a distance instead of a RaycastHit, for callers that only need
// to know whether something was hit.
bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
             QueryTriggers triggers) {
  return World().Raycast(origin, direction, maxDistance, mask, triggers);
}
std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   LayerMask mask, QueryTriggers triggers) {
  return World().RaycastAll(origin, direction, maxDistance, mask, triggers);
}
void IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  World().IgnoreCollision(a, b, ignore);
}
void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  // The world's setting says whether the layers do collide, so the flag is turned round: ignore =
  // true passes false.
  World().SetLayerCollision(layerA, layerB, !ignore);
}
Vec3 Gravity() { return World().Gravity(); }
void SetGravity(const Vec3& gravity) { World().SetGravity(gravity); }
void SyncTransforms() { World().SyncTransforms(); }

}  // namespace engine::Physics
