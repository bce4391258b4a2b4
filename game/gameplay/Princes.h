// Princes: a caged pet of a rescue level: freed by the cat's touch, then follows it on the ground.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/flow/RescuePet.h"
#include "game/framework/EventKey.h"

namespace engine {
class Animator;
class Collider;
class SceneObject;
class Transform;
}  // namespace engine

// Tagged "PetRescue" with a solid collider, so the cat's touch is a collision. The police see a
// following pet through `targetCheckPrinces`, a marker child on the sight-target layer.
class Princes : public RescuePet {
 public:
  // Shows the look with this id; the level's data calls it at start.
  void SetupPet(int id) override;
  // A live electric floor touched the pet: it stops for good.
  void OnElectrix();

  bool IsFollow() const { return isFollow; }
  bool IsDead() const { return isDead; }
  const engine::Ref<engine::Transform>& FollowTarget() const { return target; }
  const engine::Ref<engine::Animator>& Anim() const { return anim2; }
  const engine::Ref<engine::SceneObject>& DogModel() const { return dogModel; }
  const engine::Ref<engine::SceneObject>& Cage() const { return cailong; }
  const engine::Ref<engine::SceneObject>& HelpSign() const { return texthelp; }
  const engine::Ref<engine::SceneObject>& Marker() const { return targetCheckPrinces; }

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnCollisionEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void Teleport(const Vantrel::EventKey::Teleport& data);
  void FinishGame(const Vantrel::EventKey::EndGame& data);

  // Look (skin) id shown; the finish tells by it whether the pet is a new one for the player.
  int idpet = 0;
  // Follow speed in units per second.
  float speed = 4.0f;
  // The pet follows the cat; a scene may preset it.
  bool isFollow = false;

 private:
  friend void RegisterGameplayComponents();
  void SetMoveSpeed(float value);

  engine::Ref<engine::Animator> anim2;
  engine::Ref<engine::SceneObject> dogModel;
  engine::Ref<engine::SceneObject> cailong;
  engine::Ref<engine::SceneObject> texthelp;
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::SceneObject> targetCheckPrinces;
  std::vector<engine::Ref<engine::SceneObject>> listpet;
  bool isDead = false;
  bool warnedNoTarget_ = false;
};
