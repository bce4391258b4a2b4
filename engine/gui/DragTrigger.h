// DragTrigger: hands a widget's drag begin, drag and drag end to listeners.
#pragma once

#include "engine/core/Component.h"
#include "engine/gui/PointerEvents.h"
#include "engine/gui/Signal.h"

namespace engine {

// Each drag callback passes its event data by reference into the matching signal, so listeners see
// and may change the very object the event system works with. The accessors return the signals
// themselves, and listeners are attached through them.
class DragTrigger : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Signal<PointerEventData&>& OnBegin() { return begin_; }
  Signal<PointerEventData&>& OnMove() { return drag_; }
  Signal<PointerEventData&>& OnEnd() { return end_; }

  void OnBeginDrag(PointerEventData& data) override { begin_.Invoke(data); }
  void OnDrag(PointerEventData& data) override { drag_.Invoke(data); }
  void OnEndDrag(PointerEventData& data) override { end_.Invoke(data); }

 private:
  Signal<PointerEventData&> begin_, drag_, end_;
};

}  // namespace engine
