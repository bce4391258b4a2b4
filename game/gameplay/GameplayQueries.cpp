// GameplayQueries: contact owners and optional objects.
#include "game/gameplay/GameplayQueries.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace GameplayQueries {

// Resolves a contact to one object, preferring the attached rigidbody's owner, so several
// colliders of one body compare equal for callers such as FloorButton, which keys its presses by
// it.
engine::SceneObject& BodyObject(const engine::Collider& collider) {
  if (engine::Rigidbody* body = collider.AttachedRigidbody()) return body->Owner();
  return collider.Owner();
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

}  // namespace GameplayQueries
