// HackInput: a typing field of the developer level panel: tapped, it takes the digits typed on the
// keyboard into the level flow's field beside it, and shows them.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/PointerEvents.h"

namespace engine {
class Text;
}
class HackField;

class HackInput : public engine::Component, public engine::IPointerClickHandler {
 public:
  static constexpr size_t kMaxLength = 9;

  void Update() override;
  // Takes the keyboard (the panel lets go of the field that had it).
  void OnPointerClick(engine::PointerEventData& data) override;

  // A typed character: digits, '.' and '-' are kept; anything else is ignored.
  void Type(char c);
  void Erase();
  bool Focused() const { return focused; }
  void SetFocused(bool value) { focused = value; }

  engine::Ref<HackField> field;
  engine::Ref<engine::Text> label;
  // Shown while the field is empty and not taken, so an empty field still says what it is for.
  std::string placeholder;
  bool focused = false;
};
