// DogTarget: following the runner after the hand-over.
#include "game/connect/DogTarget.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"

// Switches between waiting and following: OnRescue sets the target and the flag, each fixed step
// then closes in on the target, and ResetAt clears both for the next board. Until OnRescue is
// called, FixedUpdate leaves the dog alone.
void DogTarget::OnRescue(engine::Transform& target_) {
  target = target_;
  isFollow = true;
}

void DogTarget::FixedUpdate() {
  if (!isFollow) return;
  engine::Transform* to = target.Get();
  if (!to) return;
  engine::Transform& self = GetTransform();
  const engine::Vec3 here = self.Position();
  const engine::Vec3 there = to->Position();
  // Tested per axis, not by distance: gaps of 0.4 on both x and z still count as close.
  if (std::abs(here.x - there.x) > kStandGap || std::abs(here.z - there.z) > kStandGap) {
    const engine::Vec3 flatHere(here.x, 0.0f, here.z);
    const engine::Vec3 flatThere(there.x, 0.0f, there.z);
    // Yaw is measured from +z towards +x, so a runner straight along +x gives 90 degrees.
    const float yaw = glm::degrees(std::atan2(flatThere.x - flatHere.x, flatThere.z - flatHere.z));
    self.SetRotation(engine::Math::Euler(0.0f, yaw, 0.0f));
    self.SetPosition(engine::Math::MoveTowards(flatHere, flatThere, speed * GetRuntime().FixedDeltaTime()));
    if (engine::Animator* a = anim.Get()) a->SetFloat("MoveSpeed", 1.0f);
  } else {
    if (engine::Animator* a = anim.Get()) a->SetFloat("MoveSpeed", 0.0f);
  }
}

void DogTarget::ResetAt(const engine::Vec3& position, const engine::Vec3& facing) {
  target.Reset();
  isFollow = false;
  engine::Transform& self = GetTransform();
  self.SetPosition(position);
  // A facing with no ground length has no yaw, so the old rotation stays.
  if (glm::length(engine::Vec3(facing.x, 0.0f, facing.z)) > 1e-4f)
    self.SetRotation(engine::Math::Euler(0.0f, glm::degrees(std::atan2(facing.x, facing.z)), 0.0f));
  if (engine::Animator* a = anim.Get()) a->SetFloat("MoveSpeed", 0.0f);
}
