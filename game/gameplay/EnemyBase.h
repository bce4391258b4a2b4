// EnemyBase: a police officer: patrols its way points on the navigation mesh, catches the cat its
// view cone sees, is stunned by electricity or shots, and stops when the level ends.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Transform;
}  // namespace engine
class FieldOfView;

// On the officer's root (tagged "Police", with an agent, a body and a sphere collider). The view
// cone is the root's first child; the animated model is the object carrying `anim`.
class EnemyBase : public engine::Component {
 public:
  // The catch: ends the level as lost, once.
  void AttackPlayer();
  // Stunned for the rest of the level (live electric floors, cannon shots).
  void Electrized();
  // The level ended: the officer stops and can no longer catch.
  void FinishLevel();

  // Chase helpers no level uses; kept for designers who want a hunting officer.
  void StartChasingPlayer();
  void MoveToPosition(const engine::Vec3& position);
  void MoveToRandomPosition();
  void ResetEnemy();
  void SlowDownAgent();

  bool IsDeathPlayer() const { return isDeathPlayer; }
  int DestPoint() const { return destPoint; }
  float WaitTime() const { return waitTime; }
  bool FasterPatrol() const { return fasterPatrol; }
  float FastSpeed() const { return fastSpeed; }
  const engine::Ref<engine::NavMeshAgent>& Agent() const { return agent; }
  const engine::Ref<FieldOfView>& Cone() const { return fieldOfView; }
  const engine::Ref<engine::Animator>& Anim() const { return anim; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  float speedMove = 2.0f;
  std::vector<engine::Ref<engine::Transform>> points;
  float startWaitTime = 1.0f;

 private:
  friend void RegisterGameplayComponents();
  void GotoNextPoint();
  void UpdateRotation();
  void SpeedUpAgent();
  engine::Routine ChasePlayer();
  engine::Transform* ModelChild() const;

  int destPoint = 0;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<FieldOfView> fieldOfView;
  engine::Ref<engine::Animator> anim;
  float timeRotate = 0.5f;
  bool isDeathPlayer = false;
  float waitTime = 0.0f;
  bool staticRotate = false;
  engine::Ref<engine::Transform> player;
  float fastSpeed = 0.0f;
  bool fasterPatrol = false;
  float mapWidthMin = -10.0f;
  float mapWidthMax = 10.0f;
  float mapHeightMin = -10.0f;
  float mapHeightMax = 10.0f;
  bool warnedPoint_ = false;
};
