// Princes: freeing, following, teleports and the end of the level for a rescued pet.
#include "game/gameplay/Princes.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/gameplay/GameplayQueries.h"
#include "game/gameplay/GameplayTags.h"
#include "game/gameplay/Player.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

using GameplayQueries::SetActive;

// Takes a pet from waiting, through following, to the end of the level. SetupPet picks the model
// and the animator that later pose changes write to. A touch by the cat sets isFollow and stores
// the cat's transform; FixedUpdate then walks towards it and Teleport brings the pet along. A
// shock or the end of the level clears isFollow, and a loss also sets isDead, which blocks both
// freeing and walking. The listeners added in Awake are removed in OnDestroy.
void Princes::Awake() {
  auto& events = EventDispatcher::Instance();
  events.RegisterListener<EventKey::Teleport>(this, &Princes::Teleport);
  events.RegisterListener<EventKey::EndGame>(this, &Princes::FinishGame);
}

void Princes::OnDestroy() {
  auto& events = EventDispatcher::Instance();
  events.RemoveListener<EventKey::Teleport>(this, &Princes::Teleport);
  events.RemoveListener<EventKey::EndGame>(this, &Princes::FinishGame);
}

void Princes::SetupPet(int id) {
  // Stored before the check, so idpet holds the requested id even when no model is shown for it.
  idpet = id;
  if (id < 0 || id >= static_cast<int>(listpet.size()) || !listpet[id]) {
    engine::Log::Warning("Princes '" + Name() + "': no model for pet " + std::to_string(id));
    return;
  }
  dogModel = listpet[id];
  anim2 = dogModel->GetComponentInChildren<engine::Animator>(true);
  dogModel->SetActive(true);
}

void Princes::OnElectrix() {
  SetMoveSpeed(0.0f);
  if (engine::Animator* a = anim2.Get()) a->SetBool(AnimParams::kElectrized, true);
  isFollow = false;
}

void Princes::OnCollisionEnter(engine::Collider& other) {
  // The cat has several colliders that can touch the pet; testing isFollow keeps later touches
  // from adding a follower to the list twice.
  if (isDead || isFollow) return;
  if (!GameplayQueries::BodyObject(other).CompareTag(GameplayTags::kPlayer)) return;

  // The cat's child colliders find the cat above them; its root collider carries it.
  const std::string& name = other.Owner().Name();
  Player* player = nullptr;
  if (name == GameplayNames::kCatCoinCollect || name == GameplayNames::kCatTarget)
    player = other.Owner().GetComponentInParent<Player>();
  else if (name == GameplayNames::kCatRoot)
    player = other.Owner().GetComponent<Player>();
  else
    return;
  if (!player) {
    engine::Log::Warning("Princes '" + Name() + "': '" + name + "' touched the pet but carries no Player");
    return;
  }

  SoundManager::Instance()->PlayPet();
  SetActive(cailong, false);
  SetActive(texthelp, false);
  player->Rescue = true;
  player->AddPetRecue(Owner());
  target = &player->GetTransform();
  isFollow = true;
  SetMoveSpeed(0.0f);
}

void Princes::FixedUpdate() {
  if (!isFollow || isDead) return;
  engine::Transform* cat = target.Get();
  if (!cat) {
    // A pet set to follow in the scene before any cat freed it has no one to walk after: it waits
    // (and police still see it as a follower).
    if (!warnedNoTarget_)
      engine::Log::Warning("Princes '" + Name() + "': follows but has no cat to walk after; it waits");
    warnedNoTarget_ = true;
    SetMoveSpeed(0.0f);
    return;
  }
  engine::Transform& self = GetTransform();
  const engine::Vec3 from = self.Position();
  const engine::Vec3 to = cat->Position();
  // Each axis is tested alone and height is ignored, so the resting zone is a square: offsets of
  // 0.4 and 0.4 stop the pet although it is about 0.57 away, while 0.6 and 0 keep it walking.
  if (std::abs(from.x - to.x) > 0.5f || std::abs(from.z - to.z) > 0.5f) {
    // Yaw only: the pet stays upright whatever the height difference.
    const float yaw = engine::Math::ToEuler(engine::Math::LookRotation(to - from)).y;
    self.SetRotation(engine::Math::Euler(0.0f, yaw, 0.0f));
    // Both points are flattened to y = 0, so the whole step goes into ground distance and the pet
    // is placed at height 0. With a speed of 5 and a 0.02 s step it moves 0.1 units, and
    // MoveTowards does not overshoot the cat.
    const engine::Vec3 next =
        engine::Math::MoveTowards(engine::Vec3(from.x, 0.0f, from.z), engine::Vec3(to.x, 0.0f, to.z),
                                  speed * GetRuntime().FixedDeltaTime());
    self.SetPosition(next);
    SetMoveSpeed(1.0f);
  } else {
    SetMoveSpeed(0.0f);
  }
}

void Princes::Teleport(const EventKey::Teleport& data) {
  // A pet still waiting to be freed does not travel with the cat.
  if (!isFollow) return;
  SetMoveSpeed(0.0f);
  if (engine::Animator* a = anim2.Get()) a->SetTrigger(AnimParams::kTeleport);
  engine::Transform* exit = data.tele_Exit.Get();
  if (!exit) {
    engine::Log::Warning("Princes '" + Name() + "': a teleport without an exit; the pet stays where it is");
    return;
  }
  GetTransform().SetPosition(exit->Position());
}

void Princes::FinishGame(const EventKey::EndGame& data) {
  // Unlike Teleport, this has no isFollow test: pets not yet freed are also turned to the default
  // heading and, on a loss, marked dead.
  isFollow = false;
  GetTransform().SetRotation(engine::Quat(1, 0, 0, 0));
  SetMoveSpeed(0.0f);
  if (!data.isWin) {
    isDead = true;
    if (engine::Animator* a = anim2.Get()) a->SetBool(AnimParams::kIsCatch, true);
  }
}

void Princes::OnTriggerExit(engine::Collider& other) {
  if (other.Owner().Layer() == GameplayLayers::kSafeArea) SetActive(targetCheckPrinces, true);
}

void Princes::SetMoveSpeed(float value) {
  if (engine::Animator* a = anim2.Get()) a->SetFloat(AnimParams::kMoveSpeed, value);
}
