// EventTrigger: hands a widget's presses, releases and clicks to listeners, for components that
// would rather listen than implement the pointer interfaces.
//
// Drags are left to DragTrigger: a receiver of drags takes them from any scroll view around it,
// so only widgets that really drag should have one.
#pragma once

#include "engine/core/Component.h"
#include "engine/gui/PointerEvents.h"
#include "engine/gui/Signal.h"

namespace engine {

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
 public:
  Signal<PointerEventData&>& OnDown() { return down_; }
  Signal<PointerEventData&>& OnUp() { return up_; }
  Signal<PointerEventData&>& OnClick() { return click_; }

  void OnPointerDown(PointerEventData& data) override { down_.Invoke(data); }
  void OnPointerUp(PointerEventData& data) override { up_.Invoke(data); }
  void OnPointerClick(PointerEventData& data) override { click_.Invoke(data); }

 private:
  Signal<PointerEventData&> down_, up_, click_;
};

}  // namespace engine
