// RectTransform: anchor and pivot layout, and the two-way agreement with the transform's position.
#include "engine/gui/RectTransform.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/Canvas.h"

namespace engine {

// Works out a widget's rectangle on demand. Queries and setters that depend on layout call
// Refresh, which climbs through ParentRect to a root canvas or to an object whose parent has no
// widget, then lays out each widget on the way back down. Setters refresh before writing, so a
// position given to the transform from elsewhere is absorbed under the old fields, then mark the
// widget dirty and refresh again. The version kept by MarkSynced tells such outside moves from
// layout's own writes.
void RectTransform::Awake() {
  if (!synced_) MarkSynced();
}

void RectTransform::MarkSynced() {
  syncedVersion_ = GetTransform().Version();
  synced_ = true;
}

Vec2 RectTransform::ReferencePoint(const GuiRect& parentRect) const {
  const Vec2 spread = anchorMax_ - anchorMin_;
  return parentRect.Min() + parentRect.Size() * (anchorMin_ + spread * pivot_);
}

void RectTransform::WriteLocalPosition(Vec2 p) {
  Transform& t = GetTransform();
  const Vec3 local = t.LocalPosition();
  if (local.x != p.x || local.y != p.y) t.SetLocalPosition(Vec3(p, local.z));
}

void RectTransform::ApplyLayout(const GuiRect& parentRect) {
  Transform& t = GetTransform();
  if (synced_ && !dirty_ && t.Version() == syncedVersion_ && parentRect == laidOutIn_) return;
  const Vec2 ref = ReferencePoint(parentRect);
  // Before the first sync the stored anchored position wins, and the transform's own x and y are
  // overwritten.
  if (!synced_) {
    MarkSynced();
  } else if (t.Version() != syncedVersion_) {
    // Moved by something other than layout since the last pass: that position wins.
    anchoredPosition_ = Vec2(t.LocalPosition()) - ref;
  }
  WriteLocalPosition(ref + anchoredPosition_);
  // Must follow the write, or the next pass would take layout's own move for an outside one.
  MarkSynced();
  // A parent 400 wide, anchors 0 and 1 and a size delta of -20 give a width of 380; with pivot
  // 0.25 the rectangle then starts at x = -95.
  const Vec2 size = parentRect.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  laidOutIn_ = parentRect;
  dirty_ = false;
}

void RectTransform::UpdateLinks() {
  const uint64_t version = GetRuntime().StructureVersion();
  if (linksVersion_ == version) return;
  linksVersion_ = version;
  // These raw pointers are good only for the structure version just stored.
  parentRect_ = nullptr;
  if (Transform* parent = GetTransform().Parent())
    parentRect_ = parent->Owner().GetComponent<RectTransform>();
  Canvas* canvas = GetComponent<Canvas>();
  rootCanvas_ = canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

GuiRect RectTransform::ParentRect() {
  UpdateLinks();
  if (!parentRect_) return {};
  parentRect_->Refresh();
  return parentRect_->rect_;
}

void RectTransform::Refresh() {
  UpdateLinks();
  if (rootCanvas_) {
    rootCanvas_->DriveRoot();
    return;
  }
  ApplyLayout(ParentRect());
}

void RectTransform::SetAnchorMin(Vec2 v) {
  Refresh();
  anchorMin_ = v;
  Dirty();
  Refresh();
}

void RectTransform::SetAnchorMax(Vec2 v) {
  Refresh();
  anchorMax_ = v;
  Dirty();
  Refresh();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  Refresh();
  anchorMin_ = min;
  anchorMax_ = max;
  Dirty();
  Refresh();
}

void RectTransform::SetPivot(Vec2 v) {
  Refresh();
  pivot_ = v;
  Dirty();
  Refresh();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  Refresh();
  sizeDelta_ = v;
  Dirty();
  Refresh();
}

Vec2 RectTransform::AnchoredPosition() {
  Refresh();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  Refresh();
  anchoredPosition_ = v;
  Dirty();
  Refresh();
}

// offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = anchoredPosition + sizeDelta * (1 - pivot).
Vec2 RectTransform::OffsetMin() {
  Refresh();
  return anchoredPosition_ - sizeDelta_ * pivot_;
}

Vec2 RectTransform::OffsetMax() {
  Refresh();
  return anchoredPosition_ + sizeDelta_ * (Vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMin(Vec2 v) {
  Refresh();
  // Moves the lower-left corner and leaves the other in place: at pivot 0.5, size 100, position 0,
  // setting -30 gives offset 20, size 80, position 10, so the upper offset stays 50.
  const Vec2 offset = v - (anchoredPosition_ - sizeDelta_ * pivot_);
  sizeDelta_ -= offset;
  anchoredPosition_ += offset * (Vec2(1.0f) - pivot_);
  Dirty();
  Refresh();
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Refresh();
  const Vec2 offset = v - (anchoredPosition_ + sizeDelta_ * (Vec2(1.0f) - pivot_));
  sizeDelta_ += offset;
  anchoredPosition_ += offset * pivot_;
  Dirty();
  Refresh();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Refresh();
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const GuiRect parent = ParentRect();
  const float parentSize = i == 0 ? parent.width : parent.height;
  // Parent 400, anchors 0.25 and 0.75, wanted size 300: the delta becomes 100.
  sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  Dirty();
  Refresh();
}

GuiRect RectTransform::Rect() {
  Refresh();
  return rect_;
}

std::array<Vec3, 4> RectTransform::WorldCorners() {
  Refresh();
  const Mat4 m = GetTransform().LocalToWorld();
  const Vec2 lo = rect_.Min(), hi = rect_.Max();
  auto w = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); };
  return {w(lo.x, lo.y), w(lo.x, hi.y), w(hi.x, hi.y), w(hi.x, lo.y)};
}

GuiRect RectTransform::ScreenRect() {
  const auto c = WorldCorners();
  Vec2 lo(c[0]), hi(c[0]);
  for (const Vec3& p : c) {
    lo = glm::min(lo, Vec2(p));
    hi = glm::max(hi, Vec2(p));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) {
  Refresh();
  const Mat4 inv = GetTransform().WorldToLocal();
  // The screen point is a line along z; meet it with the widget's plane (local z = 0).
  const Vec4 a = inv * Vec4(screen, 0.0f, 1.0f);
  // With w = 0 this is a direction, so translation does not affect it.
  const Vec4 b = inv * Vec4(0.0f, 0.0f, 1.0f, 0.0f);
  if (!std::isfinite(a.x) || !std::isfinite(a.y)) return false;
  float t = 0.0f;
  // Solves a.z + t * b.z = 0; a line parallel to the plane passes only if it already lies in it.
  if (std::fabs(b.z) > 1e-9f)
    t = -a.z / b.z;
  else if (std::fabs(a.z) > 1e-4f)
    return false;
  local = Vec2(a.x + b.x * t, a.y + b.y * t);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) {
  Vec2 local;
  // The conversion must run first, since it fills local only on success.
  return ScreenToLocal(screen, local) && rect_.Contains(local);
}

}  // namespace engine
