// ShapeGeometry: the exact world-space shape of one collider and the tests queries make against it.
//
// Queries (sphere overlaps, rays, closest points) are answered here rather than by the physics
// library's convex casts, so that box corners are sharp, a ray's start inside a shape is told
// apart exactly, and the answers do not depend on collision margins.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine::detail {

enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

struct ShapeGeometry {
  ShapeKind kind = ShapeKind::Box;
  Vec3 position{0.0f};  // world centre of the shape
  Quat rotation{1, 0, 0, 0};
  Vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;     // sphere and capsule
  float halfSegment = 0;   // capsule: half the distance between the centres of its two caps
  int axis = 1;            // capsule: 0 = x, 1 = y, 2 = z in the shape's own space

  // The capsule's inner segment in world space.
  void Segment(Vec3& a, Vec3& b) const;
};

Bounds BoundsOf(const ShapeGeometry& shape);
// Strictly inside (a point on the surface is not inside).
bool ContainsPoint(const ShapeGeometry& shape, const Vec3& p);
// The nearest point of the shape (the point itself when it is inside or on the surface).
Vec3 ClosestPoint(const ShapeGeometry& shape, const Vec3& p);
// The sphere touches or overlaps the shape, or lies inside it.
bool OverlapsSphere(const ShapeGeometry& shape, const Vec3& centre, float radius);
// Where a ray (unit direction) enters the shape within [0, maxDistance]. A ray that starts inside
// the shape does not enter it and reports nothing.
bool RayEntry(const ShapeGeometry& shape, const Vec3& origin, const Vec3& direction, float maxDistance,
              float& distance, Vec3& normal);

// A shape made ready for many rays from one origin (a fan): what every ray would work out again
// is worked out once. The answers are those of RayEntry above, to the bit.
struct RayTarget {
  ShapeGeometry shape;
  Quat inverse{1, 0, 0, 0};         // world to the shape's own frame
  Vec3 localOrigin{0.0f};           // the origin in the shape's own frame
  Vec3 toCentre{0.0f};              // from the origin to the centre of the shape's bounds
  float boundRadius = 0.0f;         // a sphere there that holds the whole shape
  Vec3 boxMin{0.0f}, boxMax{0.0f};  // a world box a little larger than the shape
  float nearest = 0.0f;             // no ray enters the shape nearer than this
  uint64_t id = 0;                  // the collider's id: ties go to the lower
  void* user = nullptr;             // what the caller ties to the shape (its collider)
  // The sectors of direction about the origin that a level ray meeting the shape points into
  // (RayBatch's; they count round, so first may be below 0); none when last < first.
  int sectorFirst = 0, sectorLast = -1;
};
// The shape's bounds widened by a hair, so that rounding never turns away a real hit.
void PaddedBox(const Bounds& bounds, Vec3& min, Vec3& max);
// False when no ray from the origin within `reach` can enter the shape (the origin is inside it,
// or it lies out of reach); the target is then of no use.
bool PrepareRayTarget(const ShapeGeometry& shape, const Vec3& origin, float reach, RayTarget& out);
// The same with the shape's bounds (BoundsOf) already at hand.
bool PrepareRayTarget(const ShapeGeometry& shape, const Bounds& bounds, const Vec3& origin, float reach,
                      RayTarget& out);
// As RayEntry, for a ray from the origin the target was prepared for.
bool RayEntry(const RayTarget& target, const Vec3& origin, const Vec3& direction, float maxDistance,
              float& distance, Vec3& normal);
// Orders targets nearest first, for NearestRayEntry.
void SortRayTargets(RayTarget* targets, size_t count);
// The index of the target a ray (unit direction) from their origin enters first (ties to the
// lower id), or -1; the targets sorted by SortRayTargets. `hint` (or -1): a target to try first,
// which changes the speed, never the answer. `candidates` (or null): a bit per target, one 64-bit
// word per 64 targets; only those set are tried, so it must hold every target the ray can enter.
int NearestRayEntry(const RayTarget* targets, size_t count, const Vec3& origin, const Vec3& direction,
                    float maxDistance, float& distance, Vec3& normal, int hint = -1,
                    const uint64_t* candidates = nullptr);

}  // namespace engine::detail
