// BoxCollider: a box-shaped collider, sized in the object's own space.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  // Full size on each axis before the object's scale; zero or negative sizes are clamped (with a warning).
  Vec3 size{1.0f};

  ColliderShape Shape() const override { return ColliderShape::Box; }
};

}  // namespace engine
