// Electricity: the floor's state from the buttons, and the shock of what steps on it.
#include "game/gameplay/Electricity.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/GameplayQueries.h"
#include "game/gameplay/GameplayTags.h"
#include "game/gameplay/LossCause.h"
#include "game/gameplay/Princes.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

void Electricity::Awake() {
  boxCollider = GetComponent<engine::BoxCollider>();
  EventDispatcher::Instance().RegisterListener<EventKey::ActiveElectric>(this, &Electricity::ActiveElectric);
  if (engine::BoxCollider* box = boxCollider.Get()) {
    box->SetEnabled(false);
  } else {
    engine::Log::Warning("Electricity '" + Name() + "' has no box collider; it can shock nothing");
  }
}

void Electricity::OnDestroy() {
  EventDispatcher::Instance().RemoveListener<EventKey::ActiveElectric>(this, &Electricity::ActiveElectric);
  // The hum belongs to the level: a live floor that goes with its scene takes its hum along, so the
  // next level does not open to the sound of a current that is not there.
  if (isActive) SoundManager::Instance()->StopElectricLoop();
}

void Electricity::ActiveElectric(const EventKey::ActiveElectric& data) {
  if (engine::BoxCollider* box = boxCollider.Get()) box->SetEnabled(data.isActive);
  GameplayQueries::SetActive(activeElectric, data.isActive);
  isActive = data.isActive;
  if (isActive)
    SoundManager::Instance()->PlayElectricLoop();
  else
    SoundManager::Instance()->StopElectricLoop();
}

void Electricity::OnTriggerEnter(engine::Collider& other) {
  if (!isActive) return;
  engine::SceneObject& o = other.Owner();
  if (o.CompareTag(GameplayTags::kPlayer)) {
    SoundManager::Instance()->PlayElectricShock();
    LossCauses::Note(LossCause::Shocked);
    EventDispatcher::Instance().Dispatch(EventKey::PlayerElectrized{});
  } else if (o.CompareTag(GameplayTags::kPolice)) {
    SoundManager::Instance()->PlayElectricShock();
    if (EnemyBase* officer = o.GetComponentInParent<EnemyBase>())
      officer->Electrized();
    else
      engine::Log::Warning("Electricity '" + Name() + "': '" + o.Name() +
                           "' is tagged Police but has no EnemyBase");
  } else if (o.CompareTag(GameplayTags::kPetRescue) && o.Layer() == GameplayLayers::kDefault) {
    SoundManager::Instance()->PlayElectricShock();
    if (Princes* pet = o.GetComponentInParent<Princes>()) {
      pet->OnElectrix();
    } else {
      // Still a pet by its tag and layer: the level is lost as for any pet, only its own shock
      // pose cannot play.
      engine::Log::Warning("Electricity '" + Name() + "': pet '" + o.Name() +
                           "' has no Princes; the level is lost anyway");
    }
    LossCauses::Note(LossCause::PetShocked);
    EventDispatcher::Instance().Dispatch(EventKey::PetRescueElectrized{});
  }
}
