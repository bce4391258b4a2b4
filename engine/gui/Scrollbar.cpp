// Scrollbar: value rules, the handle's anchors, and dragging the handle.
#include "engine/gui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/RectTransform.h"

namespace engine {

namespace {
// Keeps a scroll bar's value and size within 0 to 1 and draws them purely through the handle's
// anchors. Code setters and pointer events both end in Set, which snaps the value, moves the
// handle, then notifies. Pointer input is first gated by CanUse. A press records where the handle
// is held, and the drags that follow subtract that offset, so a press has to come before its
// drags.
bool Reversed(Scrollbar::Direction d) {
  return d == Scrollbar::Direction::RightToLeft || d == Scrollbar::Direction::TopToBottom;
}
int AxisOf(Scrollbar::Direction d) {
  return d == Scrollbar::Direction::LeftToRight || d == Scrollbar::Direction::RightToLeft ? 0 : 1;
}
}  // namespace

// With 5 steps the stops lie 1/4 apart: 0.6 * 4 = 2.4 rounds to 2, giving 0.5. One step skips this
// branch, which would otherwise divide by zero.
float Scrollbar::Snap(float v) const {
  v = std::clamp(v, 0.0f, 1.0f);
  if (numberOfSteps_ > 1) {
    const float steps = static_cast<float>(numberOfSteps_ - 1);
    v = std::round(v * steps) / steps;
  }
  return v;
}

void Scrollbar::Set(float v, bool notify) {
  v = Snap(v);
  const bool changed = v != value_;
  // Stored and drawn before listeners run, so a listener reads the new value, and one that sets
  // the same value again causes no further notification.
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged_.Invoke(value_);
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float s) {
  size_ = std::clamp(s, 0.0f, 1.0f);
  UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
  numberOfSteps_ = std::max(0, n);
  Set(value_, true);
}

void Scrollbar::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* r) {
  handleRect_.Reset(r);
  UpdateVisuals();
}

void Scrollbar::OnEnable() {
  // Settles the stored fields without Set, so enabling notifies nobody.
  value_ = Snap(value_);
  size_ = std::clamp(size_, 0.0f, 1.0f);
  UpdateVisuals();
}

// Size 0.2 and value 0.5 leave 0.8 of travel, so the handle spans 0.4 to 0.6 of its parent. Across
// the other axis it fills the parent.
void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect_.Get();
  if (!handle) return;
  const int axis = AxisOf(direction_);
  const float travel = 1.0f - size_;
  const float start = (Reversed(direction_) ? 1.0f - value_ : value_) * travel;
  Vec2 lo(0.0f), hi(1.0f);
  lo[axis] = start;
  hi[axis] = start + size_;
  handle->SetAnchors(lo, hi);
}

RectTransform* Scrollbar::Area() const {
  if (RectTransform* h = handleRect_.Get(); h && h->GetTransform().Parent())
    if (auto* a = h->GetTransform().Parent()->Owner().GetComponent<RectTransform>()) return a;
  return GetComponent<RectTransform>();
}

bool Scrollbar::CanUse() const { return interactable_ && CanvasGroup::AllowsInteraction(Owner()); }

void Scrollbar::OnPointerDown(PointerEventData& data) {
  // Cleared before any early return, so a grip from an earlier press can't shift this one.
  grabOffset_ = Vec2(0.0f);
  if (!CanUse()) return;
  RectTransform* handle = handleRect_.Get();
  RectTransform* area = Area();
  if (!handle || !area) return;
  // Held by the handle: keep the grip. Pressed beside it: the handle jumps under the pointer.
  Vec2 inArea;
  if (handle->ContainsScreenPoint(data.position) && area->ScreenToLocal(data.position, inArea)) {
    Vec2 centre;
    const Vec3 c = handle->GetTransform().TransformPoint(Vec3(handle->Rect().Center(), 0.0f));
    if (area->ScreenToLocal(Vec2(c), centre)) grabOffset_ = inArea - centre;
    return;
  }
  FollowPointer(data);
}

void Scrollbar::OnBeginDrag(PointerEventData& data) {
  if (CanUse()) FollowPointer(data);
}

void Scrollbar::OnDrag(PointerEventData& data) {
  if (CanUse()) FollowPointer(data);
}

void Scrollbar::FollowPointer(const PointerEventData& data) {
  RectTransform* area = Area();
  if (!area) return;
  Vec2 local;
  if (!area->ScreenToLocal(data.position, local)) return;
  local -= grabOffset_;
  const GuiRect r = area->Rect();
  const int axis = AxisOf(direction_);
  const float areaSize = axis == 0 ? r.width : r.height;
  const float handleSize = areaSize * size_;
  const float travel = areaSize - handleSize;
  // A handle as long as its area has nowhere to go, and the division below needs a positive
  // travel.
  if (travel <= 0) return;
  // Half the handle is taken off because the pointer marks its centre. In an area 200 wide with
  // size 0.2, the handle is 40 and the travel 160, so a pointer 100 from the left gives (100 - 20)
  // / 160 = 0.5.
  float v = (local[axis] - r.Min()[axis] - handleSize * 0.5f) / travel;
  if (Reversed(direction_)) v = 1.0f - v;
  SetValue(v);
}

}  // namespace engine
