// RectMask: clips the widgets under it to its own rectangle, for drawing and for the pointer
// (a scroll view's viewport).
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectMask final : public Component {};

}  // namespace engine
