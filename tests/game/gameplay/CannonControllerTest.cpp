// The carried cannon: its pickup, firing only while the cat stands still (the count pauses while it
// moves), the joystick tap, its shot stunning an officer, and the flight line.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GameplaySceneTest.h"
#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/RectTransform.h"  // FloatingJoystick.h uses it inline
#include "engine/input/FloatingJoystick.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "game/framework/EventDispatcher.h"
#include "game/gameplay/Bullet.h"
#include "game/gameplay/CannonController.h"
#include "game/gameplay/DrawProjection.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/Player.h"

using engine::Vec3;

namespace {

// Counts the shots that appear, frame by frame.
class ShotCounter {
 public:
  explicit ShotCounter(engine::Runtime& rt) : rt_(rt) {}
  // Steps one frame and returns how many new shots it made.
  int Step() {
    rt_.Step();
    int fresh = 0;
    for (Bullet* b : rt_.FindObjectsOfType<Bullet>()) {
      bool known = false;
      for (const auto& s : seen_) known = known || s.Get() == b;
      if (!known) {
        seen_.emplace_back(b);
        ++fresh;
      }
    }
    total_ += fresh;
    return fresh;
  }
  // Steps until a shot appears; the number of frames it took, or -1 when none came.
  int FramesToNextShot(int maxFrames) {
    for (int i = 1; i <= maxFrames; ++i)
      if (Step() > 0) return i;
    return -1;
  }
  int Total() const { return total_; }

 private:
  engine::Runtime& rt_;
  std::vector<engine::Ref<Bullet>> seen_;
  int total_ = 0;
};

class CannonControllerTest : public GameplaySceneTest<HazardEvents> {
 protected:
  CannonControllerTest() : GameplaySceneTest(8) {}
  // The cat walks into a cannon pickup on its right and stops just past it.
  Player& ArmedCat() {
    Player& cat = *level.Spawn(HazardTestScene::CannonCatPath(level), {-6, 0, 0}).GetComponent<Player>();
    level.Spawn("Prefabs/Cannon/CanonShooter", {-4, 0, 0});
    level.SetStick(1, 0);
    EXPECT_TRUE(level.StepUntil([&] { return cat.CanCannon(); }, 120));
    return cat;
  }
  CannonController& Cannon(Player& cat) { return *cat.Owner().GetComponentInChildren<CannonController>(); }
};

}  // namespace

TEST_F(CannonControllerTest, PickupIsCollectedOnceHowEverManyOfTheCatsCollidersReachIt) {
  Player& cat = *level.Spawn(HazardTestScene::CannonCatPath(level), {-6, 0, 0}).GetComponent<Player>();
  engine::SceneObject& pickup = level.Spawn("Prefabs/Cannon/CanonShooter", {-4, 0, 0});
  const float turn = cat.RotateSpeed();
  level.SetStick(1, 0);
  rt.StepFrames(60);
  EXPECT_EQ(events.collects, 1);
  EXPECT_FALSE(pickup.ActiveSelf());
  EXPECT_TRUE(cat.CannonModel()->ActiveSelf());
  EXPECT_NEAR(cat.RotateSpeed(), turn / 5.0f, 1e-4f);
}

TEST_F(CannonControllerTest, FiresOnlyWhileTheCatStandsStillAndMovingPausesTheCount) {
  Player& cat = ArmedCat();
  CannonController& cannon = Cannon(cat);
  ShotCounter shots(rt);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(shots.Step(), 0) << "fired while moving";

  level.SetStick(0, 0);
  for (int i = 0; i < 36; ++i) shots.Step();  // 0.6 s standing
  EXPECT_EQ(shots.Total(), 0);
  EXPECT_NEAR(cannon.CountTime(), 0.6f, 0.05f);

  level.SetStick(0, 1);
  for (int i = 0; i < 30; ++i) shots.Step();  // 0.5 s moving: paused, not reset
  EXPECT_EQ(shots.Total(), 0);
  EXPECT_NEAR(cannon.CountTime(), 0.6f, 0.05f);

  level.SetStick(0, 0);
  // The rest of the second, then one a second.
  EXPECT_NEAR(shots.FramesToNextShot(120), 24, 3);
  EXPECT_NEAR(shots.FramesToNextShot(120), 60, 2);
  EXPECT_NEAR(shots.FramesToNextShot(120), 60, 2);
}

TEST_F(CannonControllerTest, JoystickTouchFiresAtOnceOnlyWhileStandingStill) {
  Player& cat = ArmedCat();
  CannonController& cannon = Cannon(cat);
  ShotCounter shots(rt);
  shots.Step();
  // Moving: a touch does nothing.
  level.Joystick().OnTouchDown().Invoke();
  EXPECT_EQ(shots.Step(), 0);

  level.SetStick(0, 0);
  shots.Step();
  shots.Step();
  const float counted = cannon.CountTime();
  level.Joystick().OnTouchDown().Invoke();
  EXPECT_EQ(shots.Step(), 1);
  // The timed shots keep their own count.
  EXPECT_NEAR(cannon.CountTime(), counted + rt.DeltaTime(), 1e-4f);
}

// With the hiding item too, standing still turns the cat into a plant and hides the cannon's
// object. A touch fires from it; the timed shots go on as well, so one rule holds for both.
TEST_F(CannonControllerTest, AHiddenCannonFiresOnItsOwnAsOnATouch) {
  Player& cat = ArmedCat();
  Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::EatHidding{});
  rt.StepFrames(3);  // still moving: the disguise starts with the next stop
  ShotCounter shots(rt);
  level.SetStick(0, 0);
  shots.Step();
  shots.Step();
  ASSERT_FALSE(cat.CannonModel()->ActiveInHierarchy()) << "the plant hides the cannon";
  EXPECT_NEAR(shots.FramesToNextShot(120), 60, 3);
  EXPECT_NEAR(shots.FramesToNextShot(120), 60, 2);
  level.Joystick().OnTouchDown().Invoke();
  EXPECT_EQ(shots.Step(), 1);
}

TEST_F(CannonControllerTest, ShotFromTheCatStunsAnOfficerAndExplodes) {
  Player& cat = ArmedCat();
  level.SetStick(0, 0);
  rt.Step();
  const float x = cat.GetTransform().Position().x;
  // Facing +x, the shot comes down about 4.6 units ahead at the officer's chest; the officer faces
  // away and stands still.
  EnemyBase& officer = *level.Spawn("Prefabs/Police/Police", {x + 4.6f, 0, 0}, 90).GetComponent<EnemyBase>();
  ASSERT_TRUE(level.StepUntil([&] { return officer.IsDeathPlayer(); }, 180));
  EXPECT_TRUE(officer.Anim()->GetBool("isElectrized"));
  EXPECT_EQ(events.endGames, 0);
  EXPECT_EQ(events.playerShocks, 0);
  bool exploded = false;
  for (Bullet* b : rt.FindObjectsOfType<Bullet>()) exploded = exploded || b->Exploded();
  EXPECT_TRUE(exploded);
}

TEST_F(CannonControllerTest, FlightLineFollowsTheShotAndStopsNearSomethingCollidable) {
  Player& cat = ArmedCat();
  level.SetStick(0, 0);
  rt.Step();
  CannonController& cannon = Cannon(cat);
  DrawProjection& projection = *cannon.Owner().GetComponent<DrawProjection>();
  engine::LineRenderer& line = *projection.Line();
  const float x = cat.GetTransform().Position().x;

  struct Case {
    const char* name;
    int numPoints;
    float step;
    bool officerAhead;
    int samples;  // -1: cut short
    int shown;    // -1: every sample taken
  };
  const Case cases[] = {
      {"defaults, nothing in the way", 50, 0.1f, false, 500, 50},
      {"officer ahead", 50, 0.1f, true, -1, -1},
      {"short line", 10, 0.1f, false, 100, 10},
  };
  engine::SceneObject* officer = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.officerAhead && !officer) officer = &level.Spawn("Prefabs/Police/Police", {x + 4.0f, 0, 0}, 90);
    if (!c.officerAhead && officer) {
      rt.DestroyImmediate(*officer);
      officer = nullptr;
    }
    projection.numPoints = c.numPoints;
    projection.timeBetweenPoints = c.step;
    rt.Step();
    if (c.samples >= 0) {
      EXPECT_NEAR(projection.LastSampleCount(), c.samples, 1);
      EXPECT_FALSE(projection.LastTouched());
    } else {
      EXPECT_TRUE(projection.LastTouched());
      EXPECT_LT(projection.LastSampleCount(), c.numPoints);
    }
    EXPECT_EQ(line.PositionCount(), c.shown >= 0 ? c.shown : projection.LastSampleCount());
    // Every point is the launch under gravity at its sample time.
    const Vec3 p0 = cannon.ShotPoint->Position();
    const Vec3 v = cannon.LaunchVelocity();
    const float g = engine::PhysicsWorld::Of(rt).Gravity().y;
    for (int i = 0; i < line.PositionCount(); ++i) {
      const float t = c.step * static_cast<float>(i);
      const Vec3 expected(p0.x + v.x * t, p0.y + v.y * t + g * t * t / 2, p0.z + v.z * t);
      EXPECT_NEAR(glm::length(line.GetPosition(i) - expected), 0.0f, 1e-3f) << i;
    }
    if (c.officerAhead) {
      const Vec3 last = line.GetPosition(line.PositionCount() - 1);
      EXPECT_LT(glm::length(last - officer->GetTransform().Position()), 2.0f + 0.7f);
    }
  }

  // A step of zero would never finish the line: it is refused, with one warning naming the object.
  projection.timeBetweenPoints = 0.0f;
  rt.StepFrames(3);
  EXPECT_EQ(line.PositionCount(), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "timeBetweenPoints must be above 0"));
}
