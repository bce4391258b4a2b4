// EventDestroyListener: registers at creation, removes on destruction.
#include "game/framework/EventDestroyListener.h"

namespace Vantrel {

void EventDestroyListener::Awake() { Toggle(true); }

void EventDestroyListener::OnDestroy() { Toggle(false); }

}  // namespace Vantrel
