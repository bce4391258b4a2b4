// StartHint: the rectangles to keep clear and the choice of height.
#include "game/ui/ingame/StartHint.h"

#include <algorithm>
#include <array>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/Camera.h"
#include "game/gameplay/GameplayTags.h"
#include "game/gameplay/TargetFinish.h"

namespace {

// Moves the hint bubble when it covers the cat or a finish on the screen. After each frame's late
// update, AfterFrame calls Place, which gets the boxes to avoid from KeepClear, projected through
// the main camera. Place then tests the bubble's rectangle against them and takes the first clear
// height, its own height first.
constexpr float kClearPixels = 6.0f;  // kept between the hint and what it must not cover

// The comparisons are strict, so rectangles that only touch do not overlap.
bool Overlap(const engine::GuiRect& a, const engine::GuiRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The screen bounds of a box standing on the floor at `at`: `half` across, `height` tall.
engine::GuiRect ScreenBox(const engine::Camera& camera, const engine::Vec3& at, float half, float height) {
  // Starts inside out so that the first corner sets all four limits. If no corner counts, x0 stays
  // above x1 and the default rectangle is returned.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: 1 for x, 2 for height, 4 for z. So i = 5 is +half, floor
    // level, +half.
    const engine::Vec3 corner =
        at + engine::Vec3(i & 1 ? half : -half, i & 2 ? height : 0.0f, i & 4 ? half : -half);
    const engine::Vec3 p = camera.WorldToScreenPoint(corner);
    // A corner behind the camera has no usable screen position.
    if (p.z <= 0.0f) continue;
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  if (x0 > x1) return {};
  return {x0 - kClearPixels, y0 - kClearPixels, x1 - x0 + 2 * kClearPixels, y1 - y0 + 2 * kClearPixels};
}

}  // namespace

void StartHint::Awake() {
  phaseHandler_ = GetRuntime().AddPhaseHandler(engine::Phase::AfterLateUpdate, [this] { AfterFrame(); });
}

void StartHint::OnDestroy() {
  if (phaseHandler_ >= 0) GetRuntime().RemovePhaseHandler(phaseHandler_);
  phaseHandler_ = -1;
}

void StartHint::AfterFrame() {
  // The handler stays registered while the bubble is hidden, so that case is filtered out here.
  if (Owner().ActiveInHierarchy()) Place();
}

std::vector<engine::GuiRect> StartHint::KeepClear() const {
  std::vector<engine::GuiRect> out;
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return out;
  if (engine::SceneObject* cat = GetRuntime().FindWithTag(GameplayTags::kPlayer))
    out.push_back(ScreenBox(*camera, cat->GetTransform().Position(), 0.5f, 0.85f));
  for (TargetFinish* finish : GetRuntime().FindObjectsOfType<TargetFinish>())
    out.push_back(ScreenBox(*camera, finish->GetTransform().Position(), 0.75f, 1.4f));
  return out;
}

void StartHint::Place() {
  auto* bubble = GetComponent<engine::RectTransform>();
  if (!bubble) return;
  // Remembers the layout height before the first move; later the current height may be one of the
  // alternatives.
  if (!placed_) {
    placed_ = true;
    homeY_ = bubble->AnchoredPosition().y;
  }
  const std::vector<engine::GuiRect> clear = KeepClear();
  if (clear.empty()) return;
  // Pixels per canvas unit, from the bubble's own size on the screen.
  const engine::GuiRect now = bubble->ScreenRect();
  // A bubble 100 units tall that covers 200 pixels gives 2, so trying a height 50 units up shifts
  // the rectangle by 100 pixels.
  const float scale = bubble->SizeDelta().y > 0.0f ? now.height / bubble->SizeDelta().y : 1.0f;
  const float currentY = bubble->AnchoredPosition().y;
  auto covers = [&](float y) {
    const float dy = (y - currentY) * scale;
    engine::GuiRect at = now;
    at.y += dy;
    for (const engine::GuiRect& c : clear)
      if (Overlap(at, c)) return true;
    return false;
  };
  // A bubble that is already clear stays put, even away from its home height, so it does not jump
  // back and forth.
  if (!covers(currentY)) return;
  std::vector<float> tries{homeY_};
  tries.insert(tries.end(), heights.begin(), heights.end());
  // If every height covers something, the loop ends and the bubble stays where it is.
  for (float y : tries) {
    if (covers(y)) continue;
    bubble->SetAnchoredPosition({bubble->AnchoredPosition().x, y});
    return;
  }
}
