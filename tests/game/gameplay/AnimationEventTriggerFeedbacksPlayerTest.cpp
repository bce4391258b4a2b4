// Animation-event receivers: only the cat's first feedback plays a footstep, and the cat's walk
// calls it at every foot contact.
#include <gtest/gtest.h>

#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "game/flow/SoundManager.h"
#include "game/gameplay/AnimationEventTriggerFeedbacksPlayer.h"
#include "game/gameplay/Player.h"

namespace {
// Counts the events an animator fires beside it.
class EventCounter : public engine::Component, public engine::AnimationEventReceiver {
 public:
  // It sits on the same object as the footstep receiver and counts the same event on its own,
  // which separates a missing event from a missing sound.
  void OnAnimationEvent(std::string_view name) override {
    if (name == "PlayFeedback1") ++steps;
  }
  int steps = 0;
};
}  // namespace

TEST(AnimationEventTriggerFeedbacksPlayerTest, OnlyTheCatsFirstFeedbackPlaysAFootstep) {
  struct Case {
    bool isCat;
    void (AnimationEventTriggerFeedbacksPlayer::*feedback)();
    bool steps;
  };
  using R = AnimationEventTriggerFeedbacksPlayer;
  // Every feedback operation is tried on a cat, but only the first also on a walker that is not
  // one, since it is the only one that can sound.
  const Case cases[] = {
      {true, &R::PlayFeedback1, true},  {false, &R::PlayFeedback1, false}, {true, &R::PlayFeedback2, false},
      {true, &R::PlayFeedback3, false}, {true, &R::StopFeedback1, false},  {true, &R::StopFeedback2, false},
      {true, &R::StopFeedback3, false},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    // The runtime and the level are built anew for each row, so a footstep still playing from one
    // row cannot be taken for the next row's.
    engine::Runtime rt(GameplayTestScene::Options());
    GameplayTestScene level(rt);
    HazardTestScene::RegisterTypes();
    engine::AudioSource& step =
        HazardTestScene::SoundSource(level, SoundManager::Instance()->catStepSound, "Sounds/step.wav");
    engine::SceneObject& o = rt.CreateObject("Walker", level.LevelRoot().GetTransform());
    auto* receiver = o.AddComponent<AnimationEventTriggerFeedbacksPlayer>();
    receiver->isCat = c.isCat;
    (receiver->*c.feedback)();
    // The source is checked right after the call with no frame in between, so the feedback must
    // start the sound itself.
    EXPECT_EQ(step.IsPlaying(), c.steps);
  }
}

TEST(AnimationEventTriggerFeedbacksPlayerTest,
     TheCatsWalkPlaysAFootstepAtEachFootContactAndNoneStandingStill) {
  engine::LogCapture log;
  engine::Runtime rt(GameplayTestScene::Options());
  GameplayTestScene level(rt);
  HazardTestScene::RegisterTypes();
  HazardTestScene::Room(level, 6);
  engine::AudioSource& step =
      HazardTestScene::SoundSource(level, SoundManager::Instance()->catStepSound, "Sounds/step.wav");
  Player& cat = *level.Spawn("Prefabs/Cat/Cat", {-5, 0, 0}).GetComponent<Player>();
  rt.StepFrames(2);
  engine::SceneObject& model = cat.CurrentAnimator()->Owner();
  // The receiver has to come with the cat's prefab, as the test adds only the counter.
  ASSERT_NE(model.GetComponent<AnimationEventTriggerFeedbacksPlayer>(), nullptr);
  EventCounter& counter = *model.AddComponent<EventCounter>();

  // A second of standing still comes first, so that steps counted later can only come from
  // walking.
  rt.StepFrames(60);
  EXPECT_EQ(counter.steps, 0);
  EXPECT_FALSE(step.IsPlaying());

  // One second at the cat's pace (5 units a second): between four and five foot contacts.
  level.SetStick(1, 0);
  bool played = false;
  for (int i = 0; i < 60; ++i) {
    rt.Step();
    // The source is sampled every frame because a short footstep may have ended before the loop
    // does.
    played = played || step.IsPlaying();
  }
  EXPECT_GE(counter.steps, 4);
  EXPECT_LE(counter.steps, 5);
  EXPECT_TRUE(played);

  level.SetStick(0, 0);
  // The walk gets five frames to end before the count is taken, so a last foot contact in that
  // time is not held against standing still.
  rt.StepFrames(5);
  const int atStop = counter.steps;
  rt.StepFrames(60);
  EXPECT_EQ(counter.steps, atStop);
}
