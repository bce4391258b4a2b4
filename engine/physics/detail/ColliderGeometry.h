// ColliderGeometry: a collider's fields as the world builds from them, scaled to the object's world size.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/detail/ShapeGeometry.h"

namespace engine {
class Collider;
}

namespace engine::detail {

// The smallest size or radius a field may give (smaller values are clamped with a warning), and
// the smallest world extent any scale may give (clamped silently: a coin tweened to zero size).
inline constexpr float kMinFieldSize = 0.001f;
inline constexpr float kMinWorldExtent = 1e-4f;

// What a collider's shape is built from: the fields of the component.
struct ShapeParams {
  ShapeKind kind = ShapeKind::Box;
  Vec3 center{0.0f};
  Vec3 size{1.0f};  // box
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  bool trigger = false;
  friend bool operator==(const ShapeParams&, const ShapeParams&) = default;
};

ShapeParams ReadParams(const Collider& collider);
// The collider's fields are still those it was read with (a collider's kind never changes): the
// check a step makes of every collider, kept to a few loads.
bool SameParams(const Collider& collider, const ShapeParams& read);
// The shape's dimensions at a world scale (pose left at the origin). `badField` reports a field
// value that had to be clamped.
ShapeGeometry ScaledShape(const ShapeParams& params, const Vec3& worldScale, bool& badField);
// The world pose of the shape's centre: the object's transform applied to the centre offset.
void ShapePose(const Collider& collider, const Vec3& center, Vec3& position, Quat& rotation);
bool IsFinite(const Vec3& v);
bool IsFinite(const Quat& q);

}  // namespace engine::detail
