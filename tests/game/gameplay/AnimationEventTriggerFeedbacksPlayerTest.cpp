// Animation-event receivers: only the cat's first feedback plays a footstep.
#include <gtest/gtest.h>

#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/flow/SoundManager.h"
#include "game/gameplay/AnimationEventTriggerFeedbacksPlayer.h"

TEST(AnimationEventTriggerFeedbacksPlayerTest, OnlyTheCatsFirstFeedbackPlaysAFootstep) {
  struct Case {
    bool isCat;
    void (AnimationEventTriggerFeedbacksPlayer::*feedback)();
    bool steps;
  };
  using R = AnimationEventTriggerFeedbacksPlayer;
  const Case cases[] = {
      {true, &R::PlayFeedback1, true},  {false, &R::PlayFeedback1, false}, {true, &R::PlayFeedback2, false},
      {true, &R::PlayFeedback3, false}, {true, &R::StopFeedback1, false},  {true, &R::StopFeedback2, false},
      {true, &R::StopFeedback3, false},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    engine::Runtime rt(GameplayTestScene::Options());
    GameplayTestScene level(rt);
    HazardTestScene::RegisterTypes();
    engine::AudioSource& step =
        HazardTestScene::SoundSource(level, SoundManager::Instance()->catStepSound, "Sounds/step.wav");
    engine::SceneObject& o = rt.CreateObject("Walker", level.LevelRoot().GetTransform());
    auto* receiver = o.AddComponent<AnimationEventTriggerFeedbacksPlayer>();
    receiver->isCat = c.isCat;
    (receiver->*c.feedback)();
    EXPECT_EQ(step.IsPlaying(), c.steps);
  }
}
