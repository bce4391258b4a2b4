// CanonShooter: raises CollectCannon once and switches itself off.
#include "game/gameplay/CanonShooter.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/gameplay/GameplayTags.h"

void CanonShooter::OnTriggerEnter(engine::Collider& other) {
  // Switched off, the pickup is taken: a second collider of the cat arriving in the same step
  // must not collect it again (each collection divides the cat's turn rate by five).
  if (!Owner().ActiveInHierarchy() || !other.Owner().CompareTag(GameplayTags::kPlayer)) return;
  Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::CollectCannon{});
  SoundManager::Instance()->PlayCatFood();
  Owner().SetActive(false);
}
