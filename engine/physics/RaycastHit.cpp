// RaycastHit: the object, transform and body behind a hit collider.
#include "engine/physics/RaycastHit.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace engine {

SceneObject* RaycastHit::Object() const { return collider ? &collider->Owner() : nullptr; }
Transform* RaycastHit::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }
Rigidbody* RaycastHit::AttachedRigidbody() const {
  return collider ? collider->AttachedRigidbody() : nullptr;
}

}  // namespace engine
