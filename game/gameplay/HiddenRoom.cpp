// HiddenRoom: the roof follows the cat.
#include "game/gameplay/HiddenRoom.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/GameplayQueries.h"
#include "game/gameplay/GameplayTags.h"

// Switches the object in top off when a player-tagged collider enters the trigger and on again
// when one leaves, keeping no state between the two calls.
void HiddenRoom::OnTriggerEnter(engine::Collider& other) {
  if (other.Owner().CompareTag(GameplayTags::kPlayer)) GameplayQueries::SetActive(top, false);
}

void HiddenRoom::OnTriggerExit(engine::Collider& other) {
  if (other.Owner().CompareTag(GameplayTags::kPlayer)) GameplayQueries::SetActive(top, true);
}
