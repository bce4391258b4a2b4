// Player: steering, facing, disguise, skins, trails and the freed pets of the cat.
#include "game/gameplay/Player.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/RectTransform.h"  // FloatingJoystick.h uses it inline
#include "engine/gui/Text.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameManager.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/gameplay/CannonSpeedLink.h"
#include "game/gameplay/GameplayQueries.h"
#include "game/gameplay/GameplayTags.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

using GameplayQueries::SetActive;

// --- Creation and destruction ---

void Player::Awake() {
  // The GameManager instance must exist before the cat wakes: the joystick and the speed label are
  // both reached through it.
  engine::Ref<GameManager> flow = GameManager::Instance();
  if (engine::SceneObject* stick = flow->floatingJoystick.Get())
    floatingJoystick = stick->GetComponentInChildren<engine::FloatingJoystick>(true);
  if (engine::FloatingJoystick* stick = floatingJoystick.Get()) {
    // The game's hook on the widget: every touch-down on the stick is a tap for the carried cannon.
    tapHook_ = stick->OnTouchDown().AddListener(
        [] { EventDispatcher::Instance().Dispatch(EventKey::TapControl{}); });
  } else {
    engine::Log::Warning("Player '" + Name() + "': the level flow has no joystick; the cat will not move");
  }

  auto& events = EventDispatcher::Instance();
  // Each registration here has its removal in OnDestroy. A listener added to one list must be
  // added to the other, or it stays registered for a destroyed cat.
  events.RegisterListener<EventKey::EndGame>(this, &Player::FinishGame);
  events.RegisterListener<EventKey::EatFood>(this, &Player::EatFood);
  events.RegisterListener<EventKey::PlayerElectrized>(this, &Player::Electrized);
  events.RegisterListener<EventKey::Teleport>(this, &Player::Teleport);
  events.RegisterListener<EventKey::ChangeSpeed>(this, &Player::ChangeSpeed);
  events.RegisterListener<EventKey::EatHidding>(this, &Player::EatHidding);
  events.RegisterListener<EventKey::CollectCannon>(this, &Player::CollectCannon);
  events.RegisterListener<EventKey::PetRescueElectrized>(this, &Player::PetRescueElectrized);
  events.RegisterListener<EventKey::ChangeSkin>(this, &Player::ChangeSkin);
  events.RegisterListener<EventKey::ChangeTrail>(this, &Player::ActiveTrail);

  // Set before ShowSpeedText and the rotateSpeed copy below, so a bonus level also shows 900 and
  // turns at 900.
  if (PlayerData::IsLevelBonus()) speed = 900.0f;
  ActiveTrail();
  ShowSpeedText();
  ChangeSkin();
  // Copied once: a later ChangeSpeed alters how fast the cat runs but not how fast it turns.
  rotateSpeed = speed;
}

void Player::OnDestroy() {
  // tapHook_ is the handle AddListener returned in Awake, so just this cat's hook is taken off.
  // The stick is found through the level flow and may be gone first, hence the test.
  if (engine::FloatingJoystick* stick = floatingJoystick.Get()) stick->OnTouchDown().RemoveListener(tapHook_);
  auto& events = EventDispatcher::Instance();
  events.RemoveListener<EventKey::EndGame>(this, &Player::FinishGame);
  events.RemoveListener<EventKey::EatFood>(this, &Player::EatFood);
  events.RemoveListener<EventKey::PlayerElectrized>(this, &Player::Electrized);
  events.RemoveListener<EventKey::Teleport>(this, &Player::Teleport);
  events.RemoveListener<EventKey::ChangeSpeed>(this, &Player::ChangeSpeed);
  events.RemoveListener<EventKey::EatHidding>(this, &Player::EatHidding);
  events.RemoveListener<EventKey::CollectCannon>(this, &Player::CollectCannon);
  events.RemoveListener<EventKey::PetRescueElectrized>(this, &Player::PetRescueElectrized);
  events.RemoveListener<EventKey::ChangeSkin>(this, &Player::ChangeSkin);
  events.RemoveListener<EventKey::ChangeTrail>(this, &Player::ActiveTrail);
}

// --- Each frame ---

void Player::Update() {
  // After the end the stick is ignored, so the move speed of 0 set by the finish listeners is not
  // overwritten.
  if (isFinish) return;
  // Without a joystick both axes read 0: the cat is held still and the rest of the frame runs as
  // usual.
  const float h = floatingJoystick ? floatingJoystick->Horizontal() : 0.0f;
  const float v = floatingJoystick ? floatingJoystick->Vertical() : 0.0f;
  // World axes: the stick's up is +z whatever way the cat faces.
  const engine::Vec3 direction = engine::Math::kForward * v + engine::Math::kRight * h;
  // With speed 300 and a fixed step of 0.02 s, a fully pushed stick gives 300 × 0.02 = 6 units per
  // second. The fixed step, not the frame time, keeps this independent of the frame rate.
  // direction has no height, so the vertical velocity is set to 0 too.
  if (rb) rb->SetVelocity(direction * speed * GetRuntime().FixedDeltaTime());
  // Read back from the body, not from the stick. A cat without a body therefore counts as standing
  // still, and the tutorial and disguise steps below treat it so.
  const float bodySpeed = BodySpeed();
  SetMoveSpeed(bodySpeed);
  RotationByDirection(direction);

  // hasMove latches on the first frame with any speed, so the tutorial is hidden and HasMove
  // raised once per cat.
  if (!hasMove && bodySpeed > 0.0f) {
    SetActive(GameManager::Instance()->TutMove(), false);
    EventDispatcher::Instance().Dispatch(EventKey::HasMove{});
    hasMove = true;
  }
  // Moving shows the cat and standing still shows the plant; isDog records which is shown, so each
  // switch runs once per change. isDog starts false, so after the pickup a moving frame runs
  // TranslateDog first and the next still frame brings the plant.
  if (canHidding) {
    if (bodySpeed > 0.0f && !isDog)
      TranslateDog();
    else if (bodySpeed == 0.0f && isDog)
      TranslatePlant();
  }
  if (canCannon) {
    if (CannonSpeedLink* cannon = cannonController.Get()) {
      cannon->SpeedCat = bodySpeed;
      // The plant disguise hides the cannon's object and with it the cannon's own frame step; a
      // touch still fires from it, so the count to the next shot goes on here as well.
      if (!cannon->Owner().ActiveInHierarchy()) cannon->CountStill(GetRuntime().DeltaTime());
    }
  }
}

void Player::RotationByDirection(const engine::Vec3& direction) {
  if (isFinish) return;
  // A centred stick gives a zero vector, which has no heading; returning here keeps the last
  // facing.
  if (glm::dot(direction, direction) <= 0.0f) return;
  engine::Transform& t = GetTransform();
  // rotateSpeed × the frame time is the largest turn in radians. At 300 and 0.016 s that is 4.8,
  // more than half a turn, so the cat faces the stick within one frame; at 60 it is 0.96, about 55
  // degrees.
  const engine::Vec3 facing =
      engine::Math::RotateTowards(t.Forward(), direction, rotateSpeed * GetRuntime().DeltaTime(), 0.0f);
  // LookRotation needs a direction with some length to build a rotation from.
  if (glm::dot(facing, facing) <= 0.0f) return;
  t.SetRotation(engine::Math::LookRotation(facing));
}

float Player::BodySpeed() const {
  const engine::Rigidbody* body = rb.Get();
  return body ? glm::length(body->Velocity()) : 0.0f;
}

void Player::SetMoveSpeed(float value) {
  if (engine::Animator* a = animator.Get()) a->SetFloat(AnimParams::kMoveSpeed, value);
}

// --- Disguise and safe areas ---

void Player::TranslateDog() {
  isDog = true;
  // Leaving the disguise inside a safe area keeps the cat hidden there: the safe area still holds.
  SetActive(target, !inSafeArea_);
  SetActive(dogModel, true);
  SetActive(plantModel, false);
  if (canCannon) SetActive(cannonModel, true);
}

void Player::TranslatePlant() {
  isDog = false;
  // No safe-area test is needed here, as the disguise hides the marker everywhere; TranslateDog
  // decides whether it comes back.
  SetActive(target, false);
  SetActive(dogModel, false);
  SetActive(plantModel, true);
  if (canCannon) SetActive(cannonModel, false);
}

void Player::OnTriggerEnter(engine::Collider& other) {
  const engine::SceneObject& o = other.Owner();
  // Entering asks for the name as well as the layer, so another volume on that layer does not hide
  // the marker.
  if (o.Layer() == GameplayLayers::kSafeArea && o.Name() == GameplayNames::kSafeArea) {
    inSafeArea_ = true;
    SetActive(target, false);
  }
}

void Player::OnTriggerExit(engine::Collider& other) {
  // Any layer-31 volume shows the marker again on leaving, named "SafeArea" or not.
  if (other.Owner().Layer() == GameplayLayers::kSafeArea) {
    inSafeArea_ = false;
    SetActive(target, true);
  }
}

// --- Freed pets ---

void Player::AddPetRecue(engine::SceneObject& petObject) {
  engine::Collider* petCollider = petObject.GetComponent<engine::Collider>();
  if (!petCollider) {
    engine::Log::Warning("Player '" + Name() + "': freed pet '" + petObject.Name() +
                         "' has no collider; it will still bump into the cat");
  } else {
    auto& physics = GetRuntime().GetService<engine::PhysicsWorld>();
    for (const auto& own : listColliderPlayer)
      if (engine::Collider* c = own.Get()) physics.IgnoreCollision(*petCollider, *c, true);
    // A new pet is paired with the earlier ones only. A third pet adds the pairs 3-1 and 3-2; 2-1
    // was set when the second joined, so followers that have a collider do not push each other.
    for (const auto& earlier : listPetRecuse)
      if (engine::SceneObject* p = earlier.Get())
        if (engine::Collider* c = p->GetComponent<engine::Collider>())
          physics.IgnoreCollision(*petCollider, *c, true);
  }
  // Added after the loops, so the pet is not paired with itself, and before the event, so the
  // count includes it: the first pet sends 1.
  listPetRecuse.emplace_back(&petObject);
  EventDispatcher::Instance().Dispatch(EventKey::PetRescueCountParam(GetCountRescue()));
}

// --- Listeners ---

void Player::FinishGame(const EventKey::EndGame& data) {
  isFinish = true;
  SetMoveSpeed(0.0f);
  // There is no isFinish test above, so a lost EndGame still plays the loss reaction after
  // Electrized or PetRescueElectrized has stopped the cat.
  if (!data.isWin) {
    SoundManager::Instance()->PlayCatBad();
    if (engine::Animator* a = animator.Get()) a->SetBool(AnimParams::kIsCatch, true);
  }
}

void Player::EatFood() {
  // Growth happens once: without this test a second meal would take a scale of 1.2 to 1.44.
  // SetIsSuperCat(true) called earlier blocks it as well.
  if (isSuperCat) return;
  isSuperCat = true;
  engine::Transform& t = GetTransform();
  t.SetLocalScale(t.LocalScale() * 1.2f);
}

void Player::Electrized() {
  // A shock after the end is ignored, so a cat that has already finished keeps its pose.
  if (isFinish) return;
  isFinish = true;
  SetMoveSpeed(0.0f);
  if (engine::Animator* a = animator.Get()) a->SetBool(AnimParams::kElectrized, true);
}

void Player::Teleport(const EventKey::Teleport& data) {
  SetMoveSpeed(0.0f);
  if (engine::Animator* a = animator.Get()) a->SetTrigger(AnimParams::kTeleport);
  engine::Transform* exit = data.tele_Exit.Get();
  if (!exit) {
    engine::Log::Warning("Player '" + Name() + "': a teleport without an exit; the cat stays where it is");
    return;
  }
  GetTransform().SetPosition(exit->Position());
}

void Player::ChangeSpeed(const EventKey::ChangeSpeed& data) {
  speed = data.speed;
  ShowSpeedText();
}

void Player::EatHidding() { canHidding = true; }

void Player::CollectCannon() {
  SetActive(cannonModel, true);
  canCannon = true;
  // Divides the current value, so the slowdown compounds: 300 becomes 60 on the first event and
  // would become 12 on a second.
  rotateSpeed = rotateSpeed / 5.0f;
}

void Player::PetRescueElectrized() {
  // A pet's shock stops the cat without giving it the electrized pose, which only Electrized sets.
  isFinish = true;
  SetMoveSpeed(0.0f);
}

void Player::ChangeSkin() {
  const int id = PlayerData::GetCurrentSkin();
  // Checked before anything is hidden, so a bad id cannot leave the cat without a model.
  if (id < 0 || id >= static_cast<int>(pet.size()) || !pet[id]) {
    engine::Log::Warning("Player '" + Name() + "': no cat model for skin " + std::to_string(id) +
                         "; keeping the model shown");
    return;
  }
  // The old model must be hidden before dogModel is pointed elsewhere. When the same skin is
  // chosen again, this hides it and the last line shows it again.
  SetActive(dogModel, false);
  idpet = id;
  dogModel = pet[id];
  // The animator has to change with the model, because SetMoveSpeed and the finish listeners write
  // through this Ref and would otherwise drive the hidden one.
  animator = dogModel->GetComponentInChildren<engine::Animator>(true);
  if (!animator)
    engine::Log::Warning("Player '" + Name() + "': cat model '" + dogModel->Name() + "' has no animator");
  dogModel->SetActive(true);
}

void Player::ActiveTrail() {
  for (const auto& trail : trails) SetActive(trail, false);
  const int id = PlayerData::GetCurrentTrail();
  // A negative id means no trail and is silent; an id past the end, or an empty slot, warns. In
  // both cases the trails are already off.
  if (id < 0) return;
  if (id >= static_cast<int>(trails.size()) || !trails[id]) {
    engine::Log::Warning("Player '" + Name() + "': no trail for trail " + std::to_string(id));
    return;
  }
  trails[id]->SetActive(true);
}

void Player::ShowSpeedText() const {
  engine::SceneObject* label = GameManager::Instance()->SpeedTxt().Get();
  if (!label) return;  // the developer panel's label is not in every build
  if (engine::Text* text = label->GetComponentInChildren<engine::Text>(true))
    text->SetText(engine::Math::FormatFloat(speed));
}
