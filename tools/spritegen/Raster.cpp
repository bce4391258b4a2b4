// Raster: distance functions of the shapes and compositing.
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace spritegen {

namespace {
constexpr float kPi = 3.14159265358979f;

Vec2 Rotate(Vec2 p, float degrees) {
  const float a = degrees * kPi / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float len2 = glm::dot(ba, ba);
  // Equal ends give len2 0; h then stays 0 and the result is the distance to `a`, with no division
  // by zero.
  const float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h);
}
}  // namespace

Color Hex(uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

// Above 1 the excess is the share of the way to white: 1.25 moves each channel a quarter of the
// way, 2 or more gives white. Alpha is kept.
Color Shade(const Color& c, float factor) {
  if (factor <= 1.0f) return {c.r * factor, c.g * factor, c.b * factor, c.a};
  const float t = std::min(1.0f, factor - 1.0f);
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Shape Circle(Vec2 centre, float radius) {
  return [=](Vec2 p) { return glm::length(p - centre) - radius; };
}

Shape Ellipse(Vec2 centre, Vec2 radii) {
  // Scaled circle distance, corrected by the gradient: close enough for anti-aliasing.
  return [=](Vec2 p) {
    const Vec2 q = (p - centre) / radii;
    const float k = glm::length(q);
    // At the centre q / k would be 0 / 0, so the depth is given directly as the shorter radius.
    if (k < 1e-6f) return -std::min(radii.x, radii.y);
    // With radii (98, 84), a point 108 right of the centre has k = 1.102 and a gradient length of
    // 1/98, so the result is 10, its true distance.
    const Vec2 grad = q / (radii * k);
    return (k - 1.0f) / glm::length(grad);
  };
}

Shape RoundedBox(Vec2 centre, Vec2 halfSize, float radius, float degrees) {
  return [=](Vec2 p) {
    // The point is turned back into the box's own frame and abs folds it into one quarter.
    // halfSize reaches the outer edge: the radius taken off here is given back below.
    const Vec2 q = glm::abs(Rotate(p - centre, -degrees)) - halfSize + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

Shape Capsule(Vec2 a, Vec2 b, float radius) {
  return [=](Vec2 p) { return SegmentDistance(p, a, b) - radius; };
}

Shape Polygon(std::vector<Vec2> pts) {
  return [pts = std::move(pts)](Vec2 p) {
    float d = 1e9f;
    bool inside = false;
    const size_t n = pts.size();
    // j trails i, so the first edge joins the last point to the first. With no points the loop is
    // skipped and everything counts as outside.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
      const Vec2 a = pts[i], b = pts[j];
      // Each edge crossed to the right of p flips `inside`. Using > on both ends counts a shared
      // corner once and leaves out level edges, which would divide by zero.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -d : d;
  };
}

Shape Ring(Vec2 centre, float radius, float thickness) {
  return [=](Vec2 p) { return std::fabs(glm::length(p - centre) - radius) - thickness * 0.5f; };
}

Shape Star(Vec2 centre, float outer, float inner, int points, float degrees) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    const float a = (degrees + 180.0f * i / points) * kPi / 180.0f;
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back(centre + r * Vec2(std::cos(a), std::sin(a)));
  }
  return Polygon(std::move(pts));
}

Shape Arc(Vec2 centre, float radius, float thickness, float fromDegrees, float toDegrees) {
  const float a0 = fromDegrees * kPi / 180.0f, a1 = toDegrees * kPi / 180.0f;
  const Vec2 e0 = centre + radius * Vec2(std::cos(a0), std::sin(a0));
  const Vec2 e1 = centre + radius * Vec2(std::cos(a1), std::sin(a1));
  return [=](Vec2 p) {
    // atan2 gives -180 to 180 degrees, so whole turns are added until the angle follows a0: the
    // top of a 180 to 360 arc comes out as -90 and becomes 270.
    float a = std::atan2(p.y - centre.y, p.x - centre.x);
    while (a < a0) a += 2 * kPi;
    while (a > a0 + 2 * kPi) a -= 2 * kPi;
    if (a <= a1) return std::fabs(glm::length(p - centre) - radius) - thickness * 0.5f;
    return std::min(glm::length(p - e0), glm::length(p - e1)) - thickness * 0.5f;
  };
}

Shape Union(Shape a, Shape b) {
  return [=](Vec2 p) { return std::min(a(p), b(p)); };
}
Shape Subtract(Shape a, Shape b) {
  return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
Shape Intersect(Shape a, Shape b) {
  return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
Shape Grow(Shape s, float by) {
  return [=](Vec2 p) { return s(p) - by; };
}

Raster::Raster(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Color(0.0f)) {}

void Raster::Paint(const Shape& shape, const std::function<Color(Vec2, float)>& colourAt, float soft) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const Vec2 p(x + 0.5f, y + 0.5f);
      const float d = shape(p);
      // Coverage is one half on the edge and fades over `soft` pixels centred there: with soft 1,
      // d = 0.25 covers 0.25. The floor keeps soft 0 from dividing by zero.
      const float coverage = std::clamp(0.5f - d / std::max(soft, 1e-3f), 0.0f, 1.0f);
      if (coverage <= 0.0f) continue;
      Color src = colourAt(p, d);
      src.a *= coverage;
      Color& dst = pixels_[static_cast<size_t>(y) * width_ + x];
      // "Over" with straight alpha.
      const float outA = src.a + dst.a * (1.0f - src.a);
      // Two fully transparent colours would divide by zero below.
      if (outA <= 0.0f) continue;
      const glm::vec3 rgb = (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1.0f - src.a)) / outA;
      dst = Color(rgb, outA);
    }
}

void Raster::Fill(const Shape& shape, const Color& color, float soft) {
  Paint(
      shape, [&](Vec2, float) { return color; }, soft);
}

void Raster::FillGradient(const Shape& shape, const Color& top, const Color& bottom, float y0, float y1) {
  Paint(
      shape,
      [&](Vec2 p, float) {
        return Mix(top, bottom, std::clamp((p.y - y0) / std::max(1.0f, y1 - y0), 0.0f, 1.0f));
      },
      1.0f);
}

// Taking the absolute distance turns the edge into a band, half of it outside the shape: width 5
// reaches 2.5 pixels beyond it.
void Raster::Outline(const Shape& shape, const Color& color, float width) {
  Paint([&](Vec2 p) { return std::fabs(shape(p)) - width * 0.5f; }, [&](Vec2, float) { return color; }, 1.0f);
}

// Call this before the Fill it belongs to, or the shadow lands on top. Blur 8 fades from 4 pixels
// inside the moved edge to 4 outside.
void Raster::Shadow(const Shape& shape, Vec2 offset, float blur, float alpha) {
  Paint([&](Vec2 p) { return shape(p - offset); }, [&](Vec2, float) { return Color(0, 0, 0, alpha); }, blur);
}

std::vector<uint8_t> Raster::ToRgba8() const {
  std::vector<uint8_t> out(pixels_.size() * 4);
  for (size_t i = 0; i < pixels_.size(); ++i)
    for (int c = 0; c < 4; ++c)
      out[i * 4 + c] = static_cast<uint8_t>(std::lround(std::clamp(pixels_[i][c], 0.0f, 1.0f) * 255.0f));
  return out;
}

}  // namespace spritegen
