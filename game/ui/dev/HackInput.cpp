// HackInput: typing into the developer field and showing it.
#include "game/ui/dev/HackInput.h"

#include "engine/core/SceneObject.h"
#include "engine/gui/Text.h"
#include "game/flow/HackField.h"
#include "game/ui/dev/DevLevelPanel.h"

// Copies the field's text into the label, and takes typing and taps. The HackField holds the text,
// so a change made to it elsewhere shows on the next Update. DevLevelPanel is expected to pass on
// the focus and the keys.
void HackInput::Update() {
  engine::Text* t = label.Get();
  HackField* f = field.Get();
  if (!t || !f) return;
  // Works on a copy, so the cursor mark or the placeholder never gets into the stored text.
  std::string shown = f->text;
  if (focused)
    shown += "_";
  else if (shown.empty())
    shown = placeholder;
  // Sets the label only on a difference, so an idle field does not touch it every frame.
  if (t->GetText() != shown) t->SetText(shown);
}

void HackInput::OnPointerClick(engine::PointerEventData&) {
  if (DevLevelPanel* panel = Owner().GetComponentInParent<DevLevelPanel>())
    panel->Focus(this);
  else
    focused = true;
}

void HackInput::Type(char c) {
  HackField* f = field.Get();
  // Full at kMaxLength: a tenth character is dropped.
  if (!f || f->text.size() >= kMaxLength) return;
  if ((c >= '0' && c <= '9') || c == '.' || c == '-') f->text.push_back(c);
}

void HackInput::Erase() {
  if (HackField* f = field.Get(); f && !f->text.empty()) f->text.pop_back();
}
