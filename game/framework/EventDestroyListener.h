// EventDestroyListener: keeps a listener registered until its scene object is destroyed.
#pragma once

#include "game/framework/EventListenerBase.h"

namespace Vantrel {

class EventDestroyListener : public EventListenerBase {
 public:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Vantrel
