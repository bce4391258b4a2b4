// GameplayQueries: small helpers the level objects share: which object a contact belongs to, and
// switching an optional object on or off.
#pragma once

#include "engine/core/Ref.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace GameplayQueries {
// The object of the body that carries a collider (the collider's own object when it has no body).
// Contacts are judged by this object's tag, as a body reports the contacts of all its colliders.
engine::SceneObject& BodyObject(const engine::Collider& collider);
// Shows or hides an object a scene may leave empty; an empty reference is skipped.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active);
}  // namespace GameplayQueries
