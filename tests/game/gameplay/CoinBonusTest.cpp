// Coins and chests: each pays once (a coin 1, a chest 10); the coin spins on its layer and shrinks
// away upward when taken.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "GameplayEvents.h"
#include "GameplaySceneTest.h"
#include "GameplayTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "game/data/PlayerData.h"
#include "game/gameplay/CoinBonus.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/TreasureBonus.h"

using engine::Vec3;

namespace {

// Checks a coin's setup, then lets a cat walk into coins and a chest and compares the stored
// balance before and after. The balance lives behind static PlayerData calls, not in the fixture,
// so each paying test sets its own starting amount first. Waits are bounded by a frame limit, and
// pickups stand in a row along x so that the cat reaches them in a known order.
class CoinBonusTest : public GameplaySceneTest<GameplayEvents> {
 protected:
  CoinBonusTest() : GameplaySceneTest(0) {}

  // Walls at x = -7 and 7 close the ends as well, because these tests keep the stick held for a
  // fixed number of frames after a pickup.
  void Corridor() {
    level.AddFloor(-6, -1, 6, 1);
    level.AddWall(-7, -2, 7, -2);
    level.AddWall(-7, 2, 7, 2);
    level.AddWall(-7, -1, -7, 1);
    level.AddWall(7, -1, 7, 1);
  }
};

TEST_F(CoinBonusTest, CoinsSetThemselvesUpSpinningOnTheCoinLayer) {
  CoinBonus& coin = *level.Spawn("Prefabs/Pickups/CoinBonus", {1, 0, 0}).GetComponent<CoinBonus>();
  rt.Step();
  EXPECT_EQ(coin.Owner().Layer(), engine::LayerMask::NameToLayer("coinCollect"));
  EXPECT_TRUE(coin.GetComponent<engine::SphereCollider>()->isTrigger);
  // Either turning direction and a range of times are accepted, so the test does not depend on
  // which values this coin took.
  EXPECT_TRUE(coin.DirRotateValue() == 360.0f || coin.DirRotateValue() == -360.0f);
  EXPECT_GE(coin.TimeRotate(), 0.7f);
  EXPECT_LE(coin.TimeRotate(), 1.5f);
  EXPECT_NEAR(coin.GetTransform().LocalEulerAngles().x, 90.0f, 0.5f);
  const engine::Quat before = coin.GetTransform().Rotation();
  rt.StepFrames(10);
  EXPECT_GT(engine::Math::Angle(before, coin.GetTransform().Rotation()), 1.0f);  // spinning
  // The spin stands the coin upright and turns it about the vertical only.
  EXPECT_NEAR(glm::dot(coin.GetTransform().Up(), Vec3(0, 1, 0)), 0.0f, 1e-3f);
}

TEST_F(CoinBonusTest, CatCollectsEachCoinOnceAndTheCoinRisesAndShrinks) {
  Corridor();
  PlayerData::SetCoin(5);
  std::vector<CoinBonus*> coins;
  for (float x : {-1.0f, 1.0f, 3.0f})
    coins.push_back(level.Spawn("Prefabs/Pickups/CoinBonus", {x, 0, 0}).GetComponent<CoinBonus>());
  level.Spawn("Prefabs/Cat/Cat", {-4, 0, 0});
  rt.StepFrames(2);
  level.SetStick(1, 0);
  // The coin at x = 3 is the last on the way from -4, so once it is taken the other two have been
  // passed: 5 + 3 = 8.
  ASSERT_TRUE(level.StepUntil([&] { return !coins[2]->IsActive(); }, 240));
  EXPECT_EQ(PlayerData::Coin(), 8);
  // The coin turns inactive before its animation is over; these frames let the rise and the
  // shrinking finish before the end values are read.
  rt.StepFrames(30);
  for (CoinBonus* coin : coins) {
    EXPECT_FALSE(coin->IsActive());
    EXPECT_TRUE(coin->Owner().ActiveSelf());  // stays, at zero size
    EXPECT_NEAR(coin->GetTransform().LocalScale().x, 0.0f, 1e-4f);
    EXPECT_NEAR(coin->GetTransform().Position().y, 2.0f, 1e-3f);
  }
  // Walking back over the spent coins pays nothing.
  level.SetStick(-1, 0);
  rt.StepFrames(120);
  EXPECT_EQ(PlayerData::Coin(), 8);
}

TEST_F(CoinBonusTest, ChestOpensAtTheCatsBumpAndPaysTenOnce) {
  Corridor();
  PlayerData::SetCoin(0);
  TreasureBonus& chest =
      *level.Spawn("Prefabs/Pickups/TreasureBonus", {2, 0, 0}).GetComponent<TreasureBonus>();
  Player& cat = *level.Spawn("Prefabs/Cat/Cat", {-2, 0, 0}).GetComponent<Player>();
  rt.StepFrames(2);
  level.SetStick(1, 0);
  ASSERT_TRUE(level.StepUntil([&] { return chest.IsOpened(); }, 180));
  EXPECT_EQ(PlayerData::Coin(), 10);
  EXPECT_TRUE(chest.GetComponentInChildren<engine::Animator>()->GetBool("isOpen"));
  // Back off and bump again.
  for (int i = 0; i < 2; ++i) {
    // Backing off first breaks the contact, so that walking right again can make a new one.
    level.SetStick(-1, 0);
    rt.StepFrames(30);
    level.SetStick(1, 0);
    rt.StepFrames(60);
  }
  // Calling the handler directly repeats the bump on the opened chest even if the walk above made
  // no new contact.
  chest.OnCollisionEnter(*cat.GetComponent<engine::Collider>());
  EXPECT_EQ(PlayerData::Coin(), 10);
}

// A balance at the top of the range stays there: a pickup never wraps it negative.
TEST_F(CoinBonusTest, PickupsAtTheTopOfTheRangeSaturate) {
  Corridor();
  PlayerData::SetCoin(INT_MAX - 5);
  CoinBonus& coin = *level.Spawn("Prefabs/Pickups/CoinBonus", {0, 0, 0}).GetComponent<CoinBonus>();
  TreasureBonus& chest =
      *level.Spawn("Prefabs/Pickups/TreasureBonus", {3, 0, 0}).GetComponent<TreasureBonus>();
  level.Spawn("Prefabs/Cat/Cat", {-3, 0, 0});
  rt.StepFrames(2);
  level.SetStick(1, 0);
  // The coin at x = 0 is waited for first, so its single unit can be checked before the chest at 3
  // is reached. From INT_MAX - 4 the chest's 10 would pass the limit by 6, and the balance must
  // stop at INT_MAX.
  ASSERT_TRUE(level.StepUntil([&] { return !coin.IsActive(); }, 240));
  EXPECT_EQ(PlayerData::Coin(), INT_MAX - 4);
  ASSERT_TRUE(level.StepUntil([&] { return chest.IsOpened(); }, 240));
  EXPECT_EQ(PlayerData::Coin(), INT_MAX);
}

}  // namespace
