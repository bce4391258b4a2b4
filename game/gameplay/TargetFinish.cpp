// TargetFinish: the win and the rescue gift.
#include "game/gameplay/TargetFinish.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/gameplay/GameplayTags.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Princes.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

// Turns the cat's entry into the finish trigger into a win event. Outside a rescue level any
// player-tagged collider wins at once. In a rescue level the entry must come from the cat's root
// object, whose Player must have Rescue set and a count of exactly three; the freed pets then
// decide whether the win carries a gift.
void TargetFinish::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(GameplayTags::kPlayer)) return;
  auto& events = EventDispatcher::Instance();
  if (GameManager::Instance()->ConditionLevel() != ConditionLevel::Rescue) {
    events.Dispatch(EventKey::EndGame(true, false));
    return;
  }
  if (other.Owner().Name() != GameplayNames::kCatRoot) return;
  const Player* player = other.Owner().GetComponent<Player>();
  if (!player) {
    engine::Log::Warning("TargetFinish '" + Name() + "': '" + other.Owner().Name() + "' carries no Player");
    return;
  }
  // Nothing is dispatched here, so the level goes on and a later entry is checked afresh.
  if (!player->Rescue || player->GetCountRescue() != 3) return;

  const auto& pets = player->GetPetRescue();
  for (size_t i = 0; i < std::min<size_t>(3, pets.size()); ++i) {
    const engine::SceneObject* pet = pets[i].Get();
    const Princes* princes = pet ? pet->GetComponent<Princes>() : nullptr;
    if (!princes) {
      engine::Log::Warning("TargetFinish '" + Name() + "': freed pet " + std::to_string(i) +
                           " is gone or has no Princes");
      continue;
    }
    // The first pet in list order whose skin is not owned ends the search: with pet 0 owned and
    // pets 1 and 2 new, only pet 1 is given.
    if (!PlayerData::HasSkin(princes->idpet)) {
      PlayerData::Batch win;  // the win and the pet it earns are saved together
      events.Dispatch(EventKey::EndGame(true, true));
      events.Dispatch(EventKey::PetRescueRewardParam(princes->idpet));
      return;
    }
  }
  // Reached when no checked pet is new, missing ones included: a win without a gift.
  events.Dispatch(EventKey::EndGame(true, false));
}
