// DrawList: quads gathered into runs by texture, cut to clip rectangles.
#include "engine/gui/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool AxisAligned(const std::array<Vec2, 4>& c) {
  constexpr float kEps = 1e-3f;
  return std::fabs(c[0].x - c[1].x) < kEps && std::fabs(c[2].x - c[3].x) < kEps &&
         std::fabs(c[1].y - c[2].y) < kEps && std::fabs(c[0].y - c[3].y) < kEps;
}
}  // namespace

void DrawList::Clear() {
  vertices_.clear();
  batches_.clear();
}

void DrawList::AddQuad(const std::shared_ptr<GuiTexture>& texture, const std::array<Vec2, 4>& corners,
                       const std::array<Vec2, 4>& uvs, const Color& color, const GuiRect* clip) {
  if (color.a <= 0.0f) return;
  std::array<Vec2, 4> p = corners;
  std::array<Vec2, 4> uv = uvs;
  if (clip) {
    Vec2 lo = p[0], hi = p[0];
    for (const Vec2& c : p) {
      lo = glm::min(lo, c);
      hi = glm::max(hi, c);
    }
    const Vec2 clo = clip->Min(), chi = clip->Max();
    if (hi.x <= clo.x || hi.y <= clo.y || lo.x >= chi.x || lo.y >= chi.y) return;
    if (AxisAligned(p) && (lo.x < clo.x || lo.y < clo.y || hi.x > chi.x || hi.y > chi.y)) {
      // Cut the rectangle and move its texture coordinates by the same fractions. The quad may be
      // mirrored (negative scale), so work from its own left/right and bottom/top corners.
      const float x0 = p[0].x, x1 = p[3].x, y0 = p[0].y, y1 = p[1].y;
      auto cutX = [&](float x) { return std::clamp(x, clo.x, chi.x); };
      auto cutY = [&](float y) { return std::clamp(y, clo.y, chi.y); };
      const float nx0 = cutX(x0), nx1 = cutX(x1), ny0 = cutY(y0), ny1 = cutY(y1);
      auto fx = [&](float x) { return x1 == x0 ? 0.0f : (x - x0) / (x1 - x0); };
      auto fy = [&](float y) { return y1 == y0 ? 0.0f : (y - y0) / (y1 - y0); };
      // Texture coordinates as a bilinear map of the rectangle: uv(fx, fy).
      auto at = [&](float u, float v) {
        Vec2 bottom = glm::mix(uvs[0], uvs[3], u);
        Vec2 top = glm::mix(uvs[1], uvs[2], u);
        return glm::mix(bottom, top, v);
      };
      p = {Vec2(nx0, ny0), Vec2(nx0, ny1), Vec2(nx1, ny1), Vec2(nx1, ny0)};
      uv = {at(fx(nx0), fy(ny0)), at(fx(nx0), fy(ny1)), at(fx(nx1), fy(ny1)), at(fx(nx1), fy(ny0))};
      if (nx0 == nx1 || ny0 == ny1) return;
    }
  }
  if (batches_.empty() || batches_.back().texture != texture) {
    GuiBatch b;
    b.texture = texture;
    b.firstVertex = static_cast<uint32_t>(vertices_.size());
    batches_.push_back(std::move(b));
  }
  for (int i = 0; i < 4; ++i) vertices_.push_back({p[i], uv[i], color});
  batches_.back().vertexCount += 4;
}

}  // namespace engine
