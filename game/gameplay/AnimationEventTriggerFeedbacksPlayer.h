// AnimationEventTriggerFeedbacksPlayer: receives the animation events of an animated model; on the
// cat's walk it plays the footsteps.
#pragma once

#include "engine/core/Component.h"

// The clips call the operations by name. Only PlayFeedback1 does anything, and only with isCat.
class AnimationEventTriggerFeedbacksPlayer : public engine::Component {
 public:
  // A footstep (SoundManager skips it while sound is off or a step still plays).
  void PlayFeedback1();
  void PlayFeedback2() {}
  void PlayFeedback3() {}
  void StopFeedback1() {}
  void StopFeedback2() {}
  void StopFeedback3() {}

  bool isCat = false;
};
