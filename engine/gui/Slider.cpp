// Slider: value rules, the fill and handle anchors, and following the pointer.
#include "engine/gui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/RectTransform.h"

namespace engine {

namespace {
// Maps a value in a caller-chosen range to fill and handle anchors, and a pointer position back to
// a value. Both ways go through a 0 to 1 fraction, which is mirrored for the reversed directions.
// Every change of value or range ends in Set, which limits the value, redraws, then notifies if it
// differs. Pointer presses and drags share FollowPointer and keep no state between events.
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
int AxisOf(Slider::Direction d) {
  return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
}  // namespace

float Slider::Clamp(float v) const {
  // The bounds are sorted because std::clamp needs low <= high, while minValue_ may be the larger
  // one for a slider that counts down.
  v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  const bool changed = v != value_;
  value_ = v;
  // Drawing comes before the notification, so listeners find the fill and handle already in place.
  UpdateVisuals();
  if (changed && notify) onValueChanged_.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const {
  // An empty range would divide by zero; it shows as the start of the slider.
  if (maxValue_ == minValue_) return 0.0f;
  // Holds for a descending range too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::SetRange(float minValue, float maxValue) {
  minValue_ = minValue;
  maxValue_ = maxValue;
  // Applies the new range to the current value; listeners hear of it only if that moves the value.
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
}

void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
  fillRect_.Reset(r);
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
  handleRect_.Reset(r);
  UpdateVisuals();
}

void Slider::OnEnable() {
  // Brings the stored value into range without telling listeners.
  value_ = Clamp(value_);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int axis = AxisOf(direction_);
  const bool reversed = Reversed(direction_);
  const float n = NormalizedValue();
  if (RectTransform* fill = fillRect_.Get()) {
    Vec2 lo(0.0f), hi(1.0f);
    if (reversed)
      lo[axis] = 1.0f - n;
    else
      hi[axis] = n;
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect_.Get()) {
    Vec2 lo(0.0f), hi(1.0f);
    // Equal anchors on the axis pin the handle to a point, so the anchors add nothing to its
    // length there, unlike the fill, which stretches.
    lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
    handle->SetAnchors(lo, hi);
  }
}

bool Slider::CanUse() const { return interactable_ && CanvasGroup::AllowsInteraction(Owner()); }

void Slider::FollowPointer(const PointerEventData& data) {
  // The area the value runs across: the parent of the fill (or handle), else the slider itself.
  RectTransform* area = nullptr;
  if (RectTransform* f = fillRect_.Get(); f && f->GetTransform().Parent())
    area = f->GetTransform().Parent()->Owner().GetComponent<RectTransform>();
  if (!area)
    if (RectTransform* h = handleRect_.Get(); h && h->GetTransform().Parent())
      area = h->GetTransform().Parent()->Owner().GetComponent<RectTransform>();
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  Vec2 local;
  if (!area->ScreenToLocal(data.position, local)) return;
  const GuiRect r = area->Rect();
  const int axis = AxisOf(direction_);
  const float size = axis == 0 ? r.width : r.height;
  if (size <= 0) return;
  // In an area 200 wide, a pointer 50 from the left gives 0.25, which is 2.5 in a range of 0 to
  // 10. With whole numbers that rounds to 3, and the handle is drawn at 0.3 rather than under the
  // pointer. Positions outside the area are clamped by SetNormalizedValue.
  float n = (local[axis] - r.Min()[axis]) / size;
  if (Reversed(direction_)) n = 1.0f - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  if (CanUse()) FollowPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
  if (CanUse()) FollowPointer(data);
}

}  // namespace engine
