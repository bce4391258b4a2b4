// Door: the push that swings the leaf open, the swing itself and the creak.
#include "game/gameplay/Door.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/flow/SoundManager.h"
#include "game/gameplay/GameplayQueries.h"
#include "game/gameplay/GameplayTags.h"

bool Door::Opens(const engine::Collider& other) {
  const engine::SceneObject& o = GameplayQueries::BodyObject(other);
  return o.CompareTag(GameplayTags::kPlayer) || o.CompareTag(GameplayTags::kPolice) ||
         o.CompareTag(GameplayTags::kPetRescue);
}

void Door::OnTriggerEnter(engine::Collider& other) {
  const engine::SceneObject& o = other.Owner();
  if (o.CompareTag(GameplayTags::kPlayer) || o.CompareTag(GameplayTags::kPolice))
    SoundManager::Instance()->PlayDoorSound();
  if (!Opens(other)) return;
  inside.emplace_back(&other);
  if (targetAngle != 0.0f) return;
  // Away from whoever pushes: one coming from the door's front (+z) swings the leaf to the back.
  const engine::Vec3 local = GetTransform().InverseTransformPoint(other.Owner().GetTransform().Position());
  targetAngle = local.z >= 0.0f ? openAngle : -openAngle;
}

void Door::OnTriggerExit(engine::Collider& other) {
  auto it = std::find(inside.begin(), inside.end(), engine::Ref<engine::Collider>(&other));
  if (it != inside.end()) inside.erase(it);
}

void Door::DropGone() {
  // A collider switched off or destroyed in the doorway reports no exit.
  inside.erase(std::remove_if(inside.begin(), inside.end(),
                              [](const engine::Ref<engine::Collider>& c) {
                                return !c || !c->Enabled() || !c->Owner().ActiveInHierarchy();
                              }),
               inside.end());
}

void Door::FixedUpdate() {
  const float dt = GetRuntime().DeltaTime();
  DropGone();
  if (inside.empty() && targetAngle != 0.0f) {
    emptyFor += dt;
    if (emptyFor >= closeDelay) targetAngle = 0.0f;
  } else {
    emptyFor = 0.0f;
  }
  if (angle == targetAngle) return;
  const float step = swingSpeed * dt;
  const float delta = targetAngle - angle;
  angle = std::abs(delta) <= step ? targetAngle : angle + std::copysign(step, delta);
  if (engine::Transform* h = hinge.Get()) h->SetLocalEulerAngles({0.0f, angle, 0.0f});
}
