// EventSystem: the press, drag and release rules.
#include "engine/gui/EventSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/GuiSystem.h"

namespace engine {

namespace {
// Keeps one state per pointer id and runs each injected change through it at once. Press picks the
// receiving objects and stores them, Move and ProcessDrag use them to start and feed a drag, and
// Release sends the closing events and clears them. Press, Move and Release each raycast afresh
// for what lies under the pointer. Stored objects are read again after a handler has run, as it
// may have destroyed them. The record of the last click is shared by all pointers.
constexpr double kMultiClickSeconds = 0.3;
}

EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime), gui_(runtime.GetService<GuiSystem>()) {}
EventSystem::~EventSystem() = default;

bool EventSystem::Guard(Component* c, const char* hook, const std::function<void()>& fn) {
  return runtime_.Guard(c, hook, fn);
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

bool EventSystem::IsPointerOverWidget(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.over;
}

bool EventSystem::InjectPointer(PointerAction action, Vec2 position, int pointerId) {
  PointerState& p = pointers_[pointerId];
  p.data.pointerId = pointerId;
  switch (action) {
    case PointerAction::Down:
      if (p.data.pressed) Release(p);  // a release that never arrived
      p.data.delta = p.known ? position - p.data.position : Vec2(0.0f);
      // Set only now, so a release forced above still happens at the pointer's old position.
      p.data.position = position;
      p.known = true;
      Press(p);
      break;
    case PointerAction::Move:
      Move(p, position);
      break;
    case PointerAction::Up:
      // A release at a new place counts as a move first. With a draggable pressed at (100, 100)
      // and Up at (130, 100), the 30 pixels pass the default threshold of 10, so the drag begins,
      // moves and ends within this one call.
      if (p.data.pressed && (!p.known || position != p.data.position)) Move(p, position);
      p.data.position = position;
      p.known = true;
      Release(p);
      break;
  }
  return p.over;
}

void EventSystem::Press(PointerState& p) {
  PointerEventData& d = p.data;
  const GuiHit hit = gui_.Raycast(d.position);
  p.over = static_cast<bool>(hit);
  SceneObject* over = hit ? &hit.graphic->Owner() : nullptr;
  d.pointerCurrent.Reset(over);
  d.pressed = true;
  d.dragging = false;
  d.eligibleForClick = true;
  // Set before OnInitializePotentialDrag runs below, so that handler can turn it off and have the
  // drag begin on the first movement.
  d.useDragThreshold = true;
  d.delta = Vec2(0.0f);
  d.pressPosition = d.position;
  d.pressTime = runtime_.UnscaledTime();
  d.pointerPress.Reset();
  d.rawPointerPress.Reset();
  d.pointerDrag.Reset();
  if (!over || !hit.interactable) {
    // Nothing to press, or a widget of a switched-off group: the press is taken and goes nowhere.
    SetSelected(nullptr);
    return;
  }
  d.rawPointerPress.Reset(over);
  SceneObject* press = FindHandler<IPointerDownHandler>(over);
  // An object that only handles clicks can still be the pressed one, which Release needs to match
  // it with the click target.
  if (!press) press = FindHandler<IPointerClickHandler>(over);
  const double now = runtime_.UnscaledTime();
  // lastClick_ is set only by a completed click. With a first one finished at 1.0 s, a press on
  // the same object at 1.2 s counts 2, while one at 1.4 s starts again at 1.
  d.clickCount = (press && lastClick_.Get() == press && now - lastClickTime_ < kMultiClickSeconds)
                     ? d.clickCount + 1
                     : 1;
  d.pointerPress.Reset(press);
  SetSelected(press);
  if (press)
    Execute<IPointerDownHandler>(press, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  SceneObject* drag = FindHandler<IDragHandler>(over);
  d.pointerDrag.Reset(drag);
  if (drag)
    Execute<IInitializePotentialDragHandler>(
        drag, "OnInitializePotentialDrag",
        [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(PointerState& p, Vec2 position) {
  PointerEventData& d = p.data;
  d.delta = p.known ? position - d.position : Vec2(0.0f);
  d.position = position;
  p.known = true;
  const GuiHit hit = gui_.Raycast(position);
  p.over = static_cast<bool>(hit);
  d.pointerCurrent.Reset(hit ? &hit.graphic->Owner() : nullptr);
  if (d.pressed) ProcessDrag(p);
}

void EventSystem::ProcessDrag(PointerState& p) {
  PointerEventData& d = p.data;
  SceneObject* drag = d.pointerDrag.Get();
  if (!drag || d.delta == Vec2(0.0f)) return;
  // The distance is the straight line from the press, not the path length: at the default
  // threshold an offset of (3, 4) is 5 pixels and waits, while (6, 8) is 10 and begins.
  if (!d.dragging && (!d.useDragThreshold || glm::length(d.position - d.pressPosition) >= dragThreshold_)) {
    Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
  }
  if (!d.dragging) return;
  if (SceneObject* press = d.pointerPress.Get(); press && press != drag) {
    // The drag belongs to something else (a scroll view around a button): the press ends here.
    Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    // With this cleared, Release finds no pressed object and sends neither a second OnPointerUp
    // nor a click.
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
  }
  if ((drag = d.pointerDrag.Get()))
    Execute<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerState& p) {
  PointerEventData& d = p.data;
  const GuiHit hit = gui_.Raycast(d.position);
  p.over = static_cast<bool>(hit);
  SceneObject* over = hit ? &hit.graphic->Owner() : nullptr;
  d.pointerCurrent.Reset(over);
  if (!d.pressed) return;
  SceneObject* press = d.pointerPress.Get();
  if (press)
    Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  SceneObject* clickTarget = over && hit.interactable ? FindHandler<IPointerClickHandler>(over) : nullptr;
  press = d.pointerPress.Get();
  if (press && press == clickTarget && d.eligibleForClick) {
    lastClick_.Reset(press);
    lastClickTime_ = runtime_.UnscaledTime();
    Execute<IPointerClickHandler>(press, "OnPointerClick",
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  if (SceneObject* drag = d.pointerDrag.Get(); drag && d.dragging)
    Execute<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  // Cleared after the last handler, so OnPointerUp, OnPointerClick and OnEndDrag still see the
  // gesture's pressed and dragging state.
  d.pressed = false;
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress.Reset();
  d.rawPointerPress.Reset();
  d.pointerDrag.Reset();
}

void EventSystem::InjectScroll(Vec2 position, Vec2 delta) {
  const GuiHit hit = gui_.Raycast(position);
  if (!hit || !hit.interactable) return;
  SceneObject* target = FindHandler<IScrollHandler>(&hit.graphic->Owner());
  if (!target) return;
  // A separate event object, so a wheel turn leaves the stored state of the pointers untouched.
  PointerEventData d;
  d.position = position;
  d.scrollDelta = delta;
  Execute<IScrollHandler>(target, "OnScroll", [&](IScrollHandler& h) { h.OnScroll(d); });
}

}  // namespace engine
