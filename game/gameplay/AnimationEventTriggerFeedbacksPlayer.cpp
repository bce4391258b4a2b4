// AnimationEventTriggerFeedbacksPlayer: the footstep.
#include "game/gameplay/AnimationEventTriggerFeedbacksPlayer.h"

#include "game/flow/SoundManager.h"

void AnimationEventTriggerFeedbacksPlayer::PlayFeedback1() {
  if (isCat) SoundManager::Instance()->PlayCatStepSound();
}
