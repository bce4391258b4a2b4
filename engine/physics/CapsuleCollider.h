// CapsuleCollider: a capsule (a cylinder with round ends) along one of the object's axes.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  // Full height including both round ends; never less than twice the radius.
  float height = 2.0f;
  // The axis the capsule lies along: 0 = x, 1 = y, 2 = z.
  int direction = 1;

  ColliderShape Shape() const override { return ColliderShape::Capsule; }
};

}  // namespace engine
