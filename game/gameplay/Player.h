// Player: the cat the player steers: joystick to velocity, facing, skins and trails, the plant
// disguise, the carried cannon, and the list of freed pets that follow it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/framework/EventKey.h"

namespace engine {
class Animator;
class Collider;
class FloatingJoystick;
class Rigidbody;
class SceneObject;
}  // namespace engine
class CannonSpeedLink;

// One per level scene, on the cat's root object (tagged "Player", root collider named "Pet").
// Police cones see the cat through `target`, a marker object the cat switches off while it hides.
class Player : public engine::Component {
 public:
  // --- Operations of the pets and the finish ---
  // A pet was freed: it stops colliding with the cat and the earlier pets, and joins the followers.
  void AddPetRecue(engine::SceneObject& pet);
  int GetCountRescue() const { return static_cast<int>(listPetRecuse.size()); }
  const std::vector<engine::Ref<engine::SceneObject>>& GetPetRescue() const { return listPetRecuse; }
  bool IsSuperCat() const { return isSuperCat; }
  void SetIsSuperCat(bool value) { isSuperCat = value; }
  bool CanHidding() const { return canHidding; }
  void SetCanHidding(bool value) { canHidding = value; }

  // --- State, read by tests and tools ---
  bool IsFinish() const { return isFinish; }
  bool CanCannon() const { return canCannon; }
  bool IsDog() const { return isDog; }
  bool HasMove() const { return hasMove; }
  float RotateSpeed() const { return rotateSpeed; }
  int IdPet() const { return idpet; }
  const engine::Ref<engine::SceneObject>& Target() const { return target; }
  const engine::Ref<engine::SceneObject>& DogModel() const { return dogModel; }
  const engine::Ref<engine::SceneObject>& PlantModel() const { return plantModel; }
  const engine::Ref<engine::SceneObject>& CannonModel() const { return cannonModel; }
  const engine::Ref<engine::Animator>& CurrentAnimator() const { return animator; }
  const std::vector<engine::Ref<engine::SceneObject>>& Trails() const { return trails; }

  // --- Hooks ---
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // --- Listeners ---
  void FinishGame(const Vantrel::EventKey::EndGame& data);
  void EatFood();
  void Electrized();
  void Teleport(const Vantrel::EventKey::Teleport& data);
  void ChangeSpeed(const Vantrel::EventKey::ChangeSpeed& data);
  void EatHidding();
  void CollectCannon();
  void PetRescueElectrized();
  void ChangeSkin();
  void ActiveTrail();

  // Set by a pet the cat frees; read by the finish.
  bool Rescue = false;
  // Movement factor: the velocity is speed × the fixed step length, in units per second.
  float speed = 300.0f;
  engine::Ref<engine::Rigidbody> rb;

 private:
  friend void RegisterGameplayComponents();

  // Turns the facing toward `direction` by at most rotateSpeed × the frame time (radians).
  void RotationByDirection(const engine::Vec3& direction);
  void TranslateDog();
  void TranslatePlant();
  void ShowSpeedText() const;
  void SetMoveSpeed(float value);
  float BodySpeed() const;

  bool isFinish = false;
  engine::Ref<engine::FloatingJoystick> floatingJoystick;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::SceneObject> dogModel;
  engine::Ref<engine::SceneObject> plantModel;
  engine::Ref<engine::SceneObject> cannonModel;
  engine::Ref<CannonSpeedLink> cannonController;
  std::vector<engine::Ref<engine::SceneObject>> trails;
  std::vector<engine::Ref<engine::SceneObject>> pet;
  std::vector<engine::Ref<engine::SceneObject>> listPetRecuse;
  std::vector<engine::Ref<engine::Collider>> listColliderPlayer;
  float rotateSpeed = 0.0f;
  int idpet = 0;
  bool isSuperCat = false;
  bool canHidding = false;
  bool canCannon = false;
  bool isDog = false;
  // Inside a "SafeArea" volume (entered and not yet left): the disguise ending there keeps the
  // sight marker hidden.
  bool inSafeArea_ = false;
  bool hasMove = false;
  int tapHook_ = 0;
};
