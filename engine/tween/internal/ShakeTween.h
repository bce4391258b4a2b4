// ShakeTween: a rotation shake, a run of straight swings between offsets that ends at rest.
//
// Internal to engine/tween. The swings are drawn when the shake is made; the rotation it starts
// from is read when it starts, and is the exact rotation it ends at.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/tween/internal/TweenState.h"

namespace engine {
class Transform;
}

namespace engine::detail {

class ShakeTween final : public TweenState {
 public:
  ShakeTween(Runtime& runtime, Transform& transform, double duration, float strength, int vibrato,
             float randomness, bool fadeOut, Random& random);

  // Euler offsets in degrees at the end of each swing; the last is zero.
  const std::vector<Vec3>& Offsets() const { return offsets_; }
  // Each swing's share of the duration.
  const std::vector<double>& Shares() const { return shares_; }

 protected:
  void Startup() override;
  void Apply(int cycle, double u, bool silent) override;

 private:
  Ref<Transform> transform_;
  std::vector<Vec3> offsets_;
  std::vector<double> shares_;
  Quat startRotation_{1, 0, 0, 0};
  Vec3 startAngles_{0.0f};
};

}  // namespace engine::detail
