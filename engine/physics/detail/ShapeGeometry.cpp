// ShapeGeometry: closest points, containment, sphere overlap and ray entry for boxes, spheres, capsules.
#include "engine/physics/detail/ShapeGeometry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {

Vec3 AxisVector(int axis) {
  Vec3 v(0.0f);
  v[std::clamp(axis, 0, 2)] = 1.0f;
  return v;
}

Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
  Vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  if (len2 <= 0.0f) return a;
  float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Entry of a ray into a sphere; the origin is known to be outside it.
bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float& t) {
  Vec3 m = o - c;
  float b = glm::dot(m, d);
  float cc = glm::dot(m, m) - r * r;
  if (cc > 0.0f && b > 0.0f) return false;
  float disc = b * b - cc;
  if (disc < 0.0f) return false;
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

}  // namespace

void ShapeGeometry::Segment(Vec3& a, Vec3& b) const {
  Vec3 offset = rotation * (AxisVector(axis) * halfSegment);
  a = position - offset;
  b = position + offset;
}

Bounds BoundsOf(const ShapeGeometry& s) {
  switch (s.kind) {
    case ShapeKind::Box: {
      glm::mat3 r = glm::mat3_cast(s.rotation);
      Vec3 e(0.0f);
      for (int i = 0; i < 3; ++i) e += glm::abs(r[i]) * s.halfExtents[i];
      return {s.position, e};
    }
    case ShapeKind::Sphere:
      return {s.position, Vec3(s.radius)};
    case ShapeKind::Capsule: {
      Vec3 a, b;
      s.Segment(a, b);
      return {(a + b) * 0.5f, glm::abs(b - a) * 0.5f + Vec3(s.radius)};
    }
  }
  return {s.position, Vec3(0.0f)};
}

bool ContainsPoint(const ShapeGeometry& s, const Vec3& p) {
  switch (s.kind) {
    case ShapeKind::Box: {
      Vec3 local = glm::inverse(s.rotation) * (p - s.position);
      return std::abs(local.x) < s.halfExtents.x && std::abs(local.y) < s.halfExtents.y &&
             std::abs(local.z) < s.halfExtents.z;
    }
    case ShapeKind::Sphere: {
      Vec3 d = p - s.position;
      return glm::dot(d, d) < s.radius * s.radius;
    }
    case ShapeKind::Capsule: {
      Vec3 a, b;
      s.Segment(a, b);
      Vec3 d = p - ClosestOnSegment(a, b, p);
      return glm::dot(d, d) < s.radius * s.radius;
    }
  }
  return false;
}

Vec3 ClosestPoint(const ShapeGeometry& s, const Vec3& p) {
  switch (s.kind) {
    case ShapeKind::Box: {
      Vec3 local = glm::inverse(s.rotation) * (p - s.position);
      local = glm::clamp(local, -s.halfExtents, s.halfExtents);
      return s.position + s.rotation * local;
    }
    case ShapeKind::Sphere: {
      Vec3 d = p - s.position;
      float len = glm::length(d);
      if (len <= s.radius) return p;
      return s.position + d * (s.radius / len);
    }
    case ShapeKind::Capsule: {
      Vec3 a, b;
      s.Segment(a, b);
      Vec3 q = ClosestOnSegment(a, b, p);
      Vec3 d = p - q;
      float len = glm::length(d);
      if (len <= s.radius) return p;
      return q + d * (s.radius / len);
    }
  }
  return p;
}

bool OverlapsSphere(const ShapeGeometry& s, const Vec3& centre, float radius) {
  // A hair of tolerance so that a sphere exactly touching a face counts, whatever the rounding.
  const float reach = radius + 1e-5f * std::max(1.0f, radius);
  Vec3 d = ClosestPoint(s, centre) - centre;
  return glm::dot(d, d) <= reach * reach;
}

namespace {

// A ray against a box, in the box's own frame: `lo` is the origin there, `inv` turns world
// directions into it.
bool RayBoxLocal(const ShapeGeometry& s, const Quat& inv, const Vec3& lo, const Vec3& d, float maxDistance,
                 float& distance, Vec3& normal) {
  const Vec3 ld = inv * d;
  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    const float h = s.halfExtents[i];
    if (std::abs(ld[i]) < 1e-12f) {
      if (lo[i] < -h || lo[i] > h) return false;
      continue;
    }
    float t1 = (-h - lo[i]) / ld[i];
    float t2 = (h - lo[i]) / ld[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tEnter) {
      tEnter = t1;
      enterAxis = i;
    }
    tExit = std::min(tExit, t2);
  }
  // A ray leaving from the surface outward (tEnter < 0) or missing the box enters nothing.
  if (enterAxis < 0 || tEnter > tExit || tEnter < 0.0f || tEnter > maxDistance) return false;
  Vec3 n(0.0f);
  n[enterAxis] = ld[enterAxis] > 0 ? -1.0f : 1.0f;
  distance = tEnter;
  normal = s.rotation * n;
  return true;
}

// Where a ray from outside the shape enters it.
bool RayEntryOutside(const ShapeGeometry& s, const Vec3& o, const Vec3& d, float maxDistance, float& distance,
                     Vec3& normal) {
  switch (s.kind) {
    case ShapeKind::Box: {
      const Quat inv = glm::inverse(s.rotation);
      return RayBoxLocal(s, inv, inv * (o - s.position), d, maxDistance, distance, normal);
    }
    case ShapeKind::Sphere: {
      float t;
      if (!RaySphere(o, d, s.position, s.radius, t) || t > maxDistance) return false;
      distance = t;
      Vec3 n = o + d * t - s.position;
      float len = glm::length(n);
      normal = len > 0 ? n / len : -d;
      return true;
    }
    case ShapeKind::Capsule: {
      Vec3 a, b;
      s.Segment(a, b);
      float best = maxDistance;
      bool found = false;
      Vec3 axisPoint(0.0f);
      // The side: an infinite cylinder about the segment, limited to the segment's length.
      Vec3 ab = b - a;
      float len = glm::length(ab);
      if (len > 1e-7f) {
        Vec3 u = ab / len;
        Vec3 m = o - a;
        Vec3 dp = d - u * glm::dot(d, u);
        Vec3 mp = m - u * glm::dot(m, u);
        float qa = glm::dot(dp, dp);
        if (qa > 1e-12f) {
          float qb = glm::dot(mp, dp);
          float qc = glm::dot(mp, mp) - s.radius * s.radius;
          float disc = qb * qb - qa * qc;
          if (disc >= 0.0f) {
            float t = (-qb - std::sqrt(disc)) / qa;
            if (t >= 0.0f) {
              float along = glm::dot(m, u) + t * glm::dot(d, u);
              if (along >= 0.0f && along <= len && t <= best) {
                best = t;
                found = true;
                axisPoint = a + u * along;
              }
            }
          }
        }
      }
      for (const Vec3& c : {a, b}) {
        float t;
        if (RaySphere(o, d, c, s.radius, t) && t <= best) {
          best = t;
          found = true;
          axisPoint = c;
        }
      }
      if (!found) return false;
      distance = best;
      Vec3 n = o + d * best - axisPoint;
      float nl = glm::length(n);
      normal = nl > 0 ? n / nl : -d;
      return true;
    }
  }
  return false;
}

}  // namespace

bool RayEntry(const ShapeGeometry& s, const Vec3& o, const Vec3& d, float maxDistance, float& distance,
              Vec3& normal) {
  if (ContainsPoint(s, o)) return false;
  return RayEntryOutside(s, o, d, maxDistance, distance, normal);
}

void PaddedBox(const Bounds& b, Vec3& min, Vec3& max) {
  const Vec3 pad = b.extents * 1e-4f + Vec3(1e-4f);
  min = b.center - b.extents - pad;
  max = b.center + b.extents + pad;
}

bool PrepareRayTarget(const ShapeGeometry& shape, const Vec3& origin, float reach, RayTarget& out) {
  return PrepareRayTarget(shape, BoundsOf(shape), origin, reach, out);
}

bool PrepareRayTarget(const ShapeGeometry& shape, const Bounds& b, const Vec3& origin, float reach,
                      RayTarget& out) {
  // A little wider than the box around the shape, so the quick test never turns away a real hit.
  const float r = glm::length(b.extents) * 1.0001f + 1e-4f;
  const Vec3 toCentre = b.center - origin;
  if (glm::dot(toCentre, toCentre) > (reach + r) * (reach + r)) return false;
  const Quat inverse = glm::inverse(shape.rotation);
  const Vec3 localOrigin = inverse * (origin - shape.position);
  if (shape.kind == ShapeKind::Box) {
    // ContainsPoint's test on the same local point, worked out once for both.
    if (std::abs(localOrigin.x) < shape.halfExtents.x && std::abs(localOrigin.y) < shape.halfExtents.y &&
        std::abs(localOrigin.z) < shape.halfExtents.z)
      return false;
  } else if (ContainsPoint(shape, origin)) {
    return false;
  }
  out.shape = shape;
  out.inverse = inverse;
  out.localOrigin = localOrigin;
  out.toCentre = toCentre;
  out.boundRadius = r;
  PaddedBox(b, out.boxMin, out.boxMax);
  // No entry is nearer than the box's nearest point; a box out of reach takes no ray.
  out.nearest = glm::length(glm::clamp(origin, out.boxMin, out.boxMax) - origin);
  return out.nearest <= reach;
}

namespace {

inline bool RayEntryPrepared(const RayTarget& target, const Vec3& o, const Vec3& d, float maxDistance,
                             float& distance, Vec3& normal) {
  // The ray against the shape's bounding sphere first: most rays of a fan pass most shapes by.
  const float along = glm::dot(target.toCentre, d);
  const float r = target.boundRadius;
  if (along < -r || along > maxDistance + r) return false;
  const Vec3 off = target.toCentre - d * along;
  if (glm::dot(off, off) > r * r) return false;
  if (target.shape.kind == ShapeKind::Box)
    return RayBoxLocal(target.shape, target.inverse, target.localOrigin, d, maxDistance, distance, normal);
  return RayEntryOutside(target.shape, o, d, maxDistance, distance, normal);
}

}  // namespace

bool RayEntry(const RayTarget& target, const Vec3& o, const Vec3& d, float maxDistance, float& distance,
              Vec3& normal) {
  return RayEntryPrepared(target, o, d, maxDistance, distance, normal);
}

void SortRayTargets(RayTarget* targets, size_t count) {
  std::sort(targets, targets + count, [](const RayTarget& a, const RayTarget& b) {
    if (a.nearest != b.nearest) return a.nearest < b.nearest;
    return a.id < b.id;
  });
}

namespace {

// The ray against one prepared target: its world box first (most rays of a fan miss most shapes
// there already), then its exact shape. A box entered beyond `limit` (the nearest hit so far) holds
// nothing nearer: its shape lies inside it, padded well beyond rounding.
inline bool TryTarget(const RayTarget& target, const Vec3& o, const Vec3& d, const Vec3& inv,
                      const bool* flat, float maxDistance, float limit, float& t, Vec3& n) {
  float lo = 0.0f, hi = limit;
  for (int k = 0; k < 3; ++k) {
    if (flat[k]) {
      if (o[k] < target.boxMin[k] || o[k] > target.boxMax[k]) return false;
      continue;
    }
    float t1 = (target.boxMin[k] - o[k]) * inv[k], t2 = (target.boxMax[k] - o[k]) * inv[k];
    if (t1 > t2) std::swap(t1, t2);
    lo = std::max(lo, t1);
    hi = std::min(hi, t2);
    if (lo > hi) return false;
  }
  return RayEntryPrepared(target, o, d, maxDistance, t, n);
}

}  // namespace

int NearestRayEntry(const RayTarget* targets, size_t count, const Vec3& o, const Vec3& d, float maxDistance,
                    float& distance, Vec3& normal, int hint, const uint64_t* candidates) {
  int best = -1;
  float bestT = maxDistance;
  Vec3 inv(0.0f);
  bool flat[3];
  for (int k = 0; k < 3; ++k) {
    flat[k] = std::abs(d[k]) < 1e-12f;
    inv[k] = flat[k] ? 0.0f : 1.0f / d[k];
  }
  float t;
  Vec3 n;
  // The target the last ray of a fan hit is likely hit again: tried first, its distance lets the
  // nearest-first walk below stop early.
  const auto offered = [candidates](int i) {
    return !candidates || ((candidates[i / 64] >> (i % 64)) & 1) != 0;
  };
  if (hint >= 0 && static_cast<size_t>(hint) < count && offered(hint) &&
      TryTarget(targets[hint], o, d, inv, flat, maxDistance, maxDistance, t, n)) {
    best = hint;
    bestT = t;
    normal = n;
  }
  // Nearest first: once a hit is nearer than anything the rest could give, they are done.
  auto visit = [&](size_t i) {
    const RayTarget& target = targets[i];
    if (best >= 0 && target.nearest > bestT) return false;
    if (static_cast<int>(i) == hint) return true;
    if (!TryTarget(target, o, d, inv, flat, maxDistance, bestT, t, n)) return true;
    if (best < 0 || t < bestT || (t == bestT && target.id < targets[best].id)) {
      best = static_cast<int>(i);
      bestT = t;
      normal = n;
    }
    return true;
  };
  if (candidates) {
    // Set bits in index order are the same walk over fewer targets.
    bool more = true;
    for (size_t w = 0; more && w * 64 < count; ++w)
      for (uint64_t bits = candidates[w]; more && bits; bits &= bits - 1)
        more = visit(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
  } else {
    for (size_t i = 0; i < count && visit(i); ++i) {
    }
  }
  if (best >= 0) distance = bestT;
  return best;
}

}  // namespace engine::detail
