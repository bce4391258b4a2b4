// Scrollbar: a value in [0, 1] shown by a handle sliding in its area; a change of value
// notifies listeners (a scroll view follows its bars this way).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/gui/PointerEvents.h"
#include "engine/gui/Signal.h"

namespace engine {

class RectTransform;

class Scrollbar : public Component,
                  public IPointerDownHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float Value() const { return value_; }
  // Clamped to [0, 1] (and to the steps, when there are steps); listeners hear a change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The handle's share of the area, in [0, 1].
  float Size() const { return size_; }
  void SetSize(float s);
  // 0 or 1: continuous; 2 or more: the value snaps to that many evenly spaced stops.
  int NumberOfSteps() const { return numberOfSteps_; }
  void SetNumberOfSteps(int n);
  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction d);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  RectTransform* HandleRect() const { return handleRect_.Get(); }
  void SetHandleRect(RectTransform* r);

  Signal<float>& OnValueChanged() { return onValueChanged_; }

  void OnEnable() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }

 private:
  friend void RegisterGuiComponents();
  float Snap(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  RectTransform* Area() const;
  void FollowPointer(const PointerEventData& data);
  bool CanUse() const;

  Ref<RectTransform> handleRect_;
  Direction direction_ = Direction::LeftToRight;
  float value_ = 0.0f;
  float size_ = 0.2f;
  int numberOfSteps_ = 0;
  bool interactable_ = true;
  // Where in the handle the pointer holds it (area units, from the handle's centre).
  Vec2 grabOffset_{0.0f};
  Signal<float> onValueChanged_;
};

}  // namespace engine
