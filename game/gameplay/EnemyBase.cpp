// EnemyBase: patrol, catch, stun and the end of the level for a police officer.
#include "game/gameplay/EnemyBase.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/GameplayTags.h"
#include "game/gameplay/LossCause.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

namespace {
// Two distances with different uses: this one is compared with the path left to walk and decides
// arrival, kAtPointDistance is a straight line and decides whether a new destination is worth
// setting.
constexpr float kArriveDistance = 0.3f;
constexpr float kAtPointDistance = 0.2f;
constexpr float kChaseStepSeconds = 0.5f;
}  // namespace

// --- Creation and destruction ---

void EnemyBase::Awake() {
  engine::Transform& self = GetTransform();
  if (self.ChildCount() > 0) fieldOfView = self.GetChild(0).Owner().GetComponent<FieldOfView>();
  if (!fieldOfView) engine::Log::Warning("EnemyBase '" + Name() + "': its first child has no FieldOfView");
  agent = GetComponent<engine::NavMeshAgent>();
  if (engine::NavMeshAgent* a = agent.Get()) {
    // The agent's configured speed has to be read before speedMove replaces it; SpeedUpAgent and
    // SlowDownAgent use it as the threshold between walking and running.
    fastSpeed = a->Speed();
    a->SetSpeed(speedMove);
  } else {
    engine::Log::Warning("EnemyBase '" + Name() + "': no NavMeshAgent; the officer stands still");
  }
  EventDispatcher::Instance().RegisterListener<EventKey::EndGame>(this, &EnemyBase::FinishLevel);
}

void EnemyBase::OnDestroy() {
  // Must mirror the registration in Awake, since the dispatcher was handed this object's pointer.
  EventDispatcher::Instance().RemoveListener<EventKey::EndGame>(this, &EnemyBase::FinishLevel);
}

// --- Each frame ---

void EnemyBase::Update() {
  // One flag covers the catch, the stun and the end of the level; whichever sets it first ends
  // patrol for good, as nothing here clears it.
  if (isDeathPlayer) return;
  engine::Transform& self = GetTransform();
  // A route needs two points; with none or one the officer counts as having no route and takes the
  // turning branch below.
  if (points.size() >= 2) {
    engine::Transform* point = points.at(destPoint).Get();
    if (!point) {
      if (!warnedPoint_)
        engine::Log::Warning("EnemyBase '" + Name() + "': way point " + std::to_string(destPoint) +
                             " is missing; the officer waits");
      warnedPoint_ = true;
      return;
    }
    const engine::Vec3 pos = self.Position();
    const engine::Vec3 target = point->Position();
    // Per axis, not a distance: near the point on either axis the model settles back in place.
    if (std::abs(pos.x - target.x) < 1.0f || std::abs(pos.z - target.z) < 1.0f) {
      if (engine::Transform* model = ModelChild()) {
        model->SetLocalPosition(engine::Vec3(0.0f));
        model->SetLocalRotation(engine::Quat(1, 0, 0, 0));
      }
    }
    engine::NavMeshAgent* a = agent.Get();
    if (engine::Animator* an = anim.Get())
      an->SetFloat(AnimParams::kMoveSpeed, a ? glm::length(a->Velocity()) : 0.0f);
    // A path still being computed has no usable remaining distance, so it must not count as
    // arrival. Without an agent the officer is always "arrived" and just turns from point to
    // point.
    const bool arrived = !a || (!a->PathPending() && a->RemainingDistance() < kArriveDistance);
    if (arrived) {
      // The wait is set on departure and runs down only after arrival. It starts at 0, so the
      // first arrival check that passes sends the officer off at once; with startWaitTime 1 it
      // then stands about a second at each stop.
      if (waitTime <= 0.0f) {
        GotoNextPoint();
        waitTime = startWaitTime;
      } else {
        UpdateRotation();
        waitTime -= GetRuntime().DeltaTime();
      }
    }
  } else if (!staticRotate) {
    // Per frame, not per second: an officer without a route sweeps its cone at the frame rate.
    self.Rotate(engine::Vec3(0.0f, timeRotate, 0.0f));
  }
}

// Sends the agent to points[destPoint], then advances the index, so while walking destPoint
// already names the stop after the current one. With three points it runs 0, 1, 2, 0. An officer
// already within 0.2 of the point keeps its old destination, but the index still moves on.
void EnemyBase::GotoNextPoint() {
  if (points.empty()) return;
  engine::Transform* point = points.at(destPoint).Get();
  if (point && glm::distance(GetTransform().Position(), point->Position()) > kAtPointDistance) {
    if (engine::NavMeshAgent* a = agent.Get()) a->SetDestination(point->Position());
  }
  destPoint = (destPoint + 1) % static_cast<int>(points.size());
}

// Eases towards the rotation of the point it will leave for next. Each frame covers a share of the
// angle left: at 60 frames per second and timeRotate 0.5 that is about 0.8%, so a one-second wait
// closes roughly 39% of the turn.
void EnemyBase::UpdateRotation() {
  engine::Transform* point = points.at(destPoint).Get();
  if (!point) return;
  engine::Transform& self = GetTransform();
  self.SetRotation(
      engine::Math::Slerp(self.Rotation(), point->Rotation(), GetRuntime().DeltaTime() * timeRotate));
}

engine::Transform* EnemyBase::ModelChild() const {
  if (engine::Animator* a = anim.Get()) return &a->GetTransform();
  return nullptr;
}

// --- Catch, stun and the end of the level ---

void EnemyBase::AttackPlayer() {
  if (isDeathPlayer) return;
  // Set before the dispatch below, so a second sighting cannot end the level again.
  isDeathPlayer = true;
  if (engine::NavMeshAgent* a = agent.Get()) a->SetIsStopped(true);
  if (engine::Animator* an = anim.Get()) {
    an->SetFloat(AnimParams::kMoveSpeed, 0.0f);
    an->SetBool(AnimParams::kIsCatch, true);
  }
  // Noted ahead of EndGame so the cause is already in place when listeners react to the loss.
  LossCauses::Note(LossCause::Caught);
  EventDispatcher::Instance().Dispatch(EventKey::EndGame(false, false));
}

// Unlike a catch this sends no event, so the level goes on without this officer. One that has
// already caught the cat cannot be stunned.
void EnemyBase::Electrized() {
  if (isDeathPlayer) return;
  isDeathPlayer = true;
  if (engine::NavMeshAgent* a = agent.Get()) a->SetIsStopped(true);
  if (engine::Animator* an = anim.Get()) {
    an->SetFloat(AnimParams::kMoveSpeed, 0.0f);
    an->SetBool(AnimParams::kIsElectrized, true);
  }
  if (FieldOfView* cone = fieldOfView.Get()) cone->Owner().SetActive(false);
  // Kinematic with its sphere off, the stunned body is no longer pushed about by forces or
  // contacts.
  if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
    body->isKinematic = true;
    body->freezeRotation = true;
  }
  if (engine::SphereCollider* sphere = GetComponent<engine::SphereCollider>()) sphere->SetEnabled(false);
  // The model drops to the floor once the shock has played, on real time like other short effects.
  engine::Ref<EnemyBase> self(this);
  // The callback runs 1.2 seconds later, when the officer may be gone with its scene, so it holds
  // a Ref and checks it instead of using a raw pointer.
  engine::Tweens::DelayedCall(1.2f, [self] {
    if (!self) return;
    engine::Log::Info("giat");
    if (engine::Transform* model = self->ModelChild()) {
      engine::Vec3 p = model->LocalPosition();
      model->SetLocalPosition(engine::Vec3(p.x, 0.0f, p.z));
    }
  }).SetTarget(this);
}

// Runs on every EndGame, won or lost, including the one this officer's own catch sends. It has no
// guard because repeating these steps changes nothing.
void EnemyBase::FinishLevel() {
  if (engine::NavMeshAgent* a = agent.Get()) a->SetIsStopped(true);
  // Update stops feeding the walk cycle from here on, so it is brought to rest now: otherwise the
  // officer would keep its last speed and walk on the spot behind the result screen.
  if (engine::Animator* an = anim.Get()) an->SetFloat(AnimParams::kMoveSpeed, 0.0f);
  isDeathPlayer = true;
}

// --- Chase helpers ---

void EnemyBase::SpeedUpAgent() {
  engine::NavMeshAgent* a = agent.Get();
  // The guard stops the boost from stacking: with fastSpeed 4 a walk of 2 becomes 5, and a second
  // call finds 5 >= 4 and leaves it. SlowDownAgent then divides 5 back to 2.
  if (!a || a->Speed() >= fastSpeed) return;
  a->SetSpeed(a->Speed() * 2.5f);
  a->SetAngularSpeed(a->AngularSpeed() * 2.0f);
  a->SetAcceleration(a->Acceleration() * 3.0f);
}

void EnemyBase::SlowDownAgent() {
  engine::NavMeshAgent* a = agent.Get();
  if (!a || a->Speed() < fastSpeed) return;
  a->SetSpeed(a->Speed() / 2.5f);
  a->SetAngularSpeed(a->AngularSpeed() * 0.5f);
  a->SetAcceleration(a->Acceleration() / 3.0f);
}

void EnemyBase::StartChasingPlayer() {
  if (!fasterPatrol) {
    fasterPatrol = true;
    SpeedUpAgent();
  }
  if (engine::NavMeshAgent* a = agent.Get()) a->SetIsStopped(false);
  StartRoutine(ChasePlayer());
}

engine::Routine EnemyBase::ChasePlayer() {
  int steps = 0;
  while (true) {
    // The limit is drawn again on each pass, so short chases are likelier: after 4 steps one of
    // the four values ends it, after 5 two, after 6 three, and after 7 all do. At half a second a
    // step, a chase lasts about 2 to 3.5 seconds.
    const int limit = GetRuntime().Rng().Range(4, 8);  // 4 to 7 steps
    if (steps >= limit) break;
    engine::NavMeshAgent* a = agent.Get();
    engine::Transform* chased = player.Get();
    // The position is read afresh each step, so between steps the officer heads for where its
    // target was up to half a second ago.
    if (a && chased) a->SetDestination(chased->Position());
    ++steps;
    co_await engine::WaitForSeconds(kChaseStepSeconds);
  }
  MoveToRandomPosition();
}

void EnemyBase::MoveToPosition(const engine::Vec3& position) {
  if (!fasterPatrol) SpeedUpAgent();
  if (engine::NavMeshAgent* a = agent.Get()) a->SetDestination(position);
}

void EnemyBase::MoveToRandomPosition() {
  engine::Random& rng = GetRuntime().Rng();
  const float x = rng.Range(mapWidthMin, mapWidthMax);
  const float z = rng.Range(mapHeightMin, mapHeightMax);
  if (engine::NavMeshAgent* a = agent.Get()) a->SetDestination(engine::Vec3(x, 0.0f, z));
}

void EnemyBase::ResetEnemy() {
  fasterPatrol = false;
  // Ends a running ChasePlayer first; its next step would otherwise replace the random destination
  // chosen below.
  StopAllRoutines();
  SlowDownAgent();
  MoveToRandomPosition();
}
