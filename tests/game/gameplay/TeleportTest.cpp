// Teleport pads: the cat and its following pets land on the exit, a caged pet stays, the pad and
// exit dress themselves at level start, the exit opens, and a pad without an exit.
#include <gtest/gtest.h>

#include "GameplaySceneTest.h"
#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/AnimationEventTriggerFeedbacksPlayer.h"
#include "game/gameplay/AutoScrollMaterial.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Princes.h"
#include "game/gameplay/Teleport.h"

using engine::Vec3;

namespace {

class TeleportTest : public GameplaySceneTest<HazardEvents> {
 protected:
  Teleport& Pad(const Vec3& at, engine::SceneObject* exit) {
    Teleport& pad = *level.Spawn("Prefabs/Props/Teleport", at).GetComponent<Teleport>();
    pad.TeleportExit = exit;
    return pad;
  }
};

}  // namespace

TEST_F(TeleportTest, CatAndItsFollowingPetLandOnTheExitAndACagedPetStays) {
  engine::SceneObject& exit = level.Spawn("Prefabs/Props/TeleportExit", {3, 0, 4});
  Pad({1, 0, 0}, &exit);
  Princes& caged = *level.Spawn("Prefabs/Pet/Pet", {-4, 0, 4}).GetComponent<Princes>();
  Princes& freed = *level.Spawn("Prefabs/Pet/Pet", {-3, 0, 0}).GetComponent<Princes>();
  caged.SetupPet(0);
  freed.SetupPet(1);
  Player& cat = *level.Spawn("Prefabs/Cat/Cat", {-5, 0, 0}).GetComponent<Player>();
  level.SetStick(1, 0);
  // The cat bumps into the second pet on its way, which then follows it onto the pad.
  ASSERT_TRUE(level.StepUntil([&] { return !events.teleports.empty(); }, 240));
  level.SetStick(0, 0);
  EXPECT_TRUE(freed.IsFollow());
  EXPECT_EQ(events.teleports.front().Get(), &exit.GetTransform());
  rt.Step();
  const Vec3 landing = exit.GetTransform().Position();
  EXPECT_LT(glm::length(cat.GetTransform().Position() - landing), 0.6f);
  EXPECT_LT(glm::length(freed.GetTransform().Position() - landing), 0.6f);
  EXPECT_EQ(caged.GetTransform().Position(), Vec3(-4, 0, 4));
}

TEST_F(TeleportTest, PadAndExitGetScrollingRingsAndOneEventReceiverEachAtLevelStart) {
  engine::SceneObject& exit = level.Spawn("Prefabs/Props/TeleportExit", {3, 0, 4});
  Teleport& pad = Pad({0, 0, 0}, &exit);
  // The exit's model already has a receiver: it keeps just that one.
  exit.GetTransform().GetChild(0).Owner().AddComponent<AnimationEventTriggerFeedbacksPlayer>();
  rt.StepFrames(2);
  engine::Transform& padModel = pad.GetTransform().GetChild(0);
  engine::Transform& exitModel = exit.GetTransform().GetChild(0);
  ASSERT_NE(padModel.GetChild(1).Owner().GetComponent<AutoScrollMaterial>(), nullptr);
  ASSERT_NE(exitModel.GetChild(0).Owner().GetComponent<AutoScrollMaterial>(), nullptr);
  EXPECT_EQ(padModel.Owner().GetComponents<AnimationEventTriggerFeedbacksPlayer>().size(), 1u);
  EXPECT_EQ(exitModel.Owner().GetComponents<AnimationEventTriggerFeedbacksPlayer>().size(), 1u);
  EXPECT_FALSE(padModel.Owner().GetComponent<AnimationEventTriggerFeedbacksPlayer>()->isCat);

  // The ring scrolls with the game clock: offset (time × -0.5, 0).
  rt.StepFrames(30);
  engine::Material& ring = padModel.GetChild(1).Owner().GetComponent<engine::MeshRenderer>()->GetMaterial();
  EXPECT_NEAR(ring.MainTextureOffset().x, static_cast<float>(rt.Time()) * -0.5f, 1e-4f);
  EXPECT_EQ(ring.MainTextureOffset().y, 0.0f);
}

TEST_F(TeleportTest, ExitOpensItsAnimatorOnEachArrival) {
  engine::SceneObject& exit = level.Spawn("Prefabs/Props/TeleportExit", {3, 0, 4});
  Pad({0, 0, 0}, &exit);
  engine::Animator& anim = *exit.GetComponent<engine::Animator>();
  anim.SetEnabled(false);  // keeps the trigger set for the test to read (the pose would use it up)
  level.Spawn("Prefabs/Cat/Cat", {0, 0, 0});
  ASSERT_TRUE(level.StepUntil([&] { return !events.teleports.empty(); }, 10));
  EXPECT_TRUE(anim.GetTrigger("Open"));
}

TEST_F(TeleportTest, PadWithoutAnExitWarnsOnceAndSendsTheCatNowhere) {
  Pad({0, 0, 0}, nullptr);
  Player& cat = *level.Spawn("Prefabs/Cat/Cat", {-2, 0, 0}).GetComponent<Player>();
  level.SetStick(1, 0);
  rt.StepFrames(40);
  EXPECT_TRUE(events.teleports.empty());
  EXPECT_GT(cat.GetTransform().Position().x, 1.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Teleport 'Teleport' has no TeleportExit"));
}
