// AnimationEventTriggerFeedbacksPlayer: receives the animation events of an animated model; on the
// cat's walk it plays the footsteps.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Animator.h"

// The clips call the operations by name (the Animator beside it fires "PlayFeedback1" at each foot
// contact of the walk). Only PlayFeedback1 does anything, and only with isCat.
class AnimationEventTriggerFeedbacksPlayer : public engine::Component, public engine::AnimationEventReceiver {
 public:
  void OnAnimationEvent(std::string_view name) override;
  // A footstep (SoundManager skips it while sound is off or a step still plays).
  void PlayFeedback1();
  void PlayFeedback2() {}
  void PlayFeedback3() {}
  void StopFeedback1() {}
  void StopFeedback2() {}
  void StopFeedback3() {}

  bool isCat = false;
};
