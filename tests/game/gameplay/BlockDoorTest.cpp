// The rescue door: shut (showing its hint) until the cat bumps it with exactly three followers.
#include <gtest/gtest.h>

#include "GameplayEvents.h"
#include "GameplaySceneTest.h"
#include "GameplayTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/BlockDoor.h"
#include "game/gameplay/Player.h"

using engine::Vec3;

namespace {

class BlockDoorTest : public GameplaySceneTest<GameplayEvents> {
 protected:
  BlockDoorTest() : GameplaySceneTest(0) {}

  // Spawns the pets in a row at z = -5, away from cat and door: three of them stand at x = -5, -4
  // and -3.
  void AddFollowers(Player& cat, int n) {
    for (int i = 0; i < n; ++i) cat.AddPetRecue(level.Spawn("Prefabs/Pet/Pet", {-5.0f + i, 0, -5}));
  }
};

TEST_F(BlockDoorTest, OpensForGoodOnlyWithThreeFollowersAndShowsItsHintOtherwise) {
  struct Case {
    int followers;
    bool opens;
  };
  // Four followers must fail just as two do, because the door asks for exactly three and not for
  // at least three.
  for (const Case c : {Case{0, false}, Case{2, false}, Case{4, false}, Case{3, true}}) {
    BlockDoor& door = *level.Spawn("Prefabs/Pickups/BlockDoor", {3, 0, 3}).GetComponent<BlockDoor>();
    Player& cat = *level.Spawn("Prefabs/Cat/Cat", {0, 0, 0}).GetComponent<Player>();
    AddFollowers(cat, c.followers);
    // The contact is delivered by hand, so the outcome depends on the follower count alone and not
    // on movement or physics.
    door.OnCollisionEnter(*cat.GetComponent<engine::Collider>());
    // An open door is one whose box is switched off; the hint is the exact opposite, shown when
    // the bump did not open it.
    EXPECT_EQ(door.GetComponent<engine::BoxCollider>()->Enabled(), !c.opens) << c.followers;
    EXPECT_EQ(door.text->ActiveSelf(), !c.opens) << c.followers;
    // The opened door is seen to open: its leaf swings about the hinge; a shut one stays square.
    rt.StepFrames(40);
    EXPECT_NEAR(door.leaf->LocalEulerAngles().y, c.opens ? BlockDoor::kOpenAngle : 0.0f, 0.5f) << c.followers;
    // Removed at once, so the next row starts with a new door and a cat that has no followers.
    rt.DestroyImmediate(cat.Owner());
    rt.DestroyImmediate(door.Owner());
  }
}

TEST_F(BlockDoorTest, StaysOpenAndKeepsItsHintOnceShown) {
  BlockDoor& door = *level.Spawn("Prefabs/Pickups/BlockDoor", {3, 0, 3}).GetComponent<BlockDoor>();
  Player& cat = *level.Spawn("Prefabs/Cat/Cat", {0, 0, 0}).GetComponent<Player>();
  // The first bump comes with no followers and brings up the hint; the second, with three, opens
  // the door.
  door.OnCollisionEnter(*cat.GetComponent<engine::Collider>());
  AddFollowers(cat, 3);
  door.OnCollisionEnter(*cat.GetComponent<engine::Collider>());
  EXPECT_FALSE(door.GetComponent<engine::BoxCollider>()->Enabled());
  // Opening does not take the hint away again, so it may stand beside an open door.
  EXPECT_TRUE(door.text->ActiveSelf());
}

TEST_F(BlockDoorTest, ABodyTaggedPlayerWithoutAPlayerIsWarnedAboutAndIgnored) {
  BlockDoor& door = *level.Spawn("Prefabs/Pickups/BlockDoor", {3, 0, 3}).GetComponent<BlockDoor>();
  engine::SceneObject& impostor = rt.CreateObject("Impostor", level.LevelRoot().GetTransform());
  // The tag alone gets the body past the first test; the door then looks for a Player on it and
  // finds none.
  impostor.SetTag("Player");
  impostor.AddComponent<engine::Rigidbody>();
  auto* sphere = impostor.AddComponent<engine::SphereCollider>();
  door.OnCollisionEnter(*sphere);
  EXPECT_TRUE(door.GetComponent<engine::BoxCollider>()->Enabled());
  // The bump is ignored completely: even the hint, which a cat with too few followers would bring
  // up, stays hidden.
  EXPECT_FALSE(door.text->ActiveSelf());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "carries no Player"));
}

TEST_F(BlockDoorTest, TheCatWalksThroughTheOpenedDoor) {
  level.AddFloor(-3, -1, 6, 1);
  // Walls on both sides form a lane, so the cat can only get past x = 2 through the door.
  level.AddWall(-4, -2, 7, -2);
  level.AddWall(-4, 2, 7, 2);
  level.Spawn("Prefabs/Pickups/BlockDoor", {2, 0, 0}, 90);
  Player& cat = *level.Spawn("Prefabs/Cat/Cat", {-1, 0, 0}).GetComponent<Player>();
  rt.StepFrames(2);
  level.SetStick(1, 0);
  // At 5 units a second these 90 frames would carry a free cat 7.5 units, from -1 to 6.5, so
  // stopping short of 1.6 means the door held it.
  rt.StepFrames(90);
  EXPECT_LT(cat.GetTransform().Position().x, 1.6f);  // blocked
  AddFollowers(cat, 3);
  // The door decides when a contact begins. The cat is still pressed against it, so it must step
  // back and bump again for the new followers to count.
  level.SetStick(-1, 0);
  rt.StepFrames(15);
  level.SetStick(1, 0);
  rt.StepFrames(90);
  EXPECT_GT(cat.GetTransform().Position().x, 3.0f);  // through
}

}  // namespace
