// PathTween: a transform's position along straight segments between way points.
//
// Internal to engine/tween. The list is completed at start (the start position put in front when
// the object is not at the first way point), and the way-point callback reports every index the
// position reaches, in order, in that list.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/internal/TweenState.h"

namespace engine {
class Transform;
}

namespace engine::detail {

class PathTween final : public TweenState {
 public:
  PathTween(Runtime& runtime, Transform& transform, bool local, std::vector<Vec3> waypoints, double duration);

  const std::vector<Vec3>& Points() const { return points_; }
  double Length() const { return length_; }

 protected:
  void Startup() override;
  void Apply(int cycle, double u, bool silent) override;
  void CycleEnded(int cycle) override;

 private:
  Vec3 PointAt(double distance) const;
  // The last way point reached at `distance`: going forward the last one at or before it, going
  // backward the first one at or after it.
  int IndexAt(double distance, bool backward) const;
  // Queues every index from the last one reached to `index`.
  void Reach(int index);
  int LastIndex() const { return static_cast<int>(points_.size()) - 1; }

  Ref<Transform> transform_;
  bool local_;
  std::vector<Vec3> given_;
  std::vector<Vec3> points_;
  std::vector<double> along_;  // distance from the start to each way point
  double length_ = 0;
  int reached_ = -1;
  std::vector<int> pending_;
};

}  // namespace engine::detail
