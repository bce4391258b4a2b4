// Button: the tap rule.
#include "engine/gui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/gui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Owner());
}

void Button::OnPointerClick(PointerEventData&) {
  // Checked when the click arrives, so a button disabled between press and release does not run
  // its listeners.
  if (IsInteractable()) onClick_.Invoke();
}

}  // namespace engine
