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
  BuildSectors();
}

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

// Sectors count round and round: -1 is the last, 64 the first.
int Wrapped(int sector) { return sector & 63; }
int SectorOf(float pseudoAngle) {
  return Wrapped(static_cast<int>(std::floor(pseudoAngle * kSectorsPerUnit)));
}

}  // namespace

void RayBatch::BuildSectors() {
  static_assert(kSectors == 64, "SectorOf counts 64 sectors");
  const size_t count = targets_.size();
  words_ = static_cast<int>((count + 63) / 64);
  sectors_.assign(static_cast<size_t>(kSectors * words_), 0);
  // A margin in angle (about a thousandth of a radian) far beyond the rounding of either side.
  constexpr float kMargin = 1e-3f;
  for (size_t i = 0; i < count; ++i) {
    const detail::RayTarget& t = targets_[i];
    // A level ray from here passes above or below the box: no sector holds it.
    if (origin_.y < t.boxMin.y || origin_.y > t.boxMax.y) continue;
    const uint64_t bit = uint64_t{1} << (i % 64);
    const size_t word = i / 64;
    int first = 0, last = kSectors - 1;
    const bool around = origin_.x >= t.boxMin.x && origin_.x <= t.boxMax.x && origin_.z >= t.boxMin.z &&
                        origin_.z <= t.boxMax.z;
    if (!around) {
      // Seen from outside, the box's corners span less than half a turn; measured from one corner,
      // the others lie within two units either way.
      const float corners[4][2] = {{t.boxMin.x, t.boxMin.z},
                                   {t.boxMax.x, t.boxMin.z},
                                   {t.boxMin.x, t.boxMax.z},
                                   {t.boxMax.x, t.boxMax.z}};
      const float ref = PseudoAngle(corners[0][0] - origin_.x, corners[0][1] - origin_.z);
      float lo = 0.0f, hi = 0.0f;
      for (int c = 1; c < 4; ++c) {
        float rel = PseudoAngle(corners[c][0] - origin_.x, corners[c][1] - origin_.z) - ref;
        if (rel > 2.0f) rel -= 4.0f;
        if (rel < -2.0f) rel += 4.0f;
        lo = std::min(lo, rel);
        hi = std::max(hi, rel);
      }
      first = static_cast<int>(std::floor((ref + lo - kMargin) * kSectorsPerUnit));
      last = static_cast<int>(std::floor((ref + hi + kMargin) * kSectorsPerUnit));
    }
    for (int s = first; s <= last; ++s) sectors_[static_cast<size_t>(Wrapped(s) * words_) + word] |= bit;
  }
}

bool RayBatch::Cast(const Vec3& direction, RaycastHit& hit, float maxDistance) const {
  const float length = glm::length(direction);
  if (!valid_ || !std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z) ||
      !(length > 1e-12f) || !(maxDistance >= 0.0f))
    return false;
  const Vec3 d = direction / length;
  float t;
  Vec3 n;
  // A level ray (as level as the box test below treats it) tries its sector's candidates only.
  const uint64_t* candidates = nullptr;
  // Its sector from the direction as given (a level direction has some x or z): the angle does not
  // hang on the length, so it need not wait for the division above.
  if (std::abs(d.y) < 1e-12f && words_ > 0)
    candidates = &sectors_[static_cast<size_t>(SectorOf(PseudoAngle(direction.x, direction.z)) * words_)];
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
