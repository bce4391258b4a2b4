// Cat food and the hiding item: the cat walks into them; food removes every box wall at once and
// grows the cat once, the plant gives the disguise, and tutorial hints appear on either.
#include <gtest/gtest.h>

#include "GameplayEvents.h"
#include "GameplaySceneTest.h"
#include "GameplayTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/framework/EventDispatcher.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/TutorialObj.h"

using engine::Vec3;
using Vantrel::EventDispatcher;
using Vantrel::EventKey;

namespace {

// Walks a cat along a narrow floor into pickups and checks how the level, the cat and the hint
// object have changed. The walking tests spawn everything, step two frames, then hold the stick
// right until a watched pickup is gone, failing if the frame limit passes first. The last test
// needs no cat, as it dispatches the pickup events itself.
class CatFoodTest : public GameplaySceneTest<GameplayEvents> {
 protected:
  CatFoodTest() : GameplaySceneTest(0) {}

  void Corridor() {
    level.AddFloor(-6, -1, 6, 1);
    level.AddWall(-7, -2, 7, -2);
    level.AddWall(-7, 2, 7, 2);
  }
  // A hint object (hidden) and the TutorialObj that shows it.
  engine::SceneObject& Hint() {
    // TutorialObj sits on the active holder, not on the hint, which starts inactive so that its
    // appearing proves the event arrived.
    engine::SceneObject& holder = rt.CreateObject("Tutorial", level.LevelRoot().GetTransform());
    engine::SceneObject& hint = rt.CreateObject("Hint", holder.GetTransform());
    hint.SetActive(false);
    holder.AddComponent<TutorialObj>()->TutObj = &hint;
    return hint;
  }
};

TEST_F(CatFoodTest, FoodRemovesEveryBoxWallAtOnceAndGrowsTheCatOnce) {
  Corridor();
  engine::SceneObject& wallA = level.Spawn("Prefabs/Pickups/TriggerWallBox", {4, 0, 0});
  engine::SceneObject& wallB = level.Spawn("Prefabs/Pickups/TriggerWallBox", {-4, 0, 1});
  engine::SceneObject& hint = Hint();
  // A Ref turns null once its object is destroyed, which is what the waits on !food and !second
  // rely on. The cat starts at x = -2, so it meets the food at 0 before the one at 2.
  engine::Ref<engine::SceneObject> food = &level.Spawn("Prefabs/Pickups/CatFood", {0, 0, 0});
  engine::Ref<engine::SceneObject> second = &level.Spawn("Prefabs/Pickups/CatFood", {2, 0, 0});
  Player& cat = *level.Spawn("Prefabs/Cat/Cat", {-2, 0, 0}).GetComponent<Player>();
  const float scale = cat.GetTransform().LocalScale().x;
  rt.StepFrames(2);  // level start: the walls and the hint begin to listen
  EXPECT_TRUE(wallA.ActiveSelf());

  level.SetStick(1, 0);
  ASSERT_TRUE(level.StepUntil([&] { return !food; }, 120));
  EXPECT_GE(events.eatFoods, 1);
  EXPECT_FALSE(wallA.ActiveSelf());
  EXPECT_FALSE(wallB.ActiveSelf());
  EXPECT_TRUE(hint.ActiveSelf());
  EXPECT_TRUE(cat.IsSuperCat());
  EXPECT_NEAR(cat.GetTransform().LocalScale().x, scale * 1.2f, 1e-5f);

  ASSERT_TRUE(level.StepUntil([&] { return !second; }, 120));
  // Growing twice would give 1.2 * 1.2 = 1.44 times the starting scale, so a second helping that
  // counted would fail here.
  EXPECT_NEAR(cat.GetTransform().LocalScale().x, scale * 1.2f, 1e-5f);
}

TEST_F(CatFoodTest, HidingItemIsTakenOnceAndGivesTheDisguise) {
  Corridor();
  engine::SceneObject& hint = Hint();
  engine::Ref<engine::SceneObject> plant = &level.Spawn("Prefabs/Pickups/HiddingBox", {1, 0, 0});
  Player& cat = *level.Spawn("Prefabs/Cat/Cat", {-2, 0, 0}).GetComponent<Player>();
  rt.StepFrames(2);
  level.SetStick(1, 0);
  ASSERT_TRUE(level.StepUntil([&] { return !plant; }, 120));
  EXPECT_GE(events.eatHiddings, 1);
  EXPECT_TRUE(cat.CanHidding());
  EXPECT_TRUE(hint.ActiveSelf());
  // The pickup alone only makes hiding possible; the plant model is checked after the stick is
  // released because the disguise needs a standing cat.
  level.SetStick(0, 0);
  rt.StepFrames(3);
  EXPECT_TRUE(cat.PlantModel()->ActiveSelf());
}

TEST_F(CatFoodTest, TutorialHintAppearsOnAnyPickupAndAHintlessTutorialIsHarmless) {
  for (int kind = 0; kind < 3; ++kind) {
    engine::SceneObject& hint = Hint();
    engine::SceneObject& empty = rt.CreateObject("EmptyTutorial", level.LevelRoot().GetTransform());
    empty.AddComponent<TutorialObj>();
    rt.Step();
    auto& dispatcher = EventDispatcher::Instance();
    if (kind == 0) dispatcher.Dispatch(EventKey::EatFood{});
    if (kind == 1) dispatcher.Dispatch(EventKey::EatHidding{});
    if (kind == 2) dispatcher.Dispatch(EventKey::CollectCannon{});
    EXPECT_TRUE(hint.ActiveSelf()) << kind;
    // Both tutorials go before the next round, so each event is judged by a fresh, still hidden
    // hint.
    rt.DestroyImmediate(*hint.Parent());
    rt.DestroyImmediate(empty);
  }
}

}  // namespace
