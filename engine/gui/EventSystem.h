// EventSystem: turns pointer presses, moves and releases into widget events (down, up, click,
// drag begin/drag/end, scroll), and keeps the selected object.
//
// Rules: a press goes to the top-most widget under the pointer that takes pointer events; the
// receiving object is the first one, from that widget up through its parents, with a component
// for the event. It becomes the pressed and the selected object. The release always goes to the
// pressed object; a click follows only when the release is over the same object. When a drag
// begins on another object (an enclosing scroll view), the pressed object gets an early release
// and no click.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/PointerEvents.h"

namespace engine {

class Component;
class GuiSystem;
class SceneObject;

class EventSystem : public Service {
 public:
  enum class PointerAction { Down, Up, Move };
  static constexpr float kDefaultDragThreshold = 10.0f;

  explicit EventSystem(Runtime& runtime);
  ~EventSystem() override;

  // A pointer change, delivered at once (the input service calls this at the start of each
  // frame; tests call it directly). Screen pixels, origin bottom-left. Returns whether the
  // pointer is over a widget that takes the pointer, which then shields the 3D scene.
  bool InjectPointer(PointerAction action, Vec2 position, int pointerId = 0);
  bool InjectPointer(PointerAction action, float x, float y, int pointerId = 0) {
    return InjectPointer(action, Vec2(x, y), pointerId);
  }
  // A wheel turn over a point (lines; positive y scrolls up).
  void InjectScroll(Vec2 position, Vec2 delta);

  // The state of a pointer seen so far; nullptr for one never seen.
  const PointerEventData* GetPointer(int pointerId = 0) const;
  // Whether the pointer's latest position is over a widget that takes the pointer.
  bool IsPointerOverWidget(int pointerId = 0) const;

  SceneObject* CurrentSelected() const { return selected_.Get(); }
  void SetSelected(SceneObject* object) { selected_.Reset(object); }

  // Movement in pixels from the press before a drag begins.
  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

  // The first object from `start` up through its parents with an active, enabled component of
  // the interface I.
  template <class I>
  static SceneObject* FindHandler(SceneObject* start);
  // Calls `fn` on every active, enabled component of `target` implementing I, each guarded so a
  // fault stays in its handler. Returns whether there was one.
  template <class I>
  bool Execute(SceneObject* target, const char* hook, const std::function<void(I&)>& fn);

 private:
  struct PointerState {
    PointerEventData data;
    bool known = false;
    bool over = false;
  };
  void Press(PointerState& p);
  void Move(PointerState& p, Vec2 position);
  void Release(PointerState& p);
  void ProcessDrag(PointerState& p);
  bool Guard(Component* c, const char* hook, const std::function<void()>& fn);

  Runtime& runtime_;
  GuiSystem& gui_;
  std::map<int, PointerState> pointers_;
  Ref<SceneObject> selected_;
  Ref<SceneObject> lastClick_;
  double lastClickTime_ = -1;
  float dragThreshold_ = kDefaultDragThreshold;
};

}  // namespace engine

// ---- templates

namespace engine {

template <class I>
SceneObject* EventSystem::FindHandler(SceneObject* start) {
  for (SceneObject* o = start; o; o = o->Parent()) {
    if (!o->ActiveInHierarchy()) continue;
    for (const auto& c : o->Components())
      if (dynamic_cast<I*>(c.get()) && c->Enabled()) return o;
  }
  return nullptr;
}

template <class I>
bool EventSystem::Execute(SceneObject* target, const char* hook, const std::function<void(I&)>& fn) {
  if (!target || !target->ActiveInHierarchy()) return false;
  // Taken first: a handler may add or destroy components.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : target->Components())
    if (dynamic_cast<I*>(c.get()) && c->Enabled()) receivers.emplace_back(c.get());
  for (auto& r : receivers) {
    Component* c = r.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    Guard(c, hook, [&] { fn(*dynamic_cast<I*>(c)); });
  }
  return !receivers.empty();
}

}  // namespace engine
