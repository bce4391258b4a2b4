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
// any other ray tries them all. BeginFan goes further for a fan known in advance: only what its
// rays can meet is made ready at all.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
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
  // As Begin, for a fan of level rays turning from the direction `first` to `last` the way a yaw
  // turns (+z toward +x), less than half a turn: only the candidates such rays can meet are made
  // ready. Any ray outside the fan is cast on its own through the world, with the same answer.
  void BeginFan(PhysicsWorld& world, const Vec3& origin, float reach, LayerMask mask, const Vec3& first,
                const Vec3& last, QueryTriggers triggers = QueryTriggers::Collide);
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
  // The candidates within the box the rays sweep.
  void Gather(PhysicsWorld& world, const Vec3& origin, float reach, const Vec3& sweptMin,
              const Vec3& sweptMax, LayerMask mask, QueryTriggers triggers);
  // One collider from the broadphase: kept, made ready, when a ray of the batch can meet it.
  void Offer(const detail::ShapeGeometry& shape, const Bounds& bounds, float reach, uint64_t id, void* user);
  void BuildSectors();

  // Kept between batches, so a warm batch allocates nothing. Nearest first.
  std::vector<detail::RayTarget> targets_;
  // Per sector, a bit per candidate (words_ words of 64) that a level ray in it may meet.
  std::vector<uint64_t> sectors_;
  int words_ = 0;
  mutable int lastHit_ = -1;  // the target the last cast hit, tried first by the next
  // The fan's sectors (every one without a fan); rays elsewhere go to the world.
  uint64_t fanSectors_ = ~uint64_t{0};
  bool fan_ = false;
  PhysicsWorld* world_ = nullptr;
  LayerMask mask_;
  QueryTriggers triggers_ = QueryTriggers::Collide;
  Vec3 origin_{0.0f};
  float reach_ = 0.0f;
  bool valid_ = false;
};

}  // namespace engine
