// LineRenderer: checked point access and world-space points.
#include "engine/render/LineRenderer.h"

#include <stdexcept>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
[[noreturn]] void OutOfRange(const LineRenderer& line, int index) {
  throw std::out_of_range("line renderer on '" + line.Owner().Name() + "': point " + std::to_string(index) +
                          " outside " + std::to_string(line.PositionCount()) + " points");
}
}  // namespace

void LineRenderer::SetPositionCount(int count) {
  // A negative count is treated as zero before the cast to size_t, which would otherwise turn -1
  // into a huge size.
  points_.resize(static_cast<size_t>(std::max(0, count)), Vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const Vec3& point) {
  if (index < 0 || index >= PositionCount()) OutOfRange(*this, index);
  points_[static_cast<size_t>(index)] = point;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) OutOfRange(*this, index);
  return points_[static_cast<size_t>(index)];
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace_) return points_;
  // Read once for the whole list, so every point goes through the same transform.
  const Mat4 m = GetTransform().LocalToWorld();
  std::vector<Vec3> out;
  out.reserve(points_.size());
  // With w = 1 the matrix's translation applies as well as its rotation and scale; building a Vec3
  // from the result drops w again.
  for (const Vec3& p : points_) out.emplace_back(m * Vec4(p, 1.0f));
  return out;
}

}  // namespace engine
