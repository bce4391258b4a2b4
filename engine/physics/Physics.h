// Physics: shortcuts to the running runtime's physics world, as game code calls them.
#pragma once

#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine::Physics {

inline constexpr float kInfinity = PhysicsWorld::kInfinity;

// The physics world of the running runtime (Runtime::Current()).
PhysicsWorld& World();

std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = LayerMask::All(),
                                     QueryTriggers triggers = QueryTriggers::Collide);
bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
             LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::Collide);
bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
             LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::Collide);
std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                   LayerMask mask = LayerMask::All(),
                                   QueryTriggers triggers = QueryTriggers::Collide);
void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
// Colliders on the two layers stop (or resume) touching one another.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
Vec3 Gravity();
void SetGravity(const Vec3& gravity);
void SyncTransforms();

}  // namespace engine::Physics
