// AnimationEventTriggerFeedbacksPlayer: the footstep.
#include "game/gameplay/AnimationEventTriggerFeedbacksPlayer.h"

#include "game/flow/SoundManager.h"

// Turns the names that animation events carry into method calls; the one call with an effect asks
// the shared SoundManager for a footstep, provided isCat is set.
void AnimationEventTriggerFeedbacksPlayer::PlayFeedback1() {
  if (isCat) SoundManager::Instance()->PlayCatStepSound();
}

void AnimationEventTriggerFeedbacksPlayer::OnAnimationEvent(std::string_view name) {
  // A name outside these six matches no branch and is dropped silently.
  if (name == "PlayFeedback1")
    PlayFeedback1();
  else if (name == "PlayFeedback2")
    PlayFeedback2();
  else if (name == "PlayFeedback3")
    PlayFeedback3();
  else if (name == "StopFeedback1")
    StopFeedback1();
  else if (name == "StopFeedback2")
    StopFeedback2();
  else if (name == "StopFeedback3")
    StopFeedback3();
}
