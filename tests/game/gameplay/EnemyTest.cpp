// Police officers: patrols on the navigation mesh, the catch through the view cone and what keeps
// the cat unseen (walls, the plant disguise, safe areas, a pet still in its cage), stuns and the end
// of the level.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "GameplayEvents.h"
#include "GameplaySceneTest.h"
#include "GameplayTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "game/framework/EventDispatcher.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Princes.h"

using engine::Vec3;
using Vantrel::EventDispatcher;
using Vantrel::EventKey;

namespace {

// A room from (-6, -6) to (6, 6) walled around. The officer walks between (-4, 3) and (-1, 3)
// facing +x on the way out; whatever stands at (2, 3) is in plain view from (-1, 3).
struct Patrol {
  EnemyBase* officer = nullptr;
  Player* cat = nullptr;
};

class EnemyTest : public GameplaySceneTest<GameplayEvents> {
 protected:
  EnemyTest() : GameplaySceneTest(0) {}

  void Room(bool splitByWall) {
    level.AddFloor(-6, -6, 6, 6);
    level.AddWall(-7, -7, 7, -7);
    level.AddWall(-7, 7, 7, 7);
    level.AddWall(-7, -6, -7, 6);
    level.AddWall(7, -6, 7, 6);
    if (splitByWall) level.AddWall(0, -6, 0, 6);
    level.BuildNavMesh();
  }

  EnemyBase& Officer(const Vec3& at, float heading, std::vector<engine::SceneObject*> route) {
    EnemyBase& officer = *level.Spawn("Prefabs/Police/Police", at, heading).GetComponent<EnemyBase>();
    for (engine::SceneObject* p : route) officer.points.emplace_back(&p->GetTransform());
    return officer;
  }

  EnemyBase& WalkingOfficer() {
    return Officer({-4, 0, 3}, 90, {&level.AddWayPoint({-4, 0, 3}, 90), &level.AddWayPoint({-1, 0, 3}, 270)});
  }

  Player& Cat(const Vec3& at) { return *level.Spawn("Prefabs/Cat/Cat", at).GetComponent<Player>(); }

  bool Caught(int frames) {
    return level.StepUntil(
        [&] {
          for (const auto& e : events.endGames)
            if (!e.isWin) return true;
          return false;
        },
        frames);
  }
};

TEST_F(EnemyTest, OfficerWalksItsWayPointsAndWaitsAtEach) {
  Room(false);
  EnemyBase& officer = WalkingOfficer();
  Cat({5, 0, -5});  // out of sight the whole time
  engine::NavMeshAgent& agent = *officer.Agent();
  EXPECT_EQ(agent.Speed(), officer.speedMove);

  rt.Step();
  // At its first point already: it keeps waiting there, then leaves for the second.
  EXPECT_EQ(officer.DestPoint(), 1);
  ASSERT_TRUE(level.StepUntil([&] { return officer.GetTransform().Position().x > -2.5f; }, 6 * 60));
  EXPECT_GT(officer.Anim()->GetFloat("MoveSpeed"), 0.5f);  // the agent's speed while walking
  ASSERT_TRUE(level.StepUntil([&] { return officer.GetTransform().Position().x > -1.3f; }, 6 * 60));
  ASSERT_TRUE(level.StepUntil([&] { return officer.DestPoint() == 0; }, 4 * 60));
  ASSERT_TRUE(level.StepUntil([&] { return officer.GetTransform().Position().x < -3.7f; }, 6 * 60));
  EXPECT_NEAR(officer.GetTransform().Position().z, 3.0f, 0.2f);
  EXPECT_TRUE(events.endGames.empty());
}

// A win or a loss elsewhere stops every officer; the walk cycle must stop with it, or the officer
// walks on the spot behind the result screen.
TEST_F(EnemyTest, TheEndOfTheLevelBringsAWalkingOfficerToRest) {
  Room(false);
  EnemyBase& officer = WalkingOfficer();
  Cat({5, 0, -5});
  ASSERT_TRUE(level.StepUntil([&] { return officer.Anim()->GetFloat("MoveSpeed") > 0.5f; }, 6 * 60));
  Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::EndGame(true, false));
  rt.StepFrames(10);
  EXPECT_TRUE(officer.Agent()->IsStopped());
  EXPECT_EQ(officer.Anim()->GetFloat("MoveSpeed"), 0.0f);
}

struct SightCase {
  std::string name;
  bool wall;       // a wall between the officer's route and the spot
  bool plant;      // the cat there is disguised as a plant
  bool safeArea;   // the cat there stands in a safe area
  int pet;         // 0: the cat there; 1: a caged pet there; 2: a following pet there
  bool wonBefore;  // the level was already won
  bool caught;
};

class EnemySightTest : public EnemyTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(EnemySightTest, CatchOnlyWhatTheConeCanSee) {
  const SightCase& c = GetParam();
  Room(c.wall);
  const Vec3 spot{2, 0, 3};
  if (c.safeArea) {
    engine::SceneObject& area = level.Spawn("Prefabs/Pickups/SafeArea", spot);
    area.GetTransform().SetLocalScale({2, 1, 2});
  }
  if (c.pet == 0) {
    Player& cat = Cat(spot);
    if (c.plant) {
      EventDispatcher::Instance().Dispatch(EventKey::EatHidding{});
      level.SetStick(0, 1);
      rt.StepFrames(2);
      level.SetStick(0, 0);
      rt.StepFrames(2);
      ASSERT_TRUE(cat.PlantModel()->ActiveSelf());
    }
  } else {
    Cat({5, 0, -5});
    Princes& pet = *level.Spawn("Prefabs/Pet/Pet", spot).GetComponent<Princes>();
    pet.SetupPet(1);
    pet.isFollow = c.pet == 2;
  }
  WalkingOfficer();
  if (c.wonBefore) EventDispatcher::Instance().Dispatch(EventKey::EndGame(true, false));

  EXPECT_EQ(Caught(8 * 60), c.caught);
  size_t losses = 0;
  for (const auto& e : events.endGames) losses += e.isWin ? 0 : 1;
  EXPECT_EQ(losses, c.caught ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemySightTest,
                         ::testing::Values(SightCase{"CatInPlainView", false, false, false, 0, false, true},
                                           SightCase{"CatBehindAWall", true, false, false, 0, false, false},
                                           SightCase{"CatAsAPlant", false, true, false, 0, false, false},
                                           SightCase{"CatInASafeArea", false, false, true, 0, false, false},
                                           SightCase{"CagedPet", false, false, false, 1, false, false},
                                           SightCase{"FollowingPet", false, false, false, 2, false, true},
                                           SightCase{"AfterAWin", false, false, false, 0, true, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(EnemyTest, CatchStopsTheOfficerAndOnlyTheFirstOfficerEndsTheLevel) {
  Room(false);
  Cat({2, 0, 3});
  EnemyBase& first = WalkingOfficer();
  EnemyBase& second = Officer({2, 0, 0}, 0, {});  // stands right below the cat, facing it
  ASSERT_TRUE(Caught(8 * 60));
  rt.StepFrames(30);
  EXPECT_EQ(events.endGames.size(), 1u);
  EXPECT_TRUE(first.IsDeathPlayer());
  EXPECT_TRUE(second.IsDeathPlayer());
  EnemyBase& catcher = second.Anim()->GetBool("isCatch") ? second : first;
  EXPECT_TRUE(catcher.Agent()->IsStopped());
  EXPECT_EQ(catcher.Anim()->GetFloat("MoveSpeed"), 0.0f);
  // The alert colour stays, its alpha pulsing so the alert reads without colour too.
  const engine::Color shown = catcher.Cone()->LightMat()->GetColor();
  const engine::Color alert = catcher.Cone()->alertColor;
  EXPECT_EQ(engine::Vec3(shown), engine::Vec3(alert));
  EXPECT_LE(shown.a, alert.a);
  EXPECT_GE(shown.a, alert.a * 0.5f - 1e-4f);
}

TEST_F(EnemyTest, OfficerWithoutARouteSpinsByTimeRotatePerFrameUnlessStatic) {
  level.RegisterVariant("Prefabs/Police/Police", "Test/StaticPolice", [](nlohmann::json& root) {
    for (auto& c : root["components"])
      if (c["type"] == "EnemyBase") c["staticRotate"] = true;
  });
  Room(false);
  Cat({5, 0, -5});
  EnemyBase& spinner = Officer({-3, 0, -3}, 0, {});
  engine::SceneObject& point = level.AddWayPoint({-3, 0, 3}, 0);
  EnemyBase& single = Officer({-3, 0, 3}, 0, {&point});
  engine::SceneObject& statue = level.Spawn("Test/StaticPolice", {-3, 0, 0}, 30);
  rt.StepFrames(20);
  EXPECT_NEAR(spinner.GetTransform().EulerAngles().y, 20 * 0.5f, 0.01f);
  EXPECT_NEAR(single.GetTransform().EulerAngles().y, 20 * 0.5f, 0.01f);
  EXPECT_NEAR(single.GetTransform().Position().z, 3.0f, 0.01f);  // one way point: never walks
  EXPECT_NEAR(statue.GetTransform().EulerAngles().y, 30.0f, 0.01f);
}

TEST_F(EnemyTest, ElectrizedOfficerIsOutForTheLevelAndItsModelDropsAfterASecondOfRealTime) {
  Room(false);
  Cat({5, 0, -5});
  EnemyBase& officer = WalkingOfficer();
  rt.StepFrames(10);
  engine::Transform& model = officer.Anim()->GetTransform();
  model.SetLocalPosition({0, 0.4f, 0});
  officer.Electrized();
  EXPECT_TRUE(officer.IsDeathPlayer());
  EXPECT_TRUE(officer.Anim()->GetBool("isElectrized"));
  EXPECT_FALSE(officer.Cone()->Owner().ActiveSelf());
  EXPECT_TRUE(officer.GetComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_TRUE(officer.GetComponent<engine::Rigidbody>()->freezeRotation);
  EXPECT_FALSE(officer.GetComponent<engine::SphereCollider>()->Enabled());
  rt.StepSeconds(1.0);
  EXPECT_FALSE(log.Contains("giat"));
  rt.StepSeconds(0.3);
  EXPECT_TRUE(log.Contains("giat"));
  EXPECT_EQ(model.LocalPosition().y, 0.0f);
  // A second shock and a catch change nothing now.
  officer.Electrized();
  officer.AttackPlayer();
  EXPECT_TRUE(events.endGames.empty());
}

TEST_F(EnemyTest, EndOfTheLevelStopsEveryOfficer) {
  Room(false);
  Cat({5, 0, -5});
  EnemyBase& officer = WalkingOfficer();
  rt.StepFrames(90);
  EventDispatcher::Instance().Dispatch(EventKey::EndGame(true, false));
  EXPECT_TRUE(officer.IsDeathPlayer());
  EXPECT_TRUE(officer.Agent()->IsStopped());
  const Vec3 at = officer.GetTransform().Position();
  rt.StepFrames(60);
  EXPECT_NEAR(glm::distance(at, officer.GetTransform().Position()), 0.0f, 0.05f);
}

}  // namespace
