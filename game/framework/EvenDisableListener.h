// EvenDisableListener: keeps a listener registered while its scene object is enabled.
#pragma once

#include "game/framework/EventListenerBase.h"

namespace Vantrel {

class EvenDisableListener : public EventListenerBase {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Vantrel
