// Door: the creak.
#include "game/gameplay/Door.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/flow/SoundManager.h"
#include "game/gameplay/GameplayTags.h"

void Door::OnTriggerEnter(engine::Collider& other) {
  const engine::SceneObject& o = other.Owner();
  if (o.CompareTag(GameplayTags::kPlayer) || o.CompareTag(GameplayTags::kPolice))
    SoundManager::Instance()->PlayDoorSound();
}
