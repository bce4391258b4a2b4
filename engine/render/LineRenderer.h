// LineRenderer: a polyline of points drawn as a flat ribbon that faces the camera (flight lines,
// puzzle guides).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class LineRenderer : public Component {
 public:
  int PositionCount() const { return static_cast<int>(points_.size()); }
  // Growing keeps the existing points and adds points at the origin; shrinking drops the tail.
  void SetPositionCount(int count);
  // Checked: an index outside [0, PositionCount()) throws std::out_of_range.
  void SetPosition(int index, const Vec3& point);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> points) { points_ = std::move(points); }
  // The same, into the storage the line already has (no allocation once it has grown).
  void CopyPositions(const std::vector<Vec3>& points) { points_.assign(points.begin(), points.end()); }
  const std::vector<Vec3>& Positions() const { return points_; }
  // The points in world space (as given when UseWorldSpace, else through the object's transform).
  std::vector<Vec3> WorldPositions() const;

  // Points are world positions by default; otherwise they are in the object's local space.
  bool UseWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
  float StartWidth() const { return startWidth_; }
  float EndWidth() const { return endWidth_; }
  void SetWidth(float width) { startWidth_ = endWidth_ = width; }
  void SetStartWidth(float w) { startWidth_ = w; }
  void SetEndWidth(float w) { endWidth_ = w; }
  const Color& StartColor() const { return startColor_; }
  const Color& EndColor() const { return endColor_; }
  void SetColor(const Color& c) { startColor_ = endColor_ = c; }
  void SetStartColor(const Color& c) { startColor_ = c; }
  void SetEndColor(const Color& c) { endColor_ = c; }
  // Joins the last point back to the first.
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  // Dashes: `dash` world units drawn, then `gap` left out, along the whole line (dash 0: solid;
  // a dash as short as the width draws dots).
  float Dash() const { return dash_; }
  float Gap() const { return gap_; }
  void SetDash(float dash, float gap) {
    dash_ = dash > 0.0f ? dash : 0.0f;
    gap_ = gap > 0.0f ? gap : 0.0f;
  }
  // A flat line lies in the horizontal plane (a path drawn on the floor) instead of turning to the
  // camera.
  bool Flat() const { return flat_; }
  void SetFlat(bool flat) { flat_ = flat; }

 private:
  friend void RegisterRenderComponents();
  std::vector<Vec3> points_;
  bool useWorldSpace_ = true;
  float startWidth_ = 0.1f, endWidth_ = 0.1f;
  Color startColor_{1, 1, 1, 1}, endColor_{1, 1, 1, 1};
  bool loop_ = false;
  float dash_ = 0.0f, gap_ = 0.0f;
  bool flat_ = false;
};

}  // namespace engine
