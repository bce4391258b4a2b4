// Turrets: the two-shot burst 0.3 s of real time apart, its timer, and a turret shot ending the
// level on the cat.
#include <gtest/gtest.h>

#include <vector>

#include "GameplaySceneTest.h"
#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/gameplay/AutomaticCannon.h"
#include "game/gameplay/Bullet.h"
#include "game/gameplay/Player.h"

using engine::Vec3;

namespace {

class AutomaticCannonTest : public GameplaySceneTest<HazardEvents> {
 protected:
  AutomaticCannonTest() : GameplaySceneTest(8) {}

  // Frame numbers (counted from now) at which new shots appear, over `frames` frames.
  std::vector<int> ShotFrames(int frames, const std::function<void(int)>& eachFrame = {}) {
    std::vector<int> at;
    std::vector<engine::Ref<Bullet>> seen;
    for (int f = 1; f <= frames; ++f) {
      if (eachFrame) eachFrame(f);
      rt.Step();
      for (Bullet* b : rt.FindObjectsOfType<Bullet>()) {
        bool known = false;
        for (const auto& s : seen) known = known || s.Get() == b;
        if (!known) {
          seen.emplace_back(b);
          at.push_back(f);
        }
      }
    }
    return at;
  }
};

}  // namespace

TEST_F(AutomaticCannonTest, FiresTwoShotsThreeTenthsApartEveryInterval) {
  // Facing a wall four cells away: the shots explode there.
  level.Spawn("Prefabs/Cannon/AutomaticCannon", {4, 0, 0}, 90);
  // 1.5 s is frame 90, 0.3 s later frame 108; then again from frame 90.
  const std::vector<int> at = ShotFrames(200);
  ASSERT_EQ(at.size(), 4u);
  EXPECT_NEAR(at[0], 90, 1);
  EXPECT_NEAR(at[1] - at[0], 18, 1);
  EXPECT_NEAR(at[2] - at[0], 90, 1);
  EXPECT_NEAR(at[3] - at[2], 18, 1);
  // A shot leaves the muzzle along the turret's forward at 15.
  for (Bullet* b : rt.FindObjectsOfType<Bullet>()) {
    if (b->Exploded()) continue;
    EXPECT_NEAR(b->GetComponent<engine::Rigidbody>()->Velocity().x, 15.0f, 0.5f);
  }
}

TEST_F(AutomaticCannonTest, SecondShotCountsRealTimeWhateverTheTimeScale) {
  level.Spawn("Prefabs/Cannon/AutomaticCannon", {4, 0, 0}, 90);
  // Slowed right after the first shot: the timer slows with the game, the second shot does not.
  bool slowed = false;
  const std::vector<int> at = ShotFrames(140, [&](int) {
    if (!slowed && !rt.FindObjectsOfType<Bullet>().empty()) {
      rt.SetTimeScale(0.25f);
      slowed = true;
    }
  });
  ASSERT_GE(at.size(), 2u);
  EXPECT_NEAR(at[1] - at[0], 18, 1);
  rt.SetTimeScale(1.0f);
}

TEST_F(AutomaticCannonTest, TurretShotKillsTheCatAndExplodes) {
  Player& cat = *level.Spawn("Prefabs/Cat/Cat", {0, 0, 0}).GetComponent<Player>();
  level.Spawn("Prefabs/Cannon/AutomaticCannon", {-4, 0, 0}, 90);
  ASSERT_TRUE(level.StepUntil([&] { return events.playerShocks > 0; }, 150));
  EXPECT_TRUE(cat.IsFinish());
  EXPECT_TRUE(cat.CurrentAnimator()->GetBool("Electrized"));
  std::vector<Bullet*> shots = rt.FindObjectsOfType<Bullet>();
  ASSERT_FALSE(shots.empty());
  EXPECT_TRUE(shots.front()->Exploded());
}

TEST_F(AutomaticCannonTest, TurretWithoutAMuzzleWarnsOnceAndFiresNothing) {
  engine::SceneObject& o = rt.CreateObject("BareTurret", level.LevelRoot().GetTransform());
  AutomaticCannon& turret = *o.AddComponent<AutomaticCannon>();
  rt.StepFrames(400);
  EXPECT_TRUE(rt.FindObjectsOfType<Bullet>().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AutomaticCannon 'BareTurret' has no bulletCre"));
  EXPECT_LT(turret.CountTime(), 1.5f);
}
