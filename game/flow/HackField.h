// HackField: one field of the developer level panel: the text typed into it, or a check box's state.
#pragma once

#include <string>

#include "engine/core/Component.h"

// The screen toolkit has no text input or check box; the developer panel only needs their values,
// which its keyboard handling and buttons write here and the level flow reads.
class HackField : public engine::Component {
 public:
  std::string text;
  bool isOn = false;
};
