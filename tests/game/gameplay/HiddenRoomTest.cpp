// Hidden rooms: the roof goes while the cat is inside and comes back as it leaves.
#include <gtest/gtest.h>

#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/gameplay/HiddenRoom.h"
#include "game/gameplay/Player.h"

TEST(HiddenRoomTest, RoofIsHiddenWhileTheCatIsInsideOnly) {
  engine::LogCapture log;
  HazardEvents events;
  engine::Runtime rt(GameplayTestScene::Options());
  GameplayTestScene level(rt);
  HazardTestScene::RegisterTypes();
  HazardTestScene::Room(level, 5);
  HiddenRoom& room = *level.Spawn("Prefabs/Props/HiddenRoom", {0, 0, 0}).GetComponent<HiddenRoom>();
  // A pet walking in changes nothing.
  level.Spawn("Prefabs/Pet/Pet", {0, 0, 0});
  Player& cat = *level.Spawn("Prefabs/Cat/Cat", {-3, 0, 0}).GetComponent<Player>();
  rt.StepFrames(2);
  EXPECT_TRUE(room.Top()->ActiveSelf());

  struct Leg {
    float untilX;
    bool roof;
  };
  // Walking in from the left, standing under the roof, and out on the right.
  const Leg legs[] = {{-0.3f, false}, {3.0f, true}};
  level.SetStick(1, 0);
  for (const Leg& leg : legs) {
    ASSERT_TRUE(level.StepUntil([&] { return cat.GetTransform().Position().x > leg.untilX; }, 120));
    rt.StepFrames(2);
    EXPECT_EQ(room.Top()->ActiveSelf(), leg.roof) << leg.untilX;
  }
}
