// Panel: show, hide and back of a screen's scene object.
#include "game/ui/Panel.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

void Panel::Show(const std::any& data, bool isDuplicated) {
  (void)data;
  // Remembered for Hide, which picks between destroying and deactivating by this flag.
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

bool Panel::IsFrontPanel() const {
  const engine::Transform* parent = GetTransform().Parent();
  if (!parent) return true;
  bool after = false;
  // Later siblings are drawn over earlier ones, so only those after this panel count. With A, B
  // and C in order and B hidden, A is behind C and C is the front panel.
  for (const engine::Transform* child : parent->Children()) {
    if (child == &GetTransform()) {
      after = true;
      continue;
    }
    if (!after) continue;
    if (const Panel* other = child->Owner().GetComponent<Panel>(); other && other->IsShown()) return false;
  }
  return true;
}

// A hidden duplicate may still be active while its destruction is queued; the second test stops it
// from counting as shown.
bool Panel::IsShown() const { return Owner().ActiveInHierarchy() && !Owner().IsDestroyQueued(); }
