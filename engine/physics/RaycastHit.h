// RaycastHit: where a ray met a collider: point, surface normal, distance along the ray and the collider.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  // The collider hit; valid until it is destroyed (use it within the frame, or keep a Ref<Collider>).
  Collider* collider = nullptr;

  // The object the hit collider sits on, and the body it belongs to (nullptr for a static collider).
  SceneObject* Object() const;
  Transform* GetTransform() const;
  Rigidbody* AttachedRigidbody() const;
};

}  // namespace engine
