// DrawList: the screen widgets of one frame as textured, tinted quads in screen pixels, built
// without any graphics library so layout and drawing logic run (and are tested) headless.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gui/GuiRect.h"
#include "engine/gui/GuiTexture.h"

namespace engine {

struct GuiVertex {
  Vec2 position;  // screen pixels, origin bottom-left, y up
  Vec2 uv;        // image space: (0, 0) is the top-left texel corner
  Color color;
};

// A run of quads drawn from one texture (none: plain colour).
struct GuiBatch {
  std::shared_ptr<GuiTexture> texture;
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;  // four per quad
};

class DrawList {
 public:
  void Clear();
  // Corners in order lower-left, upper-left, upper-right, lower-right (any quad shape).
  // With a clip rectangle, an axis-aligned quad is cut to it; a turned quad is kept or dropped whole.
  void AddQuad(const std::shared_ptr<GuiTexture>& texture, const std::array<Vec2, 4>& corners,
               const std::array<Vec2, 4>& uvs, const Color& color, const GuiRect* clip = nullptr);

  const std::vector<GuiVertex>& Vertices() const { return vertices_; }
  const std::vector<GuiBatch>& Batches() const { return batches_; }
  size_t QuadCount() const { return vertices_.size() / 4; }

 private:
  std::vector<GuiVertex> vertices_;
  std::vector<GuiBatch> batches_;
};

}  // namespace engine
