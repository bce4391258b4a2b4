// RayBatch: many rays from one origin within one reach (a view cone's fan), cast as one batch.
//
// Begin finds the colliders the rays can meet with one broadphase query of the reach and makes
// each ready for rays from that origin; every Cast then tests only those, without allocating. A
// cast answers exactly as PhysicsWorld::Raycast does for the same ray (the nearest collider
// entered, ties to the older collider, none that holds the origin). The batch sees the colliders
// where they stood at Begin: use it within one call, not across a physics step.
//
// Level rays are level (a cone's fan lies in the plane of its origin), so Begin also sorts the
// candidates into sectors of direction around the origin: a level ray tries only the candidates
// whose sector it points into, a handful out of the dozens within reach. A sector holds every
// candidate a ray in it could meet (with a margin far beyond rounding), so the answer is the same;
// any other ray tries them all.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/ShapeGeometry.h"

namespace engine {

namespace detail {
class WorldImpl;
}

class RayBatch {
 public:
  // Gathers the candidates of rays from `origin` no longer than `reach` on the mask's layers.
  void Begin(PhysicsWorld& world, const Vec3& origin, float reach, LayerMask mask,
             QueryTriggers triggers = QueryTriggers::Collide);
  // The nearest collider the ray from the origin enters within the reach (or the shorter
  // maxDistance). The direction need not be of unit length.
  bool Cast(const Vec3& direction, RaycastHit& hit) const { return Cast(direction, hit, reach_); }
  bool Cast(const Vec3& direction, RaycastHit& hit, float maxDistance) const;

  const Vec3& Origin() const { return origin_; }
  float Reach() const { return reach_; }
  int CandidateCount() const { return static_cast<int>(targets_.size()); }

 private:
  friend class detail::WorldImpl;
  static constexpr int kSectors = 64;
  void BuildSectors();
  // Kept between batches, so a warm batch allocates nothing. Nearest first.
  std::vector<detail::RayTarget> targets_;
  // Per sector, a bit per candidate (words_ words of 64) that a level ray in it may meet.
  std::vector<uint64_t> sectors_;
  int words_ = 0;
  mutable int lastHit_ = -1;  // the target the last cast hit, tried first by the next
  Vec3 origin_{0.0f};
  float reach_ = 0.0f;
  bool valid_ = false;
};

}  // namespace engine
