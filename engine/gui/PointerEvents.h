// PointerEvents: what a pointer press or drag tells a widget, and the interfaces widgets implement
// to hear about it.
//
// A component receives an event by implementing the matching interface; the event system finds
// the receiving object by starting at the widget under the pointer and walking up its parents.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

// Screen positions are in window pixels with the origin at the bottom-left corner and y up.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0.0f};
  // Movement since the previous event of this pointer.
  Vec2 delta{0.0f};
  Vec2 pressPosition{0.0f};
  // Wheel or two-finger scroll, in lines (only in scroll events).
  Vec2 scrollDelta{0.0f};
  // The widget hit at the press (the top-most graphic under the pointer).
  Ref<SceneObject> rawPointerPress;
  // The object that took the press: it gets the up and, when released over it, the click.
  Ref<SceneObject> pointerPress;
  // The object that takes drags from this press (may be an ancestor of the pressed one).
  Ref<SceneObject> pointerDrag;
  // The widget under the pointer at the latest event.
  Ref<SceneObject> pointerCurrent;
  bool pressed = false;
  bool dragging = false;
  bool eligibleForClick = false;
  // A potential-drag receiver may clear this so drags begin with the first movement.
  bool useDragThreshold = true;
  double pressTime = 0;
  // Consecutive clicks close in time (a double tap reads 2).
  int clickCount = 0;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};

// Told at the press, before any drag, when this object would take the drags of the press.
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& data) = 0;
};

}  // namespace engine
