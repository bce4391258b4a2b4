// The finish: an ordinary level is won by any of the cat's colliders; a rescue level only by the
// cat's root collider with three freed pets, and hands over the first unowned pet as a gift.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayEvents.h"
#include "GameplaySceneTest.h"
#include "GameplayTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/data/PlayerData.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Princes.h"
#include "game/gameplay/TargetFinish.h"

using engine::Vec3;

namespace {

// Tests the finish in two ways: by passing chosen colliders straight to OnTriggerEnter, and by
// letting the cat walk a whole corridor to it. The level kind is set first because it decides
// which rule applies, and bought looks must be in PlayerData before the finish is entered because
// the gift is chosen then. The outcome is read from the end-of-game and reward events recorded in
// `events`. RescueCase describes one row of the table that feeds the rescue rules through a single
// test body.
struct RescueCase {
  std::string name;
  std::vector<int> petIds;  // looks of the freed pets, in freeing order
  std::vector<int> owned;   // looks the player owns besides look 0
  std::string collider;     // which of the cat's colliders enters
  bool freedByTouch;        // false: added without the cat's Rescue flag
  bool ends;
  // Read only when `ends` is true. It is also the value expected in the end event's `rescue`
  // field.
  bool gift;
  // Read only when `gift` is true; the other rows leave it at 0.
  int giftId;
};

class TargetFinishTest : public GameplaySceneTest<GameplayEvents> {
 protected:
  TargetFinishTest() : GameplaySceneTest(0) {}
};

// TEST_P needs a fixture with a parameter. Deriving a separate one leaves the plain TEST_F tests
// below on the base, free of parameters.
class RescueFinishTest : public TargetFinishTest, public ::testing::WithParamInterface<RescueCase> {};

TEST_P(RescueFinishTest, RescueLevelFinish) {
  const RescueCase& c = GetParam();
  for (int id : c.owned) ASSERT_TRUE(PlayerData::BuySkin(id));
  level.SetLevelKind(ConditionLevel::Rescue);
  TargetFinish& finish = *level.Spawn("Prefabs/Pickups/TargetFinish", {5, 0, 5}).GetComponent<TargetFinish>();
  Player& cat = *level.Spawn("Prefabs/Cat/Cat", {0, 0, 0}).GetComponent<Player>();
  // Raised by 1.5 before each use, so three pets stand at x = -2.5, -1 and 0.5.
  float x = -4;
  for (int id : c.petIds) {
    Princes& pet = *level.Spawn("Prefabs/Pet/Pet", {x += 1.5f, 0, -4}).GetComponent<Princes>();
    pet.SetupPet(id);
    // A touch goes through the pet and also sets the cat's Rescue flag; AddPetRecue puts the pet
    // on the cat's list but leaves the flag unset. That difference is what the
    // WithoutTheRescueFlag row tests.
    if (c.freedByTouch)
      pet.OnCollisionEnter(*cat.GetComponent<engine::Collider>());
    else
      cat.AddPetRecue(pet.Owner());
  }
  engine::Collider& entering =
      c.collider == "Pet" ? *cat.GetComponent<engine::Collider>()
                          : *cat.GetTransform().Find(c.collider)->Owner().GetComponent<engine::Collider>();
  finish.OnTriggerEnter(entering);

  if (!c.ends) {
    EXPECT_TRUE(events.endGames.empty());
    EXPECT_TRUE(events.rewards.empty());
    return;
  }
  ASSERT_EQ(events.endGames.size(), 1u);
  EXPECT_TRUE(events.endGames[0].isWin);
  // The flag follows the gift, not the level kind: a rescue level won with all looks owned still
  // reports false.
  EXPECT_EQ(events.endGames[0].rescue, c.gift);
  if (c.gift) {
    EXPECT_EQ(events.rewards, (std::vector<int>{c.giftId}));
    // The end of the game has to be announced before the reward.
    EXPECT_EQ(events.order, (std::vector<char>{'e', 'r'}));
  } else {
    EXPECT_TRUE(events.rewards.empty());
  }
}

// The gift goes by freeing order, not by the lowest id: {5, 2, 3} with nothing bought gives 5.
// With look 1 bought, {1, 2, 3} skips 1 and gives 2. Look 0 counts as owned from the start, so {0,
// 0, 7} passes over both zeros and gives 7. The row's name becomes part of the test's name, so it
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RescueFinishTest,
    ::testing::Values(RescueCase{"TwoPetsIgnored", {1, 2}, {}, "Pet", true, false, false, 0},
                      RescueCase{"ChildColliderIgnored", {1, 2, 3}, {}, "Target", true, false, false, 0},
                      RescueCase{"CoinColliderIgnored", {1, 2, 3}, {}, "CoinCollect", true, false, false, 0},
                      RescueCase{"WithoutTheRescueFlag", {1, 2, 3}, {}, "Pet", false, false, false, 0},
                      RescueCase{"AllOwnedNoGift", {1, 2, 3}, {1, 2, 3}, "Pet", true, true, false, 0},
                      RescueCase{"SecondUnownedIsTheGift", {1, 2, 3}, {1}, "Pet", true, true, true, 2},
                      RescueCase{"FirstUnownedIsTheGift", {5, 2, 3}, {}, "Pet", true, true, true, 5},
                      RescueCase{"OwnedLookZeroSkipped", {0, 0, 7}, {}, "Pet", true, true, true, 7}),
    [](const auto& info) { return info.param.name; });

TEST_F(TargetFinishTest, OrdinaryLevelIsWonByEachOfTheCatsColliders) {
  for (ConditionLevel kind : {ConditionLevel::Single, ConditionLevel::Bonus}) {
    // Both kinds run in one test and share `events`, so the first round's three wins must be
    // dropped.
    events.endGames.clear();
    level.SetLevelKind(kind);
    TargetFinish& finish =
        *level.Spawn("Prefabs/Pickups/TargetFinish", {5, 0, 5}).GetComponent<TargetFinish>();
    Player& cat = *level.Spawn("Prefabs/Cat/Cat", {0, 0, 0}).GetComponent<Player>();
    // The search includes the cat's root, giving three colliders: the root, "Target" and
    // "CoinCollect". Each entry sends its own end event, hence the count of 3.
    for (engine::Collider* c : cat.Owner().GetComponentsInChildren<engine::Collider>())
      finish.OnTriggerEnter(*c);
    ASSERT_EQ(events.endGames.size(), 3u);
    for (const auto& e : events.endGames) {
      EXPECT_TRUE(e.isWin);
      EXPECT_FALSE(e.rescue);
    }
    // Bodies that are not the cat do nothing.
    Princes& pet = *level.Spawn("Prefabs/Pet/Pet", {2, 0, 2}).GetComponent<Princes>();
    finish.OnTriggerEnter(*pet.GetComponent<engine::Collider>());
    EXPECT_EQ(events.endGames.size(), 3u);
    // Clears the scene so that the next kind starts with its own cat, pet and finish.
    rt.DestroyImmediate(cat.Owner());
    rt.DestroyImmediate(pet.Owner());
    rt.DestroyImmediate(finish.Owner());
  }
}

TEST_F(TargetFinishTest, RescueRunFreesThreePetsOpensTheDoorAndWinsAGift) {
  level.SetLevelKind(ConditionLevel::Rescue);
  level.AddFloor(-6, -1, 8, 1);
  level.AddWall(-7, -2, 9, -2);
  level.AddWall(-7, 2, 9, 2);
  level.AddWall(-7, -1, -7, 1);
  level.AddWall(9, -1, 9, 1);
  // Together with the next wall this leaves z = 0 as the only way through at x = 3, and the door
  // stands there, so the cat can reach the finish only if it opens.
  level.AddWall(3, -1, 3, -1);  // the door fills the middle of the corridor's narrowing
  level.AddWall(3, 1, 3, 1);
  std::vector<Princes*> pets;
  for (int i = 0; i < 3; ++i) {
    // The pets stand at x = -3, -1 and 1 with looks 4, 5 and 6, all on the cat's straight path, so
    // it frees them in that order.
    Princes& pet = *level.Spawn("Prefabs/Pet/Pet", {-3.0f + 2 * i, 0, 0}).GetComponent<Princes>();
    pet.SetupPet(4 + i);
    pets.push_back(&pet);
  }
  ASSERT_TRUE(PlayerData::BuySkin(4));  // the first pet is owned: the gift is the second
  level.Spawn("Prefabs/Pickups/BlockDoor", {3, 0, 0});
  level.Spawn("Prefabs/Pickups/TargetFinish", {6, 0, 0});
  Player& cat = *level.Spawn("Prefabs/Cat/Cat", {-5, 0, 0}).GetComponent<Player>();
  rt.StepFrames(2);

  level.SetStick(1, 0);
  // Up to 600 frames, ending as soon as the game does.
  ASSERT_TRUE(level.StepUntil([&] { return !events.endGames.empty(); }, 10 * 60));
  EXPECT_EQ(events.petCounts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(cat.GetCountRescue(), 3);
  ASSERT_EQ(events.endGames.size(), 1u);
  EXPECT_TRUE(events.endGames[0].isWin);
  EXPECT_TRUE(events.endGames[0].rescue);
  EXPECT_EQ(events.rewards, (std::vector<int>{5}));
  // The followers came along through the door.
  for (const Princes* pet : pets) EXPECT_GT(pet->GetTransform().Position().x, 2.5f);
}

TEST_F(TargetFinishTest, RescueLevelWithACollectedPetThatLostItsComponentSkipsItWithAWarning) {
  level.SetLevelKind(ConditionLevel::Rescue);
  TargetFinish& finish = *level.Spawn("Prefabs/Pickups/TargetFinish", {5, 0, 5}).GetComponent<TargetFinish>();
  Player& cat = *level.Spawn("Prefabs/Cat/Cat", {0, 0, 0}).GetComponent<Player>();
  // Set by hand because adding pets directly does not set it, and without it the finish would
  // ignore the cat.
  cat.Rescue = true;
  engine::SceneObject& stray = rt.CreateObject("Stray", level.LevelRoot().GetTransform());
  // Added first, so the search for a gift meets it before the real pets. It still counts towards
  // the three: with looks 4 and 6 the list is just long enough to end the level.
  cat.AddPetRecue(stray);
  for (int id : {4, 6}) {
    Princes& pet = *level.Spawn("Prefabs/Pet/Pet", {2, 0, 2}).GetComponent<Princes>();
    pet.SetupPet(id);
    cat.AddPetRecue(pet.Owner());
  }
  finish.OnTriggerEnter(*cat.GetComponent<engine::Collider>());
  // The stray is passed over, and look 4 is the first real pet nobody owns.
  EXPECT_EQ(events.rewards, (std::vector<int>{4}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no Princes"));
}

}  // namespace
