// SphereCollider: a sphere-shaped collider; a non-uniform scale grows it by its largest axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  // Radius before the object's scale; zero or negative is clamped (with a warning).
  float radius = 0.5f;

  ColliderShape Shape() const override { return ColliderShape::Sphere; }
};

}  // namespace engine
