// Canvas: registration with the widget system and the root rectangle over the screen.
#include "engine/gui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/RectTransform.h"

namespace engine {

void Canvas::Awake() {
  // DriveRoot does nothing without a RectTransform, so one is added when missing.
  if (!GetComponent<RectTransform>()) Owner().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { GetRuntime().GetService<GuiSystem>().Register(*this); }

void Canvas::OnDisable() {
  // Unlike OnEnable, this accepts that the widget system may not be there.
  if (auto* gui = GetRuntime().FindService<GuiSystem>()) gui->Unregister(*this);
}

bool Canvas::IsRootCanvas() const {
  for (const SceneObject* o = Owner().Parent(); o; o = o->Parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

// The walk does not stop at the first canvas found, so the outermost one wins and nested canvases
// share its scale. A missing or disabled scaler gives 1.
float Canvas::ScaleFactor() const {
  const Canvas* root = this;
  for (const SceneObject* o = Owner().Parent(); o; o = o->Parent())
    if (const auto* c = o->GetComponent<Canvas>()) root = c;
  float s = 1.0f;
  if (const auto* scaler = root->GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
    s = scaler->ComputeScale(GetRuntime().GetService<GuiSystem>().ScreenSize());
  // The floor also replaces NaN and infinity, keeping the divisions by this scale in Size and
  // DriveRoot finite.
  if (!std::isfinite(s) || s < 1e-4f) s = 1e-4f;
  return s;
}

Vec2 Canvas::Size() const { return GetRuntime().GetService<GuiSystem>().ScreenSize() / ScaleFactor(); }

// On a 1080x1920 screen with scale 2, the size is 540x960, the centre (540, 960) and the rectangle
// starts at (-270, -480).
void Canvas::DriveRoot() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const Vec2 screen = GetRuntime().GetService<GuiSystem>().ScreenSize();
  const float s = ScaleFactor();
  const Vec2 size = screen / s;
  rt->anchorMin_ = Vec2(0.0f);
  rt->anchorMax_ = Vec2(0.0f);
  rt->pivot_ = Vec2(0.5f);
  rt->sizeDelta_ = size;
  rt->anchoredPosition_ = screen * 0.5f;
  rt->rect_ = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};

  Transform& t = GetTransform();
  const Vec3 center(screen * 0.5f, 0.0f);
  Vec3 scale(s, s, 1.0f);
  if (Transform* parent = t.Parent()) {
    const Vec3 ps = parent->LossyScale();
    // Dividing out the parent's scale leaves the canvas with world scale s; an axis near zero is
    // left undivided.
    for (int i = 0; i < 3; ++i) scale[i] = std::fabs(ps[i]) > 1e-9f ? scale[i] / ps[i] : scale[i];
    // Comparing before setting spares watchers and the version counter when nothing moved.
    if (glm::any(glm::notEqual(t.Position(), center))) t.SetPosition(center);
    if (t.Rotation() != Quat(1, 0, 0, 0)) t.SetRotation(Quat(1, 0, 0, 0));
  } else {
    if (t.LocalPosition() != center) t.SetLocalPosition(center);
    if (t.LocalRotation() != Quat(1, 0, 0, 0)) t.SetLocalRotation(Quat(1, 0, 0, 0));
  }
  if (t.LocalScale() != scale) t.SetLocalScale(scale);
  rt->MarkSynced();
}

}  // namespace engine
