// EvenDisableListener: registers on enable, removes on disable.
#include "game/framework/EvenDisableListener.h"

namespace Vantrel {

void EvenDisableListener::OnEnable() { Toggle(true); }

void EvenDisableListener::OnDisable() { Toggle(false); }

}  // namespace Vantrel
