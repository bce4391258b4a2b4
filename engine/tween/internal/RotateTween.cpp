// RotateTween: reads the rotation at start and interpolates angles (or turns about axes) from it.
#include "engine/tween/internal/RotateTween.h"

#include "engine/core/Transform.h"

namespace engine::detail {

// Captures the starting rotation once and builds every later rotation from it, so no error builds
// up from frame to frame. Startup reduces the four modes to one change in degrees per cycle, and
// Apply scales that change by the eased progress and combines it with the start as the mode
// requires. Startup must therefore run before Apply.
RotateTween::RotateTween(Runtime& runtime, Transform& transform, bool local, const Vec3& eulerDegrees,
                         RotateMode mode, double length)
    : TweenState(runtime, length), transform_(transform), local_(local), given_(eulerDegrees), mode_(mode) {
  SetTarget(&transform);
}

void RotateTween::Startup() {
  Transform& t = transform_.Checked();
  startRotation_ = local_ ? t.LocalRotation() : t.Rotation();
  startAngles_ = Math::ToEuler(startRotation_);
  switch (mode_) {
    case RotateMode::Fast: {
      const Vec3 end = relative ? startAngles_ + given_ : given_;
      for (int i = 0; i < 3; ++i) change_[i] = Math::DeltaAngle(startAngles_[i], end[i]);
      break;
    }
    case RotateMode::FastBeyond360:
      // Plain subtraction keeps whole turns: from 30 to 400 degrees is a change of 370.
      change_ = relative ? given_ : given_ - startAngles_;
      break;
    case RotateMode::WorldAxisAdd:
    case RotateMode::LocalAxisAdd:
      // The axis modes add by nature, so the relative flag plays no part.
      change_ = given_;
      break;
  }
  // The speed applies to the length of the combined change: (30, 40, 0) is 50 degrees, which takes
  // 2 seconds at 25 per second.
  if (speedBased) duration = duration > 0 ? glm::length(change_) / duration : 0.0;
}

void RotateTween::Apply(int cycle, double u, bool) {
  Transform* t = transform_.Get();
  if (!t) return;
  double amount = EaseOf(u);
  // Halfway through cycle 2, with a linear ease, the amount is 2.5 changes.
  if (loopType == LoopType::Incremental) amount += cycle;
  const Vec3 turn = change_ * static_cast<float>(amount);
  Quat q;
  switch (mode_) {
    case RotateMode::WorldAxisAdd:
      // The order of the product picks the axes: a turn on the left acts about the outer axes, one
      // on the right about the object's own.
      q = Math::Euler(turn) * startRotation_;
      break;
    case RotateMode::LocalAxisAdd:
      q = startRotation_ * Math::Euler(turn);
      break;
    default:
      q = Math::Euler(startAngles_ + turn);
      break;
  }
  if (local_)
    t->SetLocalRotation(q);
  else
    t->SetRotation(q);
}

}  // namespace engine::detail
