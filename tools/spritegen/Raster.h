// Raster: an RGBA picture drawn with anti-aliased shapes given as signed distance functions
// (negative inside, in pixels), composed over what is already there.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace spritegen {

using Vec2 = glm::vec2;
using Color = glm::vec4;  // straight alpha, 0..1

// A shape: the signed distance in pixels from a point (pixel centres at x + 0.5, y + 0.5, y down).
using Shape = std::function<float(Vec2)>;

Color Hex(uint32_t rgb, float alpha = 1.0f);
Color Mix(const Color& a, const Color& b, float t);
Color Shade(const Color& c, float factor);  // < 1 darker, > 1 lighter (towards white)

// --- Shapes ---
Shape Circle(Vec2 centre, float radius);
Shape Ellipse(Vec2 centre, Vec2 radii);
// A box with rounded corners (radius 0: sharp), turned by `degrees` about its centre.
Shape RoundedBox(Vec2 centre, Vec2 halfSize, float radius, float degrees = 0.0f);
// A thick line with round ends.
Shape Capsule(Vec2 a, Vec2 b, float radius);
// Any simple polygon (winding either way).
Shape Polygon(std::vector<Vec2> points);
Shape Ring(Vec2 centre, float radius, float thickness);
// A regular star of `points` tips.
Shape Star(Vec2 centre, float outer, float inner, int points, float degrees = -90.0f);
// Part of a ring between two angles (degrees, clockwise on screen from +x), with round ends.
Shape Arc(Vec2 centre, float radius, float thickness, float fromDegrees, float toDegrees);

Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
// Grows (positive) or shrinks a shape by a distance.
Shape Grow(Shape s, float by);

class Raster {
 public:
  Raster(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<Color>& Pixels() const { return pixels_; }

  // Paints the shape's inside with a colour; `soft` widens the anti-aliased edge (pixels).
  void Fill(const Shape& shape, const Color& color, float soft = 1.0f);
  // A vertical gradient from `top` to `bottom` over the rows [y0, y1] inside the shape.
  void FillGradient(const Shape& shape, const Color& top, const Color& bottom, float y0, float y1);
  // A band of the given width centred on the shape's edge.
  void Outline(const Shape& shape, const Color& color, float width);
  // A blurred dark copy of the shape moved by an offset (a drop shadow).
  void Shadow(const Shape& shape, Vec2 offset, float blur, float alpha);

  // 8-bit RGBA, rows from the top.
  std::vector<uint8_t> ToRgba8() const;

 private:
  void Paint(const Shape& shape, const std::function<Color(Vec2, float)>& colourAt, float soft);
  int width_, height_;
  std::vector<Color> pixels_;
};

}  // namespace spritegen
