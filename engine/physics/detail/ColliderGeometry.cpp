// ColliderGeometry: reading collider fields, clamping bad sizes, and scaling shapes to the world.
#include "engine/physics/detail/ColliderGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine::detail {

namespace {
// A field value that is zero, negative or not a number becomes the smallest allowed size.
float FieldSize(float v, bool& bad) {
  // Infinity fails this test just as NaN does. `bad` is only ever set, never cleared, so one flag
  // can gather the result of several fields.
  if (std::isfinite(v) && v > 0.0f) return std::max(v, kMinFieldSize);
  bad = true;
  return kMinFieldSize;
}
// The finite check catches a product that overflowed: 1e30 * 1e30 becomes infinity and yields
// 1e-4, as does a scale of zero.
float WorldExtent(float v) { return std::isfinite(v) ? std::max(v, kMinWorldExtent) : kMinWorldExtent; }
}  // namespace

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Values are copied raw and clamped only in ScaledShape, so SameParams can compare them bit for
// bit with the live fields. Fields the kind does not use keep their defaults.
ShapeParams ReadParams(const Collider& c) {
  ShapeParams p;
  p.center = c.center;
  p.trigger = c.isTrigger;
  switch (c.Shape()) {
    case ColliderShape::Box:
      p.kind = ShapeKind::Box;
      p.size = static_cast<const BoxCollider&>(c).size;
      break;
    case ColliderShape::Sphere:
      p.kind = ShapeKind::Sphere;
      p.radius = static_cast<const SphereCollider&>(c).radius;
      break;
    case ColliderShape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      p.kind = ShapeKind::Capsule;
      p.radius = cap.radius;
      p.height = cap.height;
      p.direction = cap.direction;
      break;
    }
  }
  return p;
}

ShapeGeometry ScaledShape(const ShapeParams& p, const Vec3& worldScale, bool& badField) {
  ShapeGeometry g;
  g.kind = p.kind;
  // A mirrored object has negative scale, but sizes need its magnitude. One non-finite component
  // discards the whole scale.
  Vec3 s = glm::abs(worldScale);
  if (!IsFinite(s)) s = Vec3(1.0f);
  switch (p.kind) {
    case ShapeKind::Box:
      for (int i = 0; i < 3; ++i)
        g.halfExtents[i] = WorldExtent(0.5f * FieldSize(p.size[i], badField) * s[i]);
      break;
    case ShapeKind::Sphere:
      g.radius = WorldExtent(FieldSize(p.radius, badField) * std::max({s.x, s.y, s.z}));
      break;
    case ShapeKind::Capsule: {
      int axis = p.direction;
      // `axis` indexes the scale below, so it must be 0 to 2; anything else falls back to y.
      if (axis < 0 || axis > 2) {
        badField = true;
        axis = 1;
      }
      float across = 0.0f;
      for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, s[i]);
      g.axis = axis;
      g.radius = WorldExtent(FieldSize(p.radius, badField) * across);
      float height = std::isfinite(p.height) ? p.height * s[axis] : 0.0f;
      // Height includes both caps. Height 2, radius 0.5 and scale (1, 3, 2) give radius 1, height
      // 6 and half segment 2. A height within the caps gives 0, a plain sphere.
      g.halfSegment = std::max(0.0f, 0.5f * height - g.radius);
      break;
    }
  }
  return g;
}

void ShapePose(const Collider& c, const Vec3& center, Vec3& position, Quat& rotation) {
  const Transform& t = c.GetTransform();
  // The w of 1 lets the matrix's translation apply, and the object's scale moves the centre offset
  // too.
  position = Vec3(t.LocalToWorld() * Vec4(center, 1.0f));
  rotation = t.Rotation();
}

}  // namespace engine::detail
