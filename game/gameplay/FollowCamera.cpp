// FollowCamera: the follow and the fixed three-quarter view.
#include "game/gameplay/FollowCamera.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include "game/gameplay/GameplayTags.h"

void FollowCamera::Awake() {
  if (engine::Camera* camera = GetComponent<engine::Camera>()) camera->SetFieldOfView(fieldOfView);
  GetTransform().SetRotation(engine::Math::Euler(pitch, 0.0f, 0.0f));
}

bool FollowCamera::FindTarget() {
  if (target) return true;
  if (engine::SceneObject* cat = GetRuntime().FindWithTag(GameplayTags::kPlayer)) {
    target = &cat->GetTransform();
    MeasureLevel();
  }
  return static_cast<bool>(target);
}

// The floors beside the cat tell how wide the level is, so the view can keep its whole width in
// sight rather than cutting off the side the cat is not on.
void FollowCamera::MeasureLevel() {
  hasLevelWidth_ = false;
  engine::Transform* level = target ? target->Parent() : nullptr;
  if (!level) return;
  float minX = 1e9f, maxX = -1e9f;
  for (engine::Transform* child : level->Children()) {
    if (child->Name() != "Floor") continue;
    const float half = child->LossyScale().x * 0.5f;
    minX = std::min(minX, child->Position().x - half);
    maxX = std::max(maxX, child->Position().x + half);
  }
  if (minX > maxX) return;
  levelMinX_ = minX;
  levelMaxX_ = maxX;
  hasLevelWidth_ = true;
}

engine::Vec3 FollowCamera::Framed(const engine::Vec3& cat) const {
  if (!hasLevelWidth_) return cat;
  auto* renderer = GetRuntime().FindService<engine::Renderer>();
  auto [w, h] = renderer ? renderer->ScreenSize() : std::pair<int, int>(1080, 1920);
  const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 0.5625f;
  const float halfVisible = distance * std::tan(fieldOfView * 0.5f * engine::Math::kDeg2Rad) * aspect;
  engine::Vec3 framed = cat;
  const float centre = (levelMinX_ + levelMaxX_) * 0.5f;
  if (levelMaxX_ - levelMinX_ <= 2.0f * halfVisible) framed.x = centre;
  else framed.x = std::clamp(cat.x, levelMinX_ + halfVisible, levelMaxX_ - halfVisible);
  return framed;
}

engine::Vec3 FollowCamera::RestPosition(const engine::Vec3& followed) const {
  const engine::Quat view = engine::Math::Euler(pitch, 0.0f, 0.0f);
  return followed + lookOffset - view * engine::Math::kForward * distance;
}

void FollowCamera::SnapToTarget() {
  if (!FindTarget()) return;
  GetTransform().SetPosition(RestPosition(Framed(target->Position())));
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
  const engine::Vec3 goal = RestPosition(Framed(target->Position()));
  self.SetPosition(
      engine::Math::SmoothDamp(self.Position(), goal, velocity_, smoothTime, GetRuntime().DeltaTime()));
}
