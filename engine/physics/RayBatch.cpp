// RayBatch: the candidates of a fan of rays gathered once, and each ray tested against them.
#include "engine/physics/RayBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

void RayBatch::Begin(PhysicsWorld& world, const Vec3& origin, float reach, LayerMask mask,
                     QueryTriggers triggers) {
  targets_.clear();
  lastHit_ = -1;
  origin_ = origin;
  reach_ = reach;
  valid_ = detail::IsFinite(origin) && std::isfinite(reach) && reach >= 0.0f && !mask.Empty();
  if (valid_) world.Impl().GatherRayCandidates(origin, reach, mask, triggers, *this);
}

bool RayBatch::Cast(const Vec3& direction, RaycastHit& hit, float maxDistance) const {
  const float length = glm::length(direction);
  if (!valid_ || !detail::IsFinite(direction) || !(length > 1e-12f) || !(maxDistance >= 0.0f)) return false;
  const Vec3 d = direction / length;
  float t;
  Vec3 n;
  const int best = detail::NearestRayEntry(targets_.data(), targets_.size(), origin_, d,
                                           std::min(maxDistance, reach_), t, n, lastHit_);
  if (best >= 0) lastHit_ = best;  // neighbouring rays mostly meet the same wall
  if (best < 0) return false;
  hit.point = origin_ + d * t;
  hit.normal = n;
  hit.distance = t;
  hit.collider = static_cast<Collider*>(targets_[static_cast<size_t>(best)].user);
  return true;
}

}  // namespace engine
