// Doors: a closed leaf blocks an officer's view, the cat pushes it open away from itself and goes
// through, the door swings shut behind it, and it creaks for the cat and officers only.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameplayEvents.h"
#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/flow/SoundManager.h"
#include "game/gameplay/Door.h"
#include "game/gameplay/Player.h"

using engine::Vec3;

namespace {

// A room from (-4, -4) to (4, 4) cut in two along z = 0 by a wall with a door at x = 0.
struct DoorRoom {
  engine::LogCapture log;
  GameplayEvents events;
  HazardEvents hazards;
  engine::Runtime rt{GameplayTestScene::Options()};
  GameplayTestScene level{rt};
  Door* door = nullptr;

  DoorRoom() {
    HazardTestScene::RegisterTypes();
    HazardTestScene::Room(level, 4);
    level.AddWall(-4, 0, -1, 0);
    level.AddWall(1, 0, 4, 0);
    door = level.Spawn("Prefabs/Props/Door", {0, 0, 0}).GetComponent<Door>();
  }
  bool Caught() const {
    for (const auto& e : events.endGames)
      if (!e.isWin) return true;
    return false;
  }
};

}  // namespace

TEST(DoorTest, ClosedDoorHidesTheCatFromAnOfficerUntilTheCatPushesItOpen) {
  DoorRoom r;
  r.level.RegisterVariant("Prefabs/Police/Police", "Test/StandingPolice", [](nlohmann::json& root) {
    for (auto& c : root["components"])
      if (c["type"] == "EnemyBase") c["staticRotate"] = true;
  });
  // Facing the door from 2.5 in front of it; the cat stands 2 behind it, well inside the cone's reach.
  r.level.Spawn("Test/StandingPolice", {0, 0, -2.5f}, 0);
  r.level.Spawn("Prefabs/Cat/Cat", {0, 0, 2.0f});
  r.rt.StepFrames(120);
  EXPECT_TRUE(r.door->IsClosed());
  EXPECT_FALSE(r.Caught());

  // Walking up to the door opens it, away from the cat (toward the officer), and the way is seen.
  r.level.SetStick(0, -1);
  ASSERT_TRUE(r.level.StepUntil([&] { return r.Caught(); }, 120));
  EXPECT_GT(r.door->TargetAngle(), 0.0f);
  EXPECT_FALSE(r.door->IsClosed());
}

TEST(DoorTest, CatPushesThroughAndTheDoorSwingsShutBehindIt) {
  DoorRoom r;
  Player& cat = *r.level.Spawn("Prefabs/Cat/Cat", {0, 0, -3.0f}).GetComponent<Player>();
  r.rt.StepFrames(2);
  r.level.SetStick(0, 1);
  // The cat comes from behind (-z): the leaf swings to the front, away from it.
  ASSERT_TRUE(r.level.StepUntil([&] { return !r.door->IsClosed(); }, 60));
  EXPECT_LT(r.door->TargetAngle(), 0.0f);
  ASSERT_TRUE(r.level.StepUntil([&] { return cat.GetTransform().Position().z > 2.0f; }, 90));
  EXPECT_NEAR(cat.GetTransform().Position().x, 0.0f, 0.2f);  // straight through, not deflected
  r.level.SetStick(0, 0);
  EXPECT_TRUE(r.level.StepUntil([&] { return r.door->IsClosed(); }, 90));
}

TEST(DoorTest, DoorCreaksForTheCatAndForAnOfficerButNotForAPet) {
  struct Case {
    const char* name;
    const char* body;
    bool creaks;
  };
  const Case cases[] = {{"cat", "Prefabs/Cat/Cat", true},
                        {"officer", "Prefabs/Police/Police", true},
                        {"pet", "Prefabs/Pet/Pet", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    HazardEvents events;
    engine::Runtime rt(GameplayTestScene::Options());
    GameplayTestScene level(rt);
    HazardTestScene::RegisterTypes();
    HazardTestScene::Room(level, 4);
    engine::AudioSource& creak = HazardTestScene::SoundSource(level, SoundManager::Instance()->doorSound);
    level.Spawn("Prefabs/Props/Door", {0, 0, 0});
    rt.StepFrames(2);
    EXPECT_FALSE(creak.IsPlaying());
    // In the doorway, beside the closed leaf.
    level.Spawn(c.body, {0, 0, 0.6f});
    rt.StepFrames(2);
    EXPECT_EQ(creak.IsPlaying(), c.creaks);
  }
}
