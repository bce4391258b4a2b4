// GuiRect: an axis-aligned rectangle of the screen widgets (a widget's own rectangle, a clip area).
#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: the minimum corner and the size.
struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included, so touching rectangles both take a point on the shared edge.
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  friend bool operator==(const GuiRect&, const GuiRect&) = default;
};

}  // namespace engine
