// FloatingJoystick: placing the stick, reading the finger's offset, dead zone and snapping.
#include "engine/input/FloatingJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/Input.h"

namespace engine {

void FloatingJoystick::SetDeadZone(float d) { deadZone_ = std::clamp(d, 0.0f, 1.0f); }

void FloatingJoystick::Awake() {
  GetRuntime().GetService<Input>();  // the keys and the gamepad are read from now on
  if (RectTransform* bg = background_.Get()) bg->Owner().SetActive(false);
}

void FloatingJoystick::OnDisable() { Release(); }

void FloatingJoystick::SetFixed(bool fixed) {
  if (fixed_ == fixed) return;
  fixed_ = fixed;
  placed_ = false;
  if (!fixed && !held_)
    if (RectTransform* bg = background_.Get()) bg->Owner().SetActive(false);
}

void FloatingJoystick::OnPointerDown(PointerEventData& data) {
  held_ = true;
  if (RectTransform* bg = background_.Get()) {
    if (!fixed_ || !placed_) {
      Transform& t = bg->GetTransform();
      t.SetPosition(Vec3(data.position, t.Position().z));  // world units are screen pixels
    }
    placed_ = true;
    bg->Owner().SetActive(true);
  }
  OnDrag(data);
  onTouchDown_.Invoke();
}

void FloatingJoystick::OnDrag(PointerEventData& data) {
  if (!held_) return;
  RectTransform* bg = background_.Get();
  if (!bg) return;
  const GuiRect screen = bg->ScreenRect();
  const Vec2 radius = screen.Size() * 0.5f;
  if (radius.x <= 0 || radius.y <= 0) return;
  Vec2 input = (data.position - screen.Center()) / radius * sensitivity_;
  if (axisOptions_ == AxisOptions::Horizontal) input.y = 0;
  if (axisOptions_ == AxisOptions::Vertical) input.x = 0;
  const float magnitude = glm::length(input);
  if (magnitude <= deadZone_)
    input = Vec2(0.0f);
  else if (magnitude > 1.0f)
    input /= magnitude;
  input_ = input;
  if (RectTransform* handle = handle_.Get()) {
    const GuiRect own = bg->Rect();
    handle->SetAnchoredPosition(input_ * own.Size() * 0.5f * handleRange_);
  }
}

void FloatingJoystick::OnPointerUp(PointerEventData&) { Release(); }

void FloatingJoystick::Release() {
  held_ = false;
  input_ = Vec2(0.0f);
  if (RectTransform* handle = handle_.Get()) handle->SetAnchoredPosition(Vec2(0.0f));
  if (RectTransform* bg = background_.Get()) bg->Owner().SetActive(fixed_ && placed_);
}

Vec2 FloatingJoystick::RawInput() const {
  if (held_ || !keyboardFallback_) return input_;
  Input* input = GetRuntime().FindService<Input>();
  if (!input) return Vec2(0.0f);
  Vec2 v = input->MoveAxes();
  if (axisOptions_ == AxisOptions::Horizontal) v.y = 0;
  if (axisOptions_ == AxisOptions::Vertical) v.x = 0;
  return glm::length(v) <= deadZone_ ? Vec2(0.0f) : v;
}

// Snapping by the direction's angle from straight up: within 22.5 degrees of the vertical the
// horizontal axis reads 0, within 22.5 degrees of the horizontal the vertical one does; anything
// else reads a full -1 or 1. A single-axis stick snaps to the value's sign.
float FloatingJoystick::Snap(float value, Axis axis, Vec2 input) const {
  if (value == 0.0f) return 0.0f;
  const float sign = value > 0 ? 1.0f : -1.0f;
  if (axisOptions_ != AxisOptions::Both) return sign;
  const float angle = std::acos(std::clamp(input.y / glm::length(input), -1.0f, 1.0f)) * Math::kRad2Deg;
  if (axis == Axis::X) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
  return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
}

float FloatingJoystick::Horizontal() const {
  const Vec2 v = RawInput();
  return snapX_ ? Snap(v.x, Axis::X, v) : v.x;
}

float FloatingJoystick::Vertical() const {
  const Vec2 v = RawInput();
  return snapY_ ? Snap(v.y, Axis::Y, v) : v.y;
}

}  // namespace engine
