// PetAreaPatrol: the pet's walk between spots.
#include "game/islands/PetAreaPatrol.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"

// Moves a pet in a loop of walking and waiting, steered by randomSpot, waitTime and isRandomAnim.
// The first enabling draws a goal and fills the wait. Each frame then steps toward the goal or,
// once within reach, counts the wait down, with RandomIdle run once per stop. When the wait is
// used up, a new spot is drawn and the walking animation returns.
void PetAreaPatrol::OnEnable() {
  if (started_) return;
  started_ = true;
  waitTime = startWaitTime;
  randomSpot = GetRuntime().Rng().Range(0, static_cast<int>(moveSpots.size()));
  if (engine::Animator* a = anim.Get()) a->SetFloat("MoveSpeed", speedMove);
  if (moveSpots.empty())
    engine::Log::Warning("PetAreaPatrol: '" + Owner().Name() + "' has no spots; it stands");
}

void PetAreaPatrol::Update() {
  if (moveSpots.empty()) return;
  engine::Transform* goal = moveSpots.at(static_cast<size_t>(randomSpot)).Get();
  if (!goal) return;
  engine::Transform& self = GetTransform();
  const float dt = GetRuntime().DeltaTime();
  const engine::Vec3 target = goal->Position();
  self.SetPosition(engine::Math::MoveTowards(self.Position(), target, speedMove * dt));

  if (glm::distance(self.Position(), target) < kArriveDistance) {
    if (waitTime <= 0.0f) {
      // The same spot can be drawn again: the pet is then still within reach, so the next frame
      // begins another full wait with a fresh idle.
      randomSpot = GetRuntime().Rng().Range(0, static_cast<int>(moveSpots.size()));
      isRandomAnim = false;
      waitTime = startWaitTime;
      if (engine::Animator* a = anim.Get()) {
        a->SetBool("Electrized", false);
        a->SetFloat("MoveSpeed", speedMove);
      }
    } else {
      waitTime -= dt;
      if (!isRandomAnim) RandomIdle();
    }
    return;
  }
  // Reached only at kArriveDistance or more from the goal, so normalize is not given a zero
  // vector.
  const engine::Vec3 direction = glm::normalize(target - self.Position());
  self.SetRotation(
      engine::Math::Slerp(self.Rotation(), engine::Math::LookRotation(direction), dt * kTurnRate));
}

void PetAreaPatrol::RandomIdle() {
  const int draw = GetRuntime().Rng().Range(0, 4);
  if (engine::Animator* a = anim.Get()) {
    a->SetFloat("MoveSpeed", 0.0f);
    if (draw == 0) a->SetBool("Electrized", true);
  }
  isRandomAnim = true;
}
