// FloatingJoystick: the on-screen stick. A press inside its area places the background under the
// finger and shows it; the handle follows the finger within the background's radius; the two
// axes read the handle's offset in [-1, 1] after the dead zone (and snapping, when set) and go
// back to 0 on release. With no finger down, the arrow keys or WASD and a gamepad stick drive
// the same axes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/gui/PointerEvents.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Signal.h"

namespace engine {

class FloatingJoystick : public Component,
                         public IPointerDownHandler,
                         public IDragHandler,
                         public IPointerUpHandler,
                         public IInitializePotentialDragHandler {
 public:
  enum class AxisOptions { Both, Horizontal, Vertical };

  // The axes as the game reads them: snapped when snapping is set.
  float Horizontal() const;
  float Vertical() const;
  Vec2 Direction() const { return {Horizontal(), Vertical()}; }
  // True while a finger (or the mouse) holds the stick.
  bool Held() const { return held_; }

  RectTransform* Background() const { return background_.Get(); }
  void SetBackground(RectTransform* r) { background_.Reset(r); }
  RectTransform* Handle() const { return handle_.Get(); }
  void SetHandle(RectTransform* r) { handle_.Reset(r); }
  // How far the handle travels, as a share of the background's radius.
  float HandleRange() const { return handleRange_; }
  void SetHandleRange(float r) { handleRange_ = r < 0 ? 0 : r; }
  // Offsets shorter than this share of the radius read as 0.
  float DeadZone() const { return deadZone_; }
  void SetDeadZone(float d);
  AxisOptions GetAxisOptions() const { return axisOptions_; }
  void SetAxisOptions(AxisOptions o) { axisOptions_ = o; }
  // Snapping turns an axis into -1, 0 or 1 (eight directions when both axes snap).
  bool SnapX() const { return snapX_; }
  void SetSnapX(bool v) { snapX_ = v; }
  bool SnapY() const { return snapY_; }
  void SetSnapY(bool v) { snapY_ = v; }
  // How much a drag counts: the offset is multiplied by it before it is cut to the radius, so 2
  // reaches full tilt with half the drag (at least 0.1; 1 by default).
  float Sensitivity() const { return sensitivity_; }
  void SetSensitivity(float s) { sensitivity_ = s < 0.1f ? 0.1f : s; }
  // A fixed stick stays where the first press placed it: later presses, anywhere in the area, steer
  // it from there, and it stays shown between presses. Turning it off hides it until the next press.
  bool Fixed() const { return fixed_; }
  void SetFixed(bool fixed);
  // Whether keys and the gamepad drive the axes while no finger is down.
  bool KeyboardFallback() const { return keyboardFallback_; }
  void SetKeyboardFallback(bool v) { keyboardFallback_ = v; }

  // Told at each touch-down on the stick, after the background has moved under the finger, been
  // shown and taken the first input.
  Signal<>& OnTouchDown() { return onTouchDown_; }

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }

 private:
  friend void RegisterInputComponents();
  enum class Axis { X, Y };
  Vec2 RawInput() const;
  float Snap(float value, Axis axis, Vec2 input) const;
  void Release();

  Ref<RectTransform> background_;
  Ref<RectTransform> handle_;
  float handleRange_ = 1.0f;
  float deadZone_ = 0.0f;
  AxisOptions axisOptions_ = AxisOptions::Both;
  bool snapX_ = false;
  bool snapY_ = false;
  bool keyboardFallback_ = true;
  float sensitivity_ = 1.0f;
  bool fixed_ = false;
  bool placed_ = false;  // a fixed stick has had its first press

  bool held_ = false;
  Vec2 input_{0.0f};
  Signal<> onTouchDown_;
};

}  // namespace engine
