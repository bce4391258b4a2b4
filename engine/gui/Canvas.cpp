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

void Canvas::OnEnable() { Gui().Register(*this); }

// The service outlives every object (the runtime destroys objects first), so it is looked up once.
GuiSystem& Canvas::Gui() const {
  if (!gui_) gui_ = &GetRuntime().GetService<GuiSystem>();
  return *gui_;
}

void Canvas::UpdateLinks() const {
  const uint64_t version = GetRuntime().StructureVersion();
  if (linksVersion_ == version) return;
  linksVersion_ = version;
  root_ = this;
  for (const SceneObject* o = Owner().Parent(); o; o = o->Parent())
    if (const auto* c = o->GetComponent<Canvas>()) root_ = c;
  rootScaler_ = root_->GetComponent<CanvasScaler>();
  rect_ = GetComponent<RectTransform>();
}

void Canvas::OnDisable() {
  // Unlike OnEnable, this accepts that the widget system may not be there.
  if (auto* gui = GetRuntime().FindService<GuiSystem>()) gui->Unregister(*this);
}

bool Canvas::IsRootCanvas() const {
  UpdateLinks();
  return root_ == this;
}

float Canvas::ScaleFactor() const {
  UpdateLinks();
  float s = 1.0f;
  if (rootScaler_ && rootScaler_->Enabled()) s = rootScaler_->ComputeScale(Gui().ScreenSize());
  if (!std::isfinite(s) || s < 1e-4f) s = 1e-4f;
  return s;
}

Vec2 Canvas::Size() const { return Gui().ScreenSize() / ScaleFactor(); }

void Canvas::DriveRoot() {
  UpdateLinks();
  RectTransform* rt = rect_;
  if (!rt) return;
  const Vec2 screen = Gui().ScreenSize();
  const float s = ScaleFactor();
  Transform& t = GetTransform();
  // Nothing it follows has changed (the screen, the scale, its own transform): it stands as driven.
  // A canvas under another object also follows that object, so it is driven every time.
  if (screen == drivenScreen_ && s == drivenScale_ && rt->synced_ && !rt->dirty_ &&
      t.Version() == rt->syncedVersion_ && !t.Parent())
    return;
  drivenScreen_ = screen;
  drivenScale_ = s;
  const Vec2 size = screen / s;
  rt->anchorMin_ = Vec2(0.0f);
  rt->anchorMax_ = Vec2(0.0f);
  rt->pivot_ = Vec2(0.5f);
  rt->sizeDelta_ = size;
  rt->anchoredPosition_ = screen * 0.5f;
  rt->rect_ = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};

  const Vec3 center(screen * 0.5f, 0.0f);
  Vec3 scale(s, s, 1.0f);
  if (Transform* parent = t.Parent()) {
    const Vec3 ps = parent->LossyScale();
    for (int i = 0; i < 3; ++i) scale[i] = std::fabs(ps[i]) > 1e-9f ? scale[i] / ps[i] : scale[i];
    if (glm::any(glm::notEqual(t.Position(), center))) t.SetPosition(center);
    if (t.Rotation() != Quat(1, 0, 0, 0)) t.SetRotation(Quat(1, 0, 0, 0));
  } else {
    if (t.LocalPosition() != center) t.SetLocalPosition(center);
    if (t.LocalRotation() != Quat(1, 0, 0, 0)) t.SetLocalRotation(Quat(1, 0, 0, 0));
  }
  if (t.LocalScale() != scale) t.SetLocalScale(scale);
  rt->MarkSynced();
  rt->dirty_ = false;
}

}  // namespace engine
