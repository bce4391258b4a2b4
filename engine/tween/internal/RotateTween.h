// RotateTween: a transform's rotation turned to or by Euler angles, in the four rotate modes.
//
// Internal to engine/tween.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/internal/TweenState.h"

namespace engine::detail {

class RotateTween final : public TweenState {
 public:
  RotateTween(Runtime& runtime, Transform& transform, bool local, const Vec3& eulerDegrees, RotateMode mode,
              double duration);

 protected:
  void Startup() override;
  void Apply(int cycle, double u, bool silent) override;

 private:
  Ref<Transform> transform_;
  bool local_;
  Vec3 given_;
  RotateMode mode_;
  Quat startRotation_{1, 0, 0, 0};
  Vec3 startAngles_{0.0f};
  Vec3 change_{0.0f};  // degrees over one cycle
};

}  // namespace engine::detail
