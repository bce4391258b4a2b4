// FollowCamera: the first look, the play framing and the smooth follow.
#include "game/gameplay/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/GameplayTags.h"

namespace {
constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;
// Floor units kept beyond the reach of sight, for the officer's own body.
constexpr float kWatchMargin = 1.5f;  // and for an officer walking in: framed before it is near
// Floor units kept round the cat and round each officer in the play framing.
constexpr float kCatRoom = 0.9f;
constexpr float kOfficerRoom = 0.7f;
// What stands up from the floor reaches further up the screen than its feet: room beyond it.
constexpr float kStandingRoom = 1.2f;
}  // namespace

void FollowCamera::Awake() {
  if (engine::Camera* camera = GetComponent<engine::Camera>()) camera->SetFieldOfView(fieldOfView);
  auto [w, h] = ScreenSize();
  GetTransform().SetRotation(engine::Math::Euler(PitchFor(w, h), 0.0f, 0.0f));
}

// A landscape screen is short: a lower view shows more of the level's depth at the same size.
float FollowCamera::PitchFor(int screenWidth, int screenHeight) const {
  return screenWidth > screenHeight ? widePitch : pitch;
}

bool FollowCamera::FindTarget() {
  if (target) return true;
  if (engine::SceneObject* cat = GetRuntime().FindWithTag(GameplayTags::kPlayer)) {
    target = &cat->GetTransform();
    MeasureLevel();
    // A new cat is a new level: it starts with the first look, from where that look rests.
    lookedFor_ = 0.0f;
    placed_ = false;
  }
  return static_cast<bool>(target);
}

// The floor runs beside the cat (one under every cell of the map, walls included) give the level's
// extent on the ground; the officers' cones how far their sight reaches.
void FollowCamera::MeasureLevel() {
  hasLevel_ = false;
  sightReach_ = 0.0f;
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
  officers_.clear();
  for (FieldOfView* cone : level->Owner().GetComponentsInChildren<FieldOfView>(true)) {
    if (std::isfinite(cone->viewRadius)) sightReach_ = std::max(sightReach_, cone->viewRadius);
    if (engine::Transform* officer = cone->GetTransform().Parent()) officers_.emplace_back(officer);
  }
  if (minX > maxX) return;
  levelMinX_ = minX;
  levelMaxX_ = maxX;
  levelMinZ_ = minZ;
  levelMaxZ_ = maxZ;
  hasLevel_ = true;
}

float FollowCamera::WatchRadius() const {
  if (watchRadius > 0.0f) return watchRadius;
  return (sightReach_ > 0.0f ? sightReach_ : 5.0f) + kWatchMargin;
}

std::pair<int, int> FollowCamera::ScreenSize() const {
  if (screenOverride_.first > 0 && screenOverride_.second > 0) return screenOverride_;
  auto* renderer = GetRuntime().FindService<engine::Renderer>();
  return renderer ? renderer->ScreenSize() : std::pair<int, int>(1080, 1920);
}

engine::Vec2 FollowCamera::InsetPixels(int screenWidth, int screenHeight) const {
  const float w = static_cast<float>(std::max(screenWidth, 1));
  const float h = static_cast<float>(std::max(screenHeight, 1));
  // The screens' canvas expands: its scale is the smaller of the two ratios to the reference.
  const float uiScale = std::min(w / kReferenceWidth, h / kReferenceHeight);
  return {std::clamp(bottomInset * uiScale, 0.0f, 0.45f * h),
          std::clamp(topInset * uiScale, 0.0f, 0.45f * h)};
}

// A ray through screen height sy (-1 bottom, 1 top) of a camera pitched down by `pitch` meets the
// floor `height` below at t = height / (sin p - sy tan(f/2) cos p) along (0, -sin p + sy tan cos p,
// cos p + sy tan sin p); its floor half-width there is tan(f/2) × aspect × t.
FollowCamera::Lens FollowCamera::LensFor(int screenWidth, int screenHeight) const {
  const float w = static_cast<float>(std::max(screenWidth, 1));
  const float h = static_cast<float>(std::max(screenHeight, 1));
  const engine::Vec2 insets = InsetPixels(screenWidth, screenHeight);
  const float syTop = 1.0f - 2.0f * insets.y / h;
  const float syBottom = -1.0f + 2.0f * insets.x / h;
  Lens lens{};
  lens.aspect = w / h;
  const float p = PitchFor(screenWidth, screenHeight) * engine::Math::kDeg2Rad;
  lens.s = std::sin(p);
  lens.c = std::cos(p);
  lens.tanHalf = std::tan(fieldOfView * 0.5f * engine::Math::kDeg2Rad);
  auto down = [&](float sy) { return std::max(lens.s - sy * lens.tanHalf * lens.c, 1e-3f); };
  auto ahead = [&](float sy) { return lens.c + sy * lens.tanHalf * lens.s; };
  lens.nearPerHeight = ahead(syBottom) / down(syBottom);
  lens.farPerHeight = ahead(syTop) / down(syTop);
  return lens;
}

FollowCamera::Band FollowCamera::OverviewBand(int screenWidth, int screenHeight) const {
  const Lens lens = LensFor(screenWidth, screenHeight);
  float height = distance * lens.s;
  if (hasLevel_) {
    // The whole width at the band's bottom edge.
    const float halfWidth = (levelMaxX_ - levelMinX_) * 0.5f + margin;
    const float perHeight = lens.HalfWidth(1.0f, lens.nearPerHeight);
    height = std::max(height, halfWidth / std::max(perHeight, 1e-3f));
    // The whole depth too, when that keeps the camera close enough (wide screens mostly).
    const float depth = levelMaxZ_ - levelMinZ_ + 2.0f * margin;
    const float depthHeight = depth / std::max(lens.farPerHeight - lens.nearPerHeight, 1e-3f);
    if (depthHeight <= fitDepthUpTo * lens.s) height = std::max(height, depthHeight);
  }
  return {height, height * lens.nearPerHeight, height * lens.farPerHeight};
}

namespace {
// Keeps `v` in [lo, hi] when that range is not empty; otherwise leaves it.
float Keep(float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : v; }
}  // namespace

// Along the depth the band is centred on the level when the level fits it, and otherwise on the
// cat, kept inside the level's ends; across, the same with the view's width on the floor row
// `clampRow` ahead of the camera.
engine::Vec3 FollowCamera::Frame(const Band& band, const Lens& lens, const engine::Vec3& followed,
                                 float clampRow) const {
  const float nearZ = levelMinZ_ - margin, farZ = levelMaxZ_ + margin;
  const float middle = (band.nearOffset + band.farOffset) * 0.5f;
  float z;
  if (farZ - nearZ <= band.farOffset - band.nearOffset) {
    z = (nearZ + farZ) * 0.5f - middle;
  } else {
    z = std::clamp(followed.z - middle, nearZ - band.nearOffset, farZ - band.farOffset);
  }
  const float minX = levelMinX_ - margin, maxX = levelMaxX_ + margin;
  const float halfWidth = lens.HalfWidth(band.height, clampRow);
  float x = (minX + maxX) * 0.5f;
  if (maxX - minX > 2.0f * halfWidth) x = std::clamp(followed.x, minX + halfWidth, maxX - halfWidth);
  return {x, band.height, z};
}

engine::Vec3 FollowCamera::OverviewPosition(const engine::Vec3& followed, int screenWidth,
                                            int screenHeight) const {
  if (!hasLevel_) return RestPosition(followed, screenWidth, screenHeight);
  const Band band = OverviewBand(screenWidth, screenHeight);
  return Frame(band, LensFor(screenWidth, screenHeight), followed, band.nearOffset);
}

// The play framing: the box round the cat and the officers near it, seen as close as a baseline
// view round the cat allows and the cat's least size permits. Everything scales with the camera's
// height at a fixed pitch, so each need is one division. Where they disagree the cat comes first,
// then the officers, then keeping the view inside the level.
engine::Vec3 FollowCamera::PlayPosition(const engine::Vec3& followed, int screenWidth,
                                        int screenHeight) const {
  if (!hasLevel_) return RestPosition(followed, screenWidth, screenHeight);
  const Lens lens = LensFor(screenWidth, screenHeight);
  const Band whole = OverviewBand(screenWidth, screenHeight);
  const float middle = (lens.nearPerHeight + lens.farPerHeight) * 0.5f;  // the box's centre row, per height
  const float depthAtMiddle = lens.s + middle * lens.c;                  // its distance along the view
  const float w = static_cast<float>(std::max(screenWidth, 1)),
              h = static_cast<float>(std::max(screenHeight, 1));
  // The cat at least its share of the shorter side: its pixels are catSize × h / (2 D tan(f/2)).
  const float catSize = catHeight * lens.c + catDepth * lens.s;
  const float farthest = catSize * h / (2.0f * lens.tanHalf * catScreenShare * std::min(w, h));
  // A level that fits whole at that distance is shown whole.
  if (whole.height <= farthest / depthAtMiddle) return Frame(whole, lens, followed, whole.nearOffset);

  float x0 = followed.x - kCatRoom, x1 = followed.x + kCatRoom;
  float z0 = followed.z - kCatRoom, z1 = followed.z + kCatRoom + kStandingRoom;
  const float reach = WatchRadius();
  for (const engine::Ref<engine::Transform>& officer : officers_) {
    const engine::Transform* t = officer.Get();
    if (!t) continue;
    const engine::Vec3 p = t->Position();
    if (glm::length(engine::Vec2(p.x - followed.x, p.z - followed.z)) > reach) continue;
    // The body stands up: seen from the front and above it reaches further up the screen.
    x0 = std::min(x0, p.x - kOfficerRoom);
    x1 = std::max(x1, p.x + kOfficerRoom);
    z0 = std::min(z0, p.z - kOfficerRoom);
    z1 = std::max(z1, p.z + kOfficerRoom + kStandingRoom);
  }
  auto heightFor = [&](float wide, float deep) {
    return std::max((wide / (2.0f * lens.tanHalf * lens.aspect) + deep * 0.5f * lens.c) / depthAtMiddle,
                    deep / std::max(lens.farPerHeight - lens.nearPerHeight, 1e-3f));
  };
  const float baseline = heightFor(2.0f * baselineRadius, 2.0f * baselineRadius);
  const float height = std::min(std::max(heightFor(x1 - x0, z1 - z0), baseline), farthest / depthAtMiddle);
  const float nearOff = height * lens.nearPerHeight, farOff = height * lens.farPerHeight;

  // Along the depth: the box centred; inside the level; the box kept whole; the cat kept clear.
  float z = (z0 + z1) * 0.5f - height * middle;
  const float nearZ = levelMinZ_ - margin, farZ = levelMaxZ_ + margin;
  z = farZ - nearZ <= farOff - nearOff ? (nearZ + farZ) * 0.5f - height * middle
                                       : Keep(z, nearZ - nearOff, farZ - farOff);
  z = Keep(z, z1 - farOff, z0 - nearOff);
  z = Keep(z, followed.z + kCatRoom + kStandingRoom - farOff, followed.z - kCatRoom - nearOff);
  // Across, with the view's width on the box's nearest row (the narrowest it needs).
  const float boxRow = std::max(z0 - z, nearOff);
  const float catRow = std::clamp(followed.z - z, nearOff, farOff);
  const float boxHalf = lens.HalfWidth(height, boxRow), catHalf = lens.HalfWidth(height, catRow);
  float x = (x0 + x1) * 0.5f;
  const float minX = levelMinX_ - margin, maxX = levelMaxX_ + margin;
  x = maxX - minX <= 2.0f * boxHalf ? (minX + maxX) * 0.5f : Keep(x, minX + boxHalf, maxX - boxHalf);
  x = Keep(x, x1 - boxHalf, x0 + boxHalf);
  x = Keep(x, followed.x + kCatRoom - catHalf, followed.x - kCatRoom + catHalf);
  return {x, height, z};
}

engine::Vec3 FollowCamera::RestPosition(const engine::Vec3& followed) const {
  auto [w, h] = ScreenSize();
  return RestPosition(followed, w, h);
}

engine::Vec3 FollowCamera::RestPosition(const engine::Vec3& followed, int screenWidth,
                                        int screenHeight) const {
  if (!hasLevel_) {
    const engine::Quat view = engine::Math::Euler(PitchFor(screenWidth, screenHeight), 0.0f, 0.0f);
    return followed + lookOffset - view * engine::Math::kForward * distance;
  }
  return InFirstLook() ? OverviewPosition(followed, screenWidth, screenHeight)
                       : PlayPosition(followed, screenWidth, screenHeight);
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
  auto [w, h] = ScreenSize();
  self.SetRotation(engine::Math::Euler(PitchFor(w, h), 0.0f, 0.0f));
  if (!placed_) {
    SnapToTarget();
    return;
  }
  if (InFirstLook()) lookedFor_ += GetRuntime().DeltaTime();
  const engine::Vec3 cat = target->Position();
  const engine::Vec3 goal = RestPosition(cat);
  engine::Vec3 p =
      engine::Math::SmoothDamp(self.Position(), goal, velocity_, smoothTime, GetRuntime().DeltaTime());
  // The easing trails a running cat: wherever the eased view stands, the cat stays clear of the
  // controls.
  if (hasLevel_ && p.y > 0.0f) {
    const Lens lens = LensFor(w, h);
    const float nearOff = p.y * lens.nearPerHeight, farOff = p.y * lens.farPerHeight;
    p.z = Keep(p.z, cat.z + kCatRoom + kStandingRoom - farOff, cat.z - kCatRoom - nearOff);
    const float half = lens.HalfWidth(p.y, std::clamp(cat.z - p.z, nearOff, farOff));
    p.x = Keep(p.x, cat.x + kCatRoom - half, cat.x - kCatRoom + half);
  }
  self.SetPosition(p);
}
