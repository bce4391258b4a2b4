// FollowCamera: the follow and the fixed three-quarter view.
#include "game/gameplay/FollowCamera.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/gameplay/GameplayTags.h"

void FollowCamera::Awake() {
  if (engine::Camera* camera = GetComponent<engine::Camera>()) camera->SetFieldOfView(fieldOfView);
  GetTransform().SetRotation(engine::Math::Euler(pitch, 0.0f, 0.0f));
}

bool FollowCamera::FindTarget() {
  if (target) return true;
  if (engine::SceneObject* cat = GetRuntime().FindWithTag(GameplayTags::kPlayer))
    target = &cat->GetTransform();
  return static_cast<bool>(target);
}

engine::Vec3 FollowCamera::RestPosition(const engine::Vec3& followed) const {
  const engine::Quat view = engine::Math::Euler(pitch, 0.0f, 0.0f);
  return followed + lookOffset - view * engine::Math::kForward * distance;
}

void FollowCamera::SnapToTarget() {
  if (!FindTarget()) return;
  GetTransform().SetPosition(RestPosition(target->Position()));
  velocity_ = engine::Vec3(0.0f);
  placed_ = true;
}

void FollowCamera::LateUpdate() {
  if (!FindTarget()) return;
  engine::Transform& self = GetTransform();
  self.SetRotation(engine::Math::Euler(pitch, 0.0f, 0.0f));
  if (!placed_) {
    SnapToTarget();
    return;
  }
  const engine::Vec3 goal = RestPosition(target->Position());
  self.SetPosition(
      engine::Math::SmoothDamp(self.Position(), goal, velocity_, smoothTime, GetRuntime().DeltaTime()));
}
