// TextureResize: tiles a surface's texture to its size, so stretched walls and floors keep their pattern.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Tiling = (local x scale ÷ scaleFactor.x, local y scale ÷ scaleFactor.y), set once at level start.
class TextureResize : public engine::Component {
 public:
  void Start() override;

  // World units one texture repeat covers on each axis.
  engine::Vec2 scaleFactor{1.0f, 1.0f};
};
