// The cat: joystick steering on world axes, facing, the finish, growth, cannons, the plant disguise,
// safe areas, skins, trails, teleports and the end of the level.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "GameplayEvents.h"
#include "GameplaySceneTest.h"
#include "GameplayTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/RegistryBuilder.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/RectTransform.h"  // FloatingJoystick.h uses it inline
#include "engine/input/FloatingJoystick.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/data/PlayerData.h"
#include "game/framework/EventDispatcher.h"
#include "game/gameplay/CannonSpeedLink.h"
#include "game/gameplay/Player.h"

using engine::Vec3;
using Vantrel::EventDispatcher;
using Vantrel::EventKey;

namespace {

// An open room: floor from (-6, -6) to (6, 6) with walls around.
void OpenRoom(GameplayTestScene& level) {
  // The walls stand one unit outside the floor. The two rows at z -7 and 7 run from x -7 to 7 and
  // so take the corners, which is why the side walls stop at z -6 and 6.
  level.AddFloor(-6, -6, 6, 6);
  level.AddWall(-7, -7, 7, -7);
  level.AddWall(-7, 7, 7, 7);
  level.AddWall(-7, -6, -7, 6);
  level.AddWall(7, -6, 7, 6);
}

// In degrees about the vertical axis: a cat facing +x reads 90.
float Yaw(const engine::SceneObject& o) { return o.GetTransform().EulerAngles().y; }

// Tests talk to the cat both ways through events: they dispatch to it with
// EventDispatcher::Instance() and read what was raised from the fixture's `events`.
class PlayerTest : public GameplaySceneTest<GameplayEvents> {
 protected:
  PlayerTest() : GameplaySceneTest(0) {}

  // The cat already listens for events when this returns; several tests dispatch to it without
  // stepping a frame first. The reference belongs to the scene object and must not be used once
  // that object is destroyed.
  Player& SpawnCat(const Vec3& at = {0, 0, 0}) {
    engine::SceneObject& cat = level.Spawn("Prefabs/Cat/Cat", at);
    return *cat.GetComponent<Player>();
  }
};

TEST_F(PlayerTest, StickOnWorldAxesDrivesTheCatToTheFinishAndTheLevelIsWon) {
  OpenRoom(level);
  level.Spawn("Prefabs/Pickups/TargetFinish", {4, 0, 0});
  Player& cat = SpawnCat({-3, 0, 0});
  // Spawning and settling alone must not end the level, or the wait below would succeed without
  // any steering.
  rt.StepFrames(2);
  ASSERT_TRUE(events.endGames.empty());

  level.SetStick(1, 0);
  ASSERT_TRUE(level.StepUntil([&] { return !events.endGames.empty(); }, 300));
  EXPECT_TRUE(events.endGames.front().isWin);
  EXPECT_FALSE(events.endGames.front().rescue);
  EXPECT_TRUE(cat.IsFinish());
  // The stick is held for the whole walk, yet the first move is reported once, not once a frame.
  EXPECT_EQ(events.hasMoves, 1);
  // Turned toward +x (yaw 90) at once: the turn rate equals the speed factor.
  EXPECT_NEAR(Yaw(cat.Owner()), 90.0f, 1.0f);

  // After the end the stick no longer moves the cat.
  const Vec3 stopped = cat.GetTransform().Position();
  // The walk was along x, so pushing along z shows whether the new input still has any effect.
  level.SetStick(0, 1);
  rt.StepFrames(30);
  EXPECT_NEAR(cat.GetTransform().Position().z, stopped.z, 0.05f);
}

TEST_F(PlayerTest, VelocityIsDirectionTimesSpeedTimesTheFixedStepAndStopsAtRelease) {
  OpenRoom(level);
  Player& cat = SpawnCat();
  struct Case {
    float h, v;
    Vec3 direction;
  };
  // The half-stick diagonal shows that the direction is not normalised: each axis gets half of
  // speed times the fixed step, and the length is about 0.71 of it. The centred stick comes last,
  // so it has a moving cat to stop within one step.
  const Case cases[] = {
      {0, 1, {0, 0, 1}}, {1, 0, {1, 0, 0}}, {-0.5f, -0.5f, {-0.5f, 0, -0.5f}}, {0, 0, {0, 0, 0}}};
  for (const Case& c : cases) {
    level.SetStick(c.h, c.v);
    rt.Step();
    const Vec3 expected = c.direction * cat.speed * rt.FixedDeltaTime();
    const Vec3 v = cat.rb->Velocity();
    EXPECT_NEAR(v.x, expected.x, 1e-3f) << c.h << "," << c.v;
    EXPECT_NEAR(v.z, expected.z, 1e-3f) << c.h << "," << c.v;
    // The animator is given the length of the velocity, not the stick's deflection.
    EXPECT_NEAR(cat.CurrentAnimator()->GetFloat("MoveSpeed"), glm::length(expected), 1e-3f);
  }
  EXPECT_EQ(events.hasMoves, 1);
}

TEST_F(PlayerTest, EachTouchDownOnTheJoystickIsATapWhileTheCatIsInTheLevel) {
  engine::SceneObject& catObject = level.Spawn("Prefabs/Cat/Cat", {0, 0, 0});
  level.Joystick().OnTouchDown().Invoke();
  level.Joystick().OnTouchDown().Invoke();
  EXPECT_EQ(events.taps, 2);
  // The whole object is destroyed at once, so the next touch is raised on a joystick that outlives
  // its listener.
  rt.DestroyImmediate(catObject);
  level.Joystick().OnTouchDown().Invoke();
  EXPECT_EQ(events.taps, 2);  // the hook leaves with the cat
}

TEST_F(PlayerTest, BonusLevelSpeedAndTurnRateAreNineHundredAndChangeSpeedKeepsTheTurnRate) {
  // Set before the spawn, because the cat takes its speeds from this flag as it is created; they
  // are checked without a frame in between.
  PlayerData::SetIsLevelBonus(true);
  Player& cat = SpawnCat();
  EXPECT_EQ(cat.speed, 900.0f);
  EXPECT_EQ(cat.RotateSpeed(), 900.0f);
  EventDispatcher::Instance().Dispatch(EventKey::ChangeSpeed(12.5f));
  EXPECT_EQ(cat.speed, 12.5f);
  EXPECT_EQ(cat.RotateSpeed(), 900.0f);
}

TEST_F(PlayerTest, FoodGrowsTheCatOnceAndEachCannonDividesTheTurnRateByFive) {
  Player& cat = SpawnCat();
  // Size and turn rate are noted before any pickup, so the checks hold whatever values the prefab
  // carries.
  const Vec3 scale = cat.GetTransform().LocalScale();
  const float turn = cat.RotateSpeed();
  auto& dispatcher = EventDispatcher::Instance();
  dispatcher.Dispatch(EventKey::EatFood{});
  // A second meal must not grow the cat again: the scale stays at 1.2 times the start, not 1.44.
  dispatcher.Dispatch(EventKey::EatFood{});
  EXPECT_TRUE(cat.IsSuperCat());
  EXPECT_NEAR(cat.GetTransform().LocalScale().x, scale.x * 1.2f, 1e-5f);
  EXPECT_NEAR(cat.GetTransform().LocalScale().y, scale.y * 1.2f, 1e-5f);

  EXPECT_FALSE(cat.CannonModel()->ActiveSelf());
  dispatcher.Dispatch(EventKey::CollectCannon{});
  EXPECT_TRUE(cat.CanCannon());
  EXPECT_TRUE(cat.CannonModel()->ActiveSelf());
  EXPECT_NEAR(cat.RotateSpeed(), turn / 5.0f, 1e-4f);
  // The division compounds: a turn rate of 900 would drop to 180 with the first cannon and to 36
  // with the second.
  dispatcher.Dispatch(EventKey::CollectCannon{});
  EXPECT_NEAR(cat.RotateSpeed(), turn / 25.0f, 1e-4f);
}

TEST_F(PlayerTest, HidingItemTurnsTheCatIntoAPlantOnlyAfterItsFirstMoveAndOnEveryStop) {
  OpenRoom(level);
  Player& cat = SpawnCat();
  EventDispatcher::Instance().Dispatch(EventKey::EatHidding{});
  EXPECT_TRUE(cat.CanHidding());
  rt.StepFrames(5);
  // Standing still since the pickup: still itself and visible to police.
  EXPECT_TRUE(cat.DogModel()->ActiveSelf());
  EXPECT_TRUE(cat.Target()->ActiveSelf());
  EXPECT_FALSE(cat.PlantModel()->ActiveSelf());

  struct Step {
    float v;
    bool plant;
  };
  // The first move arms the disguise, and from then on it follows the stick: off while moving, on
  // at each stop. Two rounds show that it is not used up by the first stop. The police marker goes
  // off and on together with the cat's own model.
  for (const Step s : {Step{1, false}, Step{0, true}, Step{1, false}, Step{0, true}}) {
    level.SetStick(0, s.v);
    rt.StepFrames(3);
    EXPECT_EQ(cat.PlantModel()->ActiveSelf(), s.plant) << "stick " << s.v;
    EXPECT_EQ(cat.DogModel()->ActiveSelf(), !s.plant);
    EXPECT_EQ(cat.Target()->ActiveSelf(), !s.plant);
  }
}

// Stands in for the carried cannon's controller, which lives with the cannons.
struct TestCannon : CannonSpeedLink {};

TEST_F(PlayerTest, CarriedCannonHearsTheCatsSpeedOnlyAfterAPickup) {
  // Must come before the spawn, since the variant names this component type by its string.
  engine::RegisterComponent<TestCannon>("TestCannon");
  level.RegisterVariant("Prefabs/Cat/Cat", "Test/CatWithCannon", [](nlohmann::json& root) {
    // Filled from the child's own id in the template, then used below to point the Player's
    // cannonController at that child.
    int cannonId = -1;
    for (auto& child : root["children"])
      if (child["name"] == "Cannon") {
        // A bare slot with a stand-in cannon instead of the real carried cannon.
        child.erase("template");
        child["components"] = nlohmann::json::array({{{"type", "TestCannon"}}});
        cannonId = child["id"].get<int>();
      }
    for (auto& c : root["components"])
      if (c["type"] == "Player") c["cannonController"] = {{"ref", cannonId}};
  });

  OpenRoom(level);
  Player& cat = *level.Spawn("Test/CatWithCannon", {0, 0, 0}).GetComponent<Player>();
  TestCannon& cannon = *cat.CannonModel()->GetComponent<TestCannon>();
  level.SetStick(0, 1);
  // The cat is already at full stick here, so a zero speed on the cannon comes from the missing
  // pickup and not from standing still.
  rt.StepFrames(2);
  EXPECT_EQ(cannon.SpeedCat, 0.0f);  // no cannon collected yet

  EventDispatcher::Instance().Dispatch(EventKey::CollectCannon{});
  rt.StepFrames(2);
  // At full stick the cannon gets the same figure as the cat's velocity, speed times the fixed
  // step, and it falls to zero one step after release.
  EXPECT_NEAR(cannon.SpeedCat, cat.speed * rt.FixedDeltaTime(), 1e-3f);
  level.SetStick(0, 0);
  rt.Step();
  EXPECT_EQ(cannon.SpeedCat, 0.0f);
}

TEST_F(PlayerTest, SafeAreaHidesTheMarkerAndLeavingAnyLayer31VolumeShowsIt) {
  OpenRoom(level);
  engine::SceneObject& safe = level.Spawn("Prefabs/Pickups/SafeArea", {2, 0, 0});
  safe.GetTransform().SetLocalScale({1.5f, 1, 1.5f});
  Player& cat = SpawnCat({-1, 0, 0});
  rt.StepFrames(2);
  EXPECT_TRUE(cat.Target()->ActiveSelf());
  level.SetStick(1, 0);
  // The marker starts on, so its going off has to be seen first; otherwise the next wait would be
  // met at once, before the cat had entered the area.
  ASSERT_TRUE(level.StepUntil([&] { return !cat.Target()->ActiveSelf(); }, 120));
  EXPECT_GT(cat.GetTransform().Position().x, 0.5f);
  ASSERT_TRUE(level.StepUntil([&] { return cat.Target()->ActiveSelf(); }, 120));
  EXPECT_GT(cat.GetTransform().Position().x, 2.5f);
}

// The disguise ends when the cat moves, but inside a safe area the safe area still hides it: the
// marker stays off while the cat moves about in there and comes back only on leaving.
TEST_F(PlayerTest, MovingOutOfTheDisguiseInsideASafeAreaKeepsTheCatHidden) {
  OpenRoom(level);
  engine::SceneObject& safe = level.Spawn("Prefabs/Pickups/SafeArea", {2, 0, 0});
  safe.GetTransform().SetLocalScale({3.0f, 1, 3.0f});
  Player& cat = SpawnCat({-1.5f, 0, 0});
  // Given before the walk, so the walk counts as the first move and the very next stop turns the
  // cat into a plant.
  EventDispatcher::Instance().Dispatch(EventKey::EatHidding{});
  level.SetStick(1, 0);
  // Goes well inside the area before the first stop, leaving room for the short half-stick moves
  // on either side.
  ASSERT_TRUE(level.StepUntil([&] { return cat.GetTransform().Position().x > 1.5f; }, 120));
  struct Step {
    float h;
    int frames;
  };
  // Stop (plant), then move and stop again, all inside the area.
  for (const Step s : {Step{0, 6}, Step{0.5f, 4}, Step{0, 6}, Step{-0.5f, 4}}) {
    level.SetStick(s.h, 0);
    for (int i = 0; i < s.frames; ++i) {
      rt.Step();
      // Checked on each frame rather than after each leg, because the marker could flash on for a
      // single frame as the plant turns back into the cat.
      ASSERT_FALSE(cat.Target()->ActiveSelf()) << "stick " << s.h << ", frame " << i;
    }
  }
  // The last leg was a move, so the disguise is off and only the safe area is hiding the cat now.
  EXPECT_TRUE(cat.IsDog());
  level.SetStick(1, 0);
  ASSERT_TRUE(level.StepUntil([&] { return cat.Target()->ActiveSelf(); }, 120));
  EXPECT_GT(cat.GetTransform().Position().x, 3.0f);
}

TEST_F(PlayerTest, EndOfLevelStopsTheCatAndALossPlaysTheCaughtPose) {
  struct Case {
    bool isWin;
    bool caught;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    engine::SceneObject& catObject = level.Spawn("Prefabs/Cat/Cat", {0, 0, 0});
    Player& cat = *catObject.GetComponent<Player>();
    EventDispatcher::Instance().Dispatch(EventKey::EndGame(c.isWin, false));
    EXPECT_TRUE(cat.IsFinish());
    EXPECT_EQ(cat.CurrentAnimator()->GetBool("isCatch"), c.caught);
    EXPECT_EQ(cat.CurrentAnimator()->GetFloat("MoveSpeed"), 0.0f);
    // Each case gets a fresh cat, as a finished one would carry its state into the next case; the
    // old one goes first so that only one hears the next EndGame.
    rt.DestroyImmediate(catObject);
  }
}

TEST_F(PlayerTest, ShocksAfterTheEndChangeNothingButAPetsShockStillStopsTheCat) {
  Player& cat = SpawnCat();
  auto& dispatcher = EventDispatcher::Instance();
  dispatcher.Dispatch(EventKey::EndGame(true, false));
  dispatcher.Dispatch(EventKey::PlayerElectrized{});
  EXPECT_FALSE(cat.CurrentAnimator()->GetBool("Electrized"));

  // Spawned after the EndGame above, so this cat has not finished and the shock still takes hold
  // of it.
  Player& other = SpawnCat({3, 0, 0});
  dispatcher.Dispatch(EventKey::PlayerElectrized{});
  EXPECT_TRUE(other.IsFinish());
  EXPECT_TRUE(other.CurrentAnimator()->GetBool("Electrized"));
  // Set by hand, because the cat never moved and a speed of zero would otherwise prove nothing.
  // The cat is already finished by its own shock, so the reset shows that the pet's shock is
  // handled even then.
  other.CurrentAnimator()->SetFloat("MoveSpeed", 3);
  dispatcher.Dispatch(EventKey::PetRescueElectrized{});
  EXPECT_EQ(other.CurrentAnimator()->GetFloat("MoveSpeed"), 0.0f);
}

TEST_F(PlayerTest, SkinAndTrailFollowThePlayerRecord) {
  ASSERT_TRUE(PlayerData::BuySkin(5));
  ASSERT_TRUE(PlayerData::BuyTrail(3));
  Player& cat = SpawnCat();
  // Buying does not equip: the cat still wears skin 0 until SetCurrentSkin.
  EXPECT_EQ(cat.IdPet(), 0);
  EXPECT_TRUE(cat.DogModel()->ActiveSelf());
  // Kept because DogModel() returns the model of the current skin, which is a different object
  // after the change.
  engine::SceneObject* firstModel = cat.DogModel().Get();

  ASSERT_TRUE(PlayerData::SetCurrentSkin(5));  // raises ChangeSkin
  EXPECT_EQ(cat.IdPet(), 5);
  EXPECT_FALSE(firstModel->ActiveSelf());
  EXPECT_TRUE(cat.DogModel()->ActiveSelf());
  // The animator has to move to the new skin too. Parents are compared, so it may sit on the model
  // itself or beside it.
  EXPECT_EQ(cat.CurrentAnimator()->Owner().GetTransform().Parent(), cat.DogModel()->GetTransform().Parent());

  ASSERT_TRUE(PlayerData::SetCurrentTrail(3));  // raises ChangeTrail
  // The trail's id is its index in Trails(), and only that one may be on.
  for (int i = 0; i < static_cast<int>(cat.Trails().size()); ++i)
    EXPECT_EQ(cat.Trails()[i]->ActiveSelf(), i == 3) << "trail " << i;
}

TEST_F(PlayerTest, TeleportMovesTheCatEvenAfterTheEnd) {
  Player& cat = SpawnCat();
  engine::SceneObject& exit = rt.CreateObject("Exit", level.LevelRoot().GetTransform());
  exit.GetTransform().SetPosition({4, 0, -2});
  auto& dispatcher = EventDispatcher::Instance();
  dispatcher.Dispatch(EventKey::EndGame(true, false));
  dispatcher.Dispatch(EventKey::Teleport(engine::Ref<engine::Transform>(&exit.GetTransform())));
  // Compared exactly and without a step: the position is set during the dispatch, so physics has
  // no chance to shift it.
  EXPECT_EQ(cat.GetTransform().Position(), Vec3(4, 0, -2));
  // An exit that is gone leaves the cat where it is, with a warning instead of a fault.
  dispatcher.Dispatch(EventKey::Teleport(engine::Ref<engine::Transform>()));
  EXPECT_EQ(cat.GetTransform().Position(), Vec3(4, 0, -2));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "teleport without an exit"));
}

TEST_F(PlayerTest, FreedPetsStopCollidingWithTheCatAndEachOtherAndAreCounted) {
  Player& cat = SpawnCat();
  engine::SceneObject& petA = level.Spawn("Prefabs/Pet/Pet", {3, 0, 0});
  engine::SceneObject& petB = level.Spawn("Prefabs/Pet/Pet", {-3, 0, 0});
  cat.AddPetRecue(petA);
  cat.AddPetRecue(petB);
  EXPECT_EQ(cat.GetCountRescue(), 2);
  // Each freed pet raises its own event carrying the running total.
  EXPECT_EQ(events.petCounts, (std::vector<int>{1, 2}));
  auto& physics = engine::PhysicsWorld::Of(rt);
  auto* colliderA = petA.GetComponent<engine::Collider>();
  auto* colliderB = petB.GetComponent<engine::Collider>();
  // The cat can have several colliders, and a pet would still bump into it if even one of them
  // were left out.
  for (engine::Collider* own : cat.Owner().GetComponentsInChildren<engine::Collider>(true)) {
    EXPECT_TRUE(physics.IsIgnoringCollision(*colliderA, *own)) << own->Name();
    EXPECT_TRUE(physics.IsIgnoringCollision(*colliderB, *own)) << own->Name();
  }
  // This pair can only be set up by the second call, since petB was not yet with the cat when petA
  // was added.
  EXPECT_TRUE(physics.IsIgnoringCollision(*colliderB, *colliderA));
}

}  // namespace
