// Slider: a value between a minimum and a maximum shown by a fill rectangle and a handle, and
// set by pressing or dragging along it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/PointerEvents.h"
#include "engine/gui/Signal.h"

namespace engine {

class RectTransform;

class Slider : public Component,
               public IPointerDownHandler,
               public IDragHandler,
               public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float Value() const { return value_; }
  // Clamped (and rounded for whole numbers); listeners hear a change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float n);
  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  void SetRange(float minValue, float maxValue);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool v);
  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction d);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }

  // The rectangle stretched from the start to the value, and the one placed at the value.
  RectTransform* FillRect() const { return fillRect_.Get(); }
  void SetFillRect(RectTransform* r);
  RectTransform* HandleRect() const { return handleRect_.Get(); }
  void SetHandleRect(RectTransform* r);

  Signal<float>& OnValueChanged() { return onValueChanged_; }

  void OnEnable() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }

 private:
  friend void RegisterGuiComponents();
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void FollowPointer(const PointerEventData& data);
  bool CanUse() const;

  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  Direction direction_ = Direction::LeftToRight;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  bool interactable_ = true;
  Signal<float> onValueChanged_;
};

}  // namespace engine
