// Electric floors and their buttons: the shared state, the shock of the cat, an officer and a pet,
// a floor switched on under the cat, presses by body rather than by collider, and missing parts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "GameplaySceneTest.h"
#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/gameplay/Bullet.h"
#include "game/gameplay/Electricity.h"
#include "game/gameplay/ElectrictControl.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Princes.h"

using engine::Vec3;

namespace {

constexpr const char* kFloor = "Prefabs/Hazards/Electricity";
constexpr const char* kButton = "Prefabs/Hazards/ElectrictControl";
constexpr const char* kButtonOff = "Tests/ElectricButtonOff";

// One level: the records first, then the runtime, so the hooks of its teardown find them alive.
struct Level : GameplayLevel<HazardEvents> {
  // The variant has to be registered before any button is spawned from it, so it is done here and
  // each test can ask for either kind from its first line.
  Level() {
    // A button whose light starts off, as a level with "electric: off" writes it.
    level.RegisterVariant(kButton, kButtonOff, [](nlohmann::json& root) {
      // The prefab data holds a list of components, so the flag is found by type rather than by
      // position.
      for (auto& c : root["components"])
        if (c["type"] == "ElectrictControl") c["isOn"] = false;
    });
  }
  // The state is picked by choosing a prefab, not set after the spawn: a button raises its own
  // state when it starts, and that value is the first entry in events.electric.
  ElectrictControl& Button(const Vec3& at, bool on) {
    return *level.Spawn(on ? kButton : kButtonOff, at).GetComponent<ElectrictControl>();
  }
  Electricity& Floor(const Vec3& at) { return *level.Spawn(kFloor, at).GetComponent<Electricity>(); }
  Player& Cat(const Vec3& at) { return *level.Spawn("Prefabs/Cat/Cat", at).GetComponent<Player>(); }
  // A quick officer facing +x along its route. The higher speed and the short wait keep the walk
  // brief: 8 units at speed 4 take about two seconds once it sets off. Its first way point is
  // where it stands, so it waits there and then heads for the second.
  EnemyBase& Officer(const Vec3& from, const Vec3& to) {
    EnemyBase& o = *level.Spawn("Prefabs/Police/Police", from, 90).GetComponent<EnemyBase>();
    o.speedMove = 4.0f;
    o.startWaitTime = 0.1f;
    o.points = {&level.AddWayPoint(from, 90).GetTransform(), &level.AddWayPoint(to, 90).GetTransform()};
    return o;
  }
};

}  // namespace

TEST(ElectricityTest, CatCrossingAFloorIsShockedExactlyWhenTheCurrentIsOn) {
  struct Case {
    const char* name;
    bool startOn;
    bool buttonOnTheWay;
    bool shocked;
  };
  const Case cases[] = {
      {"live floor, button elsewhere", true, false, true},
      {"live floor switched off by the cat on its way", true, true, false},
      {"dead floor switched on by the cat on its way", false, true, true},
      {"dead floor, button elsewhere", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level l;
    // The cat walks along z = 0 from x = -4 to the floor at x = 2. A button at (-2, 0, 0) is
    // stepped on first; one at z = 4 is never touched.
    l.Button(c.buttonOnTheWay ? Vec3(-2, 0, 0) : Vec3(-2, 0, 4), c.startOn);
    Electricity& floor = l.Floor({2, 0, 0});
    Player& cat = l.Cat({-4, 0, 0});
    // The button raises its start state in these frames, before the cat moves. The floor must then
    // agree in three places: its flag, its collider and the object that shows the current.
    l.rt.StepFrames(2);
    EXPECT_EQ(floor.IsActive(), c.startOn);
    EXPECT_EQ(floor.Box()->Enabled(), c.startOn);
    EXPECT_EQ(floor.Current()->ActiveSelf(), c.startOn);

    // Either ending is valid here, a shock or the cat two units past the centre of the floor, so
    // the result is not asserted; the expectations below tell the two apart.
    l.level.SetStick(1, 0);
    l.level.StepUntil([&] { return l.events.playerShocks > 0 || cat.GetTransform().Position().x > 4.0f; },
                      200);
    EXPECT_EQ(l.events.playerShocks > 0, c.shocked);
    EXPECT_EQ(cat.IsFinish(), c.shocked);
    EXPECT_EQ(cat.CurrentAnimator()->GetBool("Electrized"), c.shocked);
    // The cat's three colliders on the button make one press: the start state, then one flip.
    std::vector<bool> expected = {c.startOn};
    // For example, a live floor with the button on the way records {true, false}, and the cat then
    // reaches a dead floor.
    if (c.buttonOnTheWay) expected.push_back(!c.startOn);
    EXPECT_EQ(l.events.electric, expected);
  }
}

TEST(ElectricityTest, OfficerOnALiveFloorIsStunnedAndTheLevelGoesOnAndAnOfficerPressesTheButtonLikeTheCat) {
  struct Case {
    const char* name;
    bool buttonOnRoute;
    bool stunned;
  };
  const Case cases[] = {{"live floor on the route", false, true}, {"button first on the route", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level l;
    // On the route the button at x = -1 comes before the floor at x = 2. Otherwise it sits seven
    // units off the route and only supplies the start state.
    l.Button(c.buttonOnRoute ? Vec3(-1, 0, 3) : Vec3(-4, 0, -4), true);
    l.Floor({2, 0, 3});
    EnemyBase& officer = l.Officer({-4, 0, 3}, {4, 0, 3});
    // Stopping at 3.5, short of the way point at 4, ends the run before the officer can turn round
    // and press the button a second time on its way back.
    l.level.StepUntil([&] { return officer.IsDeathPlayer() || officer.GetTransform().Position().x > 3.5f; },
                      900);
    EXPECT_EQ(officer.IsDeathPlayer(), c.stunned);
    EXPECT_EQ(officer.Anim()->GetBool("isElectrized"), c.stunned);
    EXPECT_EQ(officer.Cone()->Owner().ActiveSelf(), !c.stunned);
    // A stunned officer is no loss: neither shock event is raised and the level does not end.
    EXPECT_EQ(l.events.playerShocks, 0);
    EXPECT_EQ(l.events.petShocks, 0);
    EXPECT_EQ(l.events.endGames, 0);
    // There is no cat in this level, so the second entry can only come from the officer's press.
    const std::vector<bool> expected =
        c.buttonOnRoute ? std::vector<bool>{true, false} : std::vector<bool>{true};
    EXPECT_EQ(l.events.electric, expected);
  }
}

TEST(ElectricityTest, PetOnALiveFloorLosesTheLevelOnlyFromLayerZero) {
  struct Case {
    const char* name;
    int layer;
    bool withPrinces;
    bool shocked;
  };
  const Case cases[] = {
      {"following pet", 0, true, true},
      {"pet body on another layer", 10, true, false},
      {"pet without Princes", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level l;
    l.Button({-4, 0, -4}, true);
    l.Floor({2, 0, 0});
    Player& cat = l.Cat({-4, 0, 4});
    // The current is on before the pet appears, so the pet lands on a floor that is already live.
    l.rt.StepFrames(2);

    Princes* pet = nullptr;
    if (c.withPrinces) {
      engine::SceneObject& o = l.level.Spawn("Prefabs/Pet/Pet", {2, 0, 0});
      // The layer is changed before the next step, so the floor first meets the body on the layer
      // under test.
      o.SetLayer(c.layer);
      pet = o.GetComponent<Princes>();
      pet->SetupPet(0);
      pet->isFollow = true;
    } else {
      engine::SceneObject& o = l.rt.CreateObject("StrayPet", l.level.LevelRoot().GetTransform());
      o.SetTag("PetRescue");
      o.GetTransform().SetPosition({2, 0, 0});
      o.AddComponent<engine::Rigidbody>()->isKinematic = true;
      o.AddComponent<engine::BoxCollider>()->center = {0, 0.4f, 0};
    }
    l.rt.StepFrames(3);
    EXPECT_EQ(l.events.petShocks, c.shocked ? 1 : 0);
    // The cat stands far from the floor, so it can only be finished by the loss of the pet.
    EXPECT_EQ(cat.IsFinish(), c.shocked);
    if (pet) {
      EXPECT_EQ(pet->IsFollow(), !c.shocked);
      EXPECT_EQ(pet->Anim()->GetBool("Electrized"), c.shocked);
    } else {
      // Without Princes the shock is still counted; only the pet's own reaction is replaced by a
      // warning.
      EXPECT_TRUE(l.log.Contains(engine::LogLevel::Warning, "has no Princes"));
    }
  }
}

TEST(ElectricityTest, FloorSwitchedOnUnderTheCatByAShotShocksIt) {
  Level l;
  ElectrictControl& button = l.Button({-2, 0, 0}, false);
  Electricity& floor = l.Floor({2, 0, 0});
  Player& cat = l.Cat({2, 0, 0});
  // The cat settles on the dead floor first. When the current comes on it is already inside the
  // box, so the shock cannot depend on it walking in.
  l.rt.StepFrames(10);
  EXPECT_FALSE(floor.IsActive());
  EXPECT_EQ(l.events.playerShocks, 0);

  // A shot dropping onto the button presses it.
  ASSERT_NE(Bullet::Spawn(button, engine::AssetPath{"Prefabs/Cannon/CatBullet"}, {-2, 0.8f, 0},
                          engine::Quat(1, 0, 0, 0), {0, -3, 0}),
            nullptr);
  // The shot falls 0.8 at speed 3, roughly a quarter of a second, which leaves room in the 60
  // frames for the press and the shock that follows.
  ASSERT_TRUE(l.level.StepUntil([&] { return l.events.playerShocks > 0; }, 60));
  EXPECT_TRUE(button.IsOn());
  EXPECT_TRUE(floor.IsActive());
  EXPECT_TRUE(cat.IsFinish());
  EXPECT_EQ(l.events.electric, (std::vector<bool>{false, true}));
}

TEST(ElectricityTest, AllElectricButtonsShowTheLastStateRaised) {
  Level l;
  ElectrictControl& a = l.Button({-3, 0, -3}, true);
  ElectrictControl& b = l.Button({3, 0, -3}, false);
  l.Cat({-5, 0, -3});
  l.rt.StepFrames(2);
  // The one that starts last decides.
  EXPECT_EQ(l.events.electric, (std::vector<bool>{true, false}));
  // Checks the flag and the light of both buttons, since a press on one must show on the other.
  auto same = [&](bool on) {
    EXPECT_EQ(a.IsOn(), on);
    EXPECT_EQ(b.IsOn(), on);
    EXPECT_EQ(a.IconOn()->ActiveSelf(), on);
    EXPECT_EQ(b.IconOn()->ActiveSelf(), on);
  };
  same(false);

  // Walking +x along z = -3, the cat meets the button at x = -3 and then the one at x = 3. Each
  // press flips the shared state, not the button's own start value: false becomes true at the
  // first, then false at the second.
  l.level.SetStick(1, 0);
  // The list already holds the two start states, so sizes 3 and 4 mark the first and second press.
  ASSERT_TRUE(l.level.StepUntil([&] { return l.events.electric.size() == 2 + 1; }, 120));
  same(true);
  ASSERT_TRUE(l.level.StepUntil([&] { return l.events.electric.size() == 2 + 2; }, 240));
  same(false);
}

TEST(ElectricityTest, FloorWithoutABoxColliderWarnsAndStillShowsItsState) {
  Level l;
  engine::SceneObject& o = l.rt.CreateObject("BareFloor", l.level.LevelRoot().GetTransform());
  Electricity& floor = *o.AddComponent<Electricity>();
  EXPECT_TRUE(l.log.Contains(engine::LogLevel::Warning, "Electricity 'BareFloor' has no box collider"));
  // Raised directly, with no button in the level. The floor has to follow the event even though it
  // has no collider to switch.
  Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::ActiveElectric(true));
  EXPECT_TRUE(floor.IsActive());
}

TEST(ElectricityTest, HumPlaysWhileTheCurrentIsOnAndGoesWithTheLevel) {
  Level l;
  engine::AudioSource& hum =
      HazardTestScene::SoundSource(l.level, SoundManager::Instance()->ElectricLoop, "Sounds/electric.wav");
  // Starting from an inactive object means that only the floor's reaction can make it active
  // later.
  hum.Owner().SetActive(false);
  l.Button({-2, 0, 4}, false);
  Electricity& floor = l.Floor({2, 0, 0});
  l.rt.StepFrames(2);
  EXPECT_FALSE(hum.Owner().ActiveSelf());
  // No frame is stepped between a dispatch and its check: the floor switches the hum while the
  // event is being delivered.
  auto& dispatcher = Vantrel::EventDispatcher::Instance();
  dispatcher.Dispatch(Vantrel::EventKey::ActiveElectric(true));
  EXPECT_TRUE(hum.Owner().ActiveSelf());
  dispatcher.Dispatch(Vantrel::EventKey::ActiveElectric(false));
  EXPECT_FALSE(hum.Owner().ActiveSelf());
  dispatcher.Dispatch(Vantrel::EventKey::ActiveElectric(true));
  // The level goes while the current is on: the hum stops with it.
  l.rt.DestroyImmediate(floor.Owner());
  EXPECT_FALSE(hum.Owner().ActiveSelf());
}
