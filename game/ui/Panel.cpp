// Panel: show, hide and back of a screen's scene object.
#include "game/ui/Panel.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

void Panel::Show(const std::any& data, bool isDuplicated) {
  (void)data;
  duplicated = isDuplicated;
  Owner().SetActive(true);
}

void Panel::Hide(const std::any& data) {
  (void)data;
  if (duplicated)
    GetRuntime().Destroy(Owner());
  else
    Owner().SetActive(false);
}

void Panel::Back() {
  if (PhysicBackEnable()) HideSelf();
}

bool Panel::IsShown() const { return Owner().ActiveInHierarchy() && !Owner().IsDestroyQueued(); }
