// FollowCamera: the framing of the level and the smooth follow.
#include "game/gameplay/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/GameplayTags.h"

namespace {
constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;
}  // namespace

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

// The floor runs beside the cat (one under every cell of the map, walls included) give the level's
// extent on the ground.
void FollowCamera::MeasureLevel() {
  hasLevel_ = false;
  engine::Transform* level = target ? target->Parent() : nullptr;
  if (!level) return;
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (engine::Transform* child : level->Children()) {
    if (child->Name() != "Floor") continue;
    const engine::Vec3 half = child->LossyScale() * 0.5f;
    const engine::Vec3 p = child->Position();
    minX = std::min(minX, p.x - half.x);
    maxX = std::max(maxX, p.x + half.x);
    minZ = std::min(minZ, p.z - half.z);
    maxZ = std::max(maxZ, p.z + half.z);
  }
  if (minX > maxX) return;
  levelMinX_ = minX;
  levelMaxX_ = maxX;
  levelMinZ_ = minZ;
  levelMaxZ_ = maxZ;
  hasLevel_ = true;
}

std::pair<int, int> FollowCamera::ScreenSize() const {
  auto* renderer = GetRuntime().FindService<engine::Renderer>();
  return renderer ? renderer->ScreenSize() : std::pair<int, int>(1080, 1920);
}

engine::Vec2 FollowCamera::InsetPixels(int screenWidth, int screenHeight) const {
  const float w = static_cast<float>(std::max(screenWidth, 1));
  const float h = static_cast<float>(std::max(screenHeight, 1));
  // The screens' canvas expands: its scale is the smaller of the two ratios to the reference.
  const float uiScale = std::min(w / kReferenceWidth, h / kReferenceHeight);
  return {std::clamp(bottomInset * uiScale, 0.0f, 0.45f * h), std::clamp(topInset * uiScale, 0.0f, 0.45f * h)};
}

// A ray through screen height sy (-1 bottom, 1 top) of a camera pitched down by `pitch` meets the
// floor `height` below at t = height / (sin p - sy tan(f/2) cos p) along (0, -sin p + sy tan cos p,
// cos p + sy tan sin p); its floor half-width there is tan(f/2) × aspect × t.
FollowCamera::Band FollowCamera::ViewBand(int screenWidth, int screenHeight) const {
  const float w = static_cast<float>(std::max(screenWidth, 1));
  const float h = static_cast<float>(std::max(screenHeight, 1));
  const float aspect = w / h;
  const engine::Vec2 insets = InsetPixels(screenWidth, screenHeight);
  const float topFraction = insets.y / h;
  const float bottomFraction = insets.x / h;
  const float syTop = 1.0f - 2.0f * topFraction;
  const float syBottom = -1.0f + 2.0f * bottomFraction;

  const float p = pitch * engine::Math::kDeg2Rad;
  const float s = std::sin(p), c = std::cos(p);
  const float tanHalf = std::tan(fieldOfView * 0.5f * engine::Math::kDeg2Rad);
  auto down = [&](float sy) { return std::max(s - sy * tanHalf * c, 1e-3f); };
  auto ahead = [&](float sy) { return c + sy * tanHalf * s; };

  const float nearPerHeight = ahead(syBottom) / down(syBottom), farPerHeight = ahead(syTop) / down(syTop);
  float height = distance * s;
  if (hasLevel_) {
    const float halfWidth = (levelMaxX_ - levelMinX_) * 0.5f + margin;
    height = std::max(height, halfWidth * down(syBottom) / (tanHalf * aspect));
    // The whole depth too, when that keeps the camera close enough (wide screens mostly).
    const float depth = levelMaxZ_ - levelMinZ_ + 2.0f * margin;
    const float depthHeight = depth / std::max(farPerHeight - nearPerHeight, 1e-3f);
    if (depthHeight <= fitDepthUpTo * s) height = std::max(height, depthHeight);
  }
  return {height, height * nearPerHeight, height * farPerHeight};
}

engine::Vec3 FollowCamera::RestPosition(const engine::Vec3& followed) const {
  auto [w, h] = ScreenSize();
  return RestPosition(followed, w, h);
}

engine::Vec3 FollowCamera::RestPosition(const engine::Vec3& followed, int screenWidth, int screenHeight) const {
  if (!hasLevel_) {
    const engine::Quat view = engine::Math::Euler(pitch, 0.0f, 0.0f);
    return followed + lookOffset - view * engine::Math::kForward * distance;
  }
  const Band band = ViewBand(screenWidth, screenHeight);
  const float nearZ = levelMinZ_ - margin, farZ = levelMaxZ_ + margin;
  const float middle = (band.nearOffset + band.farOffset) * 0.5f;
  float z;
  if (farZ - nearZ <= band.farOffset - band.nearOffset) {
    z = (nearZ + farZ) * 0.5f - middle;
  } else {
    z = std::clamp(followed.z - middle, nearZ - band.nearOffset, farZ - band.farOffset);
  }
  return {(levelMinX_ + levelMaxX_) * 0.5f, band.height, z};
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
