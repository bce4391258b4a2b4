// Leaving the window or the app pauses play: officers, the cat, game-time tweens and delayed calls
// hold still while the player is away and go on from the same point on return.
#include <gtest/gtest.h>

#include "GameplaySceneTest.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/Player.h"

using engine::Vec3;

namespace {

class PauseWhenAwayTest : public GameplaySceneTest<GameplayEvents> {
 protected:
  engine::Input& input = rt.GetService<engine::Input>();
};

// Everything that moves in play, read at one moment.
struct Snapshot {
  Vec3 officer, cat, box;
  double time;
  bool called;
  bool operator==(const Snapshot&) const = default;
};

}  // namespace

TEST_F(PauseWhenAwayTest, PlayHoldsStillWhileAwayAndResumesWhereItWas) {
  EnemyBase& officer = *level.Spawn("Prefabs/Police/Police", {-4, 0, 3}, 90).GetComponent<EnemyBase>();
  officer.points = {&level.AddWayPoint({-4, 0, 3}, 90).GetTransform(),
                    &level.AddWayPoint({3, 0, 3}, 270).GetTransform()};
  Player& cat = *level.Spawn("Prefabs/Cat/Cat", {4, 0, -4}).GetComponent<Player>();
  engine::SceneObject& box = rt.CreateObject("Box", &level.Level());
  engine::Tweens::Move(box.GetTransform(), Vec3(10, 0, 0), 4.0f).SetUpdate(false);
  bool called = false;
  engine::Tweens::DelayedCall(
      1.5f, [&] { called = true; }, false);
  auto now = [&] {
    return Snapshot{officer.GetTransform().Position(), cat.GetTransform().Position(),
                    box.GetTransform().Position(), rt.Time(), called};
  };

  level.SetStick(-1, 0);
  input.InjectKey(engine::KeyCode::Space, true);  // held when the player leaves
  rt.StepFrames(60);
  const Snapshot before = now();
  ASSERT_GT(before.box.x, 1.0f);
  ASSERT_FALSE(before.called);

  input.InjectFocus(false);
  rt.Step();  // the frame that hears the focus loss
  const Snapshot away = now();
  EXPECT_TRUE(rt.Paused());
  rt.StepFrames(300);
  EXPECT_EQ(now(), away) << "five seconds away moved nothing";
  EXPECT_FALSE(input.GetKey(engine::KeyCode::Space)) << "a key let go elsewhere is released";

  input.InjectFocus(true);
  rt.StepFrames(2);
  EXPECT_FALSE(rt.Paused());
  // The step that hears the return only reads input; play goes on with the next one.
  EXPECT_NEAR(rt.Time(), away.time + 1.0 / 60.0, 1e-6);
  ASSERT_TRUE(level.StepUntil([&] { return called; }, 120));
  EXPECT_NEAR(rt.Time(), 1.5, 0.02) << "the delayed call kept its game-time delay";
  EXPECT_GT(officer.GetTransform().Position().x, away.officer.x) << "the patrol goes on";
  EXPECT_TRUE(events.endGames.empty());
}

TEST_F(PauseWhenAwayTest, ARunThatMustGoOnIgnoresTheWindowsFocus) {
  engine::RuntimeOptions options = GameplayTestScene::Options();
  options.pauseWhenAway = false;
  engine::Runtime timed(options);
  engine::Input& timedInput = timed.GetService<engine::Input>();
  timedInput.InjectFocus(false);
  timed.StepFrames(3);
  EXPECT_FALSE(timed.Paused());
  EXPECT_NEAR(timed.Time(), 3.0 / 60.0, 1e-6);
}
