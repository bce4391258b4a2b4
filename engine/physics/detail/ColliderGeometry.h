// ColliderGeometry: a collider's fields as the world builds from them, scaled to the object's world size.
#pragma once

#include <cstring>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/ShapeGeometry.h"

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
// The same bits: a plain load-and-compare per word (glm's float compares cost several times that,
// and every collider is checked every step). A field that reads NaN stays "the same" rather than
// changing at every look; -0 against 0 rebuilds once, which is harmless.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The collider's fields are still those it was read with (a collider's kind never changes): the
// check a step makes of every collider, kept to a few loads and inline in the step's loop.
inline bool SameParams(const Collider& c, const ShapeParams& p) {
  if (!SameBits(c.center, p.center) || c.isTrigger != p.trigger) return false;
  switch (p.kind) {
    case ShapeKind::Box:
      return SameBits(static_cast<const BoxCollider&>(c).size, p.size);
    case ShapeKind::Sphere:
      return SameBits(static_cast<const SphereCollider&>(c).radius, p.radius);
    case ShapeKind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      return SameBits(cap.radius, p.radius) && SameBits(cap.height, p.height) && cap.direction == p.direction;
    }
  }
  return false;
}
// The shape's dimensions at a world scale (pose left at the origin). `badField` reports a field
// value that had to be clamped.
ShapeGeometry ScaledShape(const ShapeParams& params, const Vec3& worldScale, bool& badField);
// The world pose of the shape's centre: the object's transform applied to the centre offset.
void ShapePose(const Collider& collider, const Vec3& center, Vec3& position, Quat& rotation);
bool IsFinite(const Vec3& v);
bool IsFinite(const Quat& q);

}  // namespace engine::detail
