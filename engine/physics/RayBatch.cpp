// RayBatch: the candidates of a fan of rays gathered once, sorted into sectors of direction, and
// each ray tested against those of its sector.
#include "engine/physics/RayBatch.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

namespace {

// A cheap stand-in for the direction's angle about the vertical: in [0, 4], rising with the angle
// all the way round (a quarter turn per unit), and exactly 2 more for the opposite direction.
float PseudoAngle(float x, float z) {
  const float ax = std::abs(x), az = std::abs(z);
  const float p = ax / (ax + az);
  if (z >= 0.0f) return x >= 0.0f ? p : 4.0f - p;
  return x >= 0.0f ? 2.0f - p : 2.0f + p;
}

constexpr float kSectorsPerUnit = 16.0f;  // 64 sectors over the 4 units of a turn
// A margin in angle (about a thousandth of a radian) far beyond the rounding of either side.
constexpr float kMargin = 1e-3f;

// Sectors count round and round: -1 is the last, 64 the first.
int Wrapped(int sector) { return sector & 63; }
int SectorOf(float pseudoAngle) {
  return Wrapped(static_cast<int>(std::floor(pseudoAngle * kSectorsPerUnit)));
}

// The sectors from `first` to `last` (counted round) as bits.
uint64_t SectorBits(int first, int last) {
  if (last < first) return 0;
  if (last - first >= 63) return ~uint64_t{0};
  const uint64_t run = (uint64_t{1} << (last - first + 1)) - 1;
  return std::rotl(run, Wrapped(first));
}

// The sectors a level ray from `origin` must point into to meet the box; false when level rays
// from there pass above or below it.
bool SectorSpan(const Vec3& origin, const Vec3& boxMin, const Vec3& boxMax, int& first, int& last) {
  if (origin.y < boxMin.y || origin.y > boxMax.y) return false;
  if (origin.x >= boxMin.x && origin.x <= boxMax.x && origin.z >= boxMin.z && origin.z <= boxMax.z) {
    first = 0, last = 63;  // all round
    return true;
  }
  // Seen from outside, the box spans less than half a turn, from one of its corners to another:
  // which two depends on where the origin lies beside it (left, level with it or right; below,
  // level or above).
  const int xs = origin.x < boxMin.x ? 0 : origin.x > boxMax.x ? 2 : 1;
  const int zs = origin.z < boxMin.z ? 0 : origin.z > boxMax.z ? 2 : 1;
  // Per side, the two corners as (x from max?, z from max?) pairs.
  static constexpr bool kOutline[3][3][4] = {
      {{false, true, true, false}, {false, false, false, true}, {false, false, true, true}},
      {{false, false, true, false}, {false, false, false, false}, {false, true, true, true}},
      {{false, false, true, true}, {true, false, true, true}, {false, true, true, false}}};
  const bool* c = kOutline[xs][zs];
  const float ref =
      PseudoAngle((c[0] ? boxMax.x : boxMin.x) - origin.x, (c[1] ? boxMax.z : boxMin.z) - origin.z);
  float rel =
      PseudoAngle((c[2] ? boxMax.x : boxMin.x) - origin.x, (c[3] ? boxMax.z : boxMin.z) - origin.z) - ref;
  if (rel > 2.0f) rel -= 4.0f;
  if (rel < -2.0f) rel += 4.0f;
  const float lo = std::min(0.0f, rel), hi = std::max(0.0f, rel);
  first = static_cast<int>(std::floor((ref + lo - kMargin) * kSectorsPerUnit));
  last = static_cast<int>(std::floor((ref + hi + kMargin) * kSectorsPerUnit));
  return true;
}

}  // namespace

void RayBatch::Begin(PhysicsWorld& world, const Vec3& origin, float reach, LayerMask mask,
                     QueryTriggers triggers) {
  fan_ = false;
  fanSectors_ = ~uint64_t{0};
  Gather(world, origin, reach, origin - Vec3(reach), origin + Vec3(reach), mask, triggers);
}

void RayBatch::BeginFan(PhysicsWorld& world, const Vec3& origin, float reach, LayerMask mask,
                        const Vec3& first, const Vec3& last, QueryTriggers triggers) {
  fan_ = false;
  fanSectors_ = ~uint64_t{0};
  const bool level = first.y == 0.0f && last.y == 0.0f && (first.x != 0.0f || first.z != 0.0f) &&
                     (last.x != 0.0f || last.z != 0.0f) && detail::IsFinite(first) && detail::IsFinite(last);
  if (level) {
    const float from = PseudoAngle(first.x, first.z);
    float span = PseudoAngle(last.x, last.z) - from;
    if (span < 0.0f) span += 4.0f;
    if (span < 2.0f) {
      fan_ = true;
      fanSectors_ = SectorBits(static_cast<int>(std::floor((from - kMargin) * kSectorsPerUnit)),
                               static_cast<int>(std::floor((from + span + kMargin) * kSectorsPerUnit)));
    }
  }
  if (!fan_) {
    Gather(world, origin, reach, origin - Vec3(reach), origin + Vec3(reach), mask, triggers);
    return;
  }
  // The fan sweeps a slice at the origin's height: the box around the origin, its two edge rays
  // and the points of its arc due north, east, south or west that it takes in. Widened by a hair
  // (the box is a first sieve only: each candidate is then tested exactly).
  const float r = std::isfinite(reach) ? reach : 0.0f;
  Vec3 lo = glm::min(origin, glm::min(origin + glm::normalize(first) * r, origin + glm::normalize(last) * r));
  Vec3 hi = glm::max(origin, glm::max(origin + glm::normalize(first) * r, origin + glm::normalize(last) * r));
  const Vec3 axes[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};  // pseudo-angles 0, 1, 2, 3
  const float from = PseudoAngle(first.x, first.z);
  float span = PseudoAngle(last.x, last.z) - from;
  if (span < 0.0f) span += 4.0f;
  for (int k = 0; k < 4; ++k) {
    float rel = static_cast<float>(k) - from;
    if (rel < 0.0f) rel += 4.0f;
    if (rel <= span + kMargin) {
      lo = glm::min(lo, origin + axes[k] * r);
      hi = glm::max(hi, origin + axes[k] * r);
    }
  }
  const Vec3 pad = Vec3(1e-3f) + glm::abs(origin) * 1e-5f;
  Gather(world, origin, reach, lo - pad, hi + pad, mask, triggers);
}

void RayBatch::Gather(PhysicsWorld& world, const Vec3& origin, float reach, const Vec3& sweptMin,
                      const Vec3& sweptMax, LayerMask mask, QueryTriggers triggers) {
  targets_.clear();
  lastHit_ = -1;
  world_ = &world;
  mask_ = mask;
  triggers_ = triggers;
  origin_ = origin;
  reach_ = reach;
  valid_ = detail::IsFinite(origin) && std::isfinite(reach) && reach >= 0.0f && !mask.Empty();
  if (valid_) world.Impl().GatherRayCandidates(origin, reach, sweptMin, sweptMax, mask, triggers, *this);
  BuildSectors();
}

void RayBatch::Offer(const detail::ShapeGeometry& shape, const Bounds& bounds, float reach, uint64_t id,
                     void* user) {
  Vec3 boxMin, boxMax;
  detail::PaddedBox(bounds, boxMin, boxMax);
  int first = 0, last = -1;
  const bool level = SectorSpan(origin_, boxMin, boxMax, first, last);
  // A fan's rays are all level and all within its sectors.
  if (fan_ && (!level || (SectorBits(first, last) & fanSectors_) == 0)) return;
  detail::RayTarget target;
  if (!detail::PrepareRayTarget(shape, bounds, origin_, reach, target)) return;
  target.id = id;
  target.user = user;
  target.sectorFirst = level ? first : 0;
  target.sectorLast = level ? last : -1;
  targets_.push_back(target);
}

void RayBatch::BuildSectors() {
  static_assert(kSectors == 64, "the sectors are the bits of one word");
  const size_t count = targets_.size();
  words_ = static_cast<int>((count + 63) / 64);
  sectors_.assign(static_cast<size_t>(kSectors * words_), 0);
  for (size_t i = 0; i < count; ++i) {
    const detail::RayTarget& t = targets_[i];
    const uint64_t bit = uint64_t{1} << (i % 64);
    const size_t word = i / 64;
    const int last = std::min(t.sectorLast, t.sectorFirst + kSectors - 1);
    for (int s = t.sectorFirst; s <= last; ++s)
      sectors_[static_cast<size_t>(Wrapped(s) * words_) + word] |= bit;
  }
}

bool RayBatch::Cast(const Vec3& direction, RaycastHit& hit, float maxDistance) const {
  const float length = glm::length(direction);
  if (!valid_ || !std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z) ||
      !(length > 1e-12f) || !(maxDistance >= 0.0f))
    return false;
  // Most directions handed in are of unit length to the last bit (a sine and cosine pair), and a
  // division by 1 changes nothing: skipped, it keeps the ray's wait for its walls short.
  const Vec3 d = length == 1.0f ? direction : direction / length;
  // A level ray (as level as the box test below treats it) tries its sector's candidates only. Its
  // sector comes from the direction as given (a level direction has some x or z): the angle does
  // not hang on the length, so it need not wait for the division above.
  const uint64_t* candidates = nullptr;
  const bool level = std::abs(d.y) < 1e-12f;
  const int sector = level ? SectorOf(PseudoAngle(direction.x, direction.z)) : 0;
  if (fan_ && (!level || ((fanSectors_ >> sector) & 1) == 0))
    return world_->Raycast(origin_, direction, hit, std::min(maxDistance, reach_), mask_, triggers_);
  if (level && words_ > 0) candidates = &sectors_[static_cast<size_t>(sector * words_)];
  float t;
  Vec3 n;
  const int best = detail::NearestRayEntry(targets_.data(), targets_.size(), origin_, d,
                                           std::min(maxDistance, reach_), t, n, lastHit_, candidates);
  if (best >= 0) lastHit_ = best;  // neighbouring rays mostly meet the same wall
  if (best < 0) return false;
  hit.point = origin_ + d * t;
  hit.normal = n;
  hit.distance = t;
  hit.collider = static_cast<Collider*>(targets_[static_cast<size_t>(best)].user);
  return true;
}

}  // namespace engine
