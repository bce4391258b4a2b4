// HackToggle: flipping the developer check box.
#include "game/ui/dev/HackToggle.h"

#include "engine/core/SceneObject.h"
#include "game/flow/HackField.h"

// Flips isOn in the linked HackField, then sets the tick from that stored value, as OnEnable also
// does.
void HackToggle::OnPointerClick(engine::PointerEventData&) {
  if (HackField* f = field.Get()) f->isOn = !f->isOn;
  ShowTick();
}

void HackToggle::ShowTick() {
  engine::SceneObject* t = tick.Get();
  HackField* f = field.Get();
  // Reads the field instead of keeping a state of its own, so the tick cannot drift from it.
  if (t && f) t->SetActive(f->isOn);
}
