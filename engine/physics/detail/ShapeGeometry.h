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

}  // namespace engine::detail
