// Laser walls and their buttons: toggling, independent laser buttons, walls that start after the
// button, the laser barring the way, and the cap heights of both kinds of button.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "GameplaySceneTest.h"
#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/EventDispatcher.h"
#include "game/gameplay/ElectrictControl.h"
#include "game/gameplay/LaserControl.h"
#include "game/gameplay/LaserWall.h"
#include "game/gameplay/Player.h"

using engine::Vec3;

namespace {

constexpr const char* kWall = "Prefabs/Hazards/LaserWall";
constexpr const char* kButton = "Prefabs/Hazards/LaserControl";

struct Level : GameplayLevel<HazardEvents> {
  // A variant of a template whose component of `type` gets `fields`.
  std::string Variant(const std::string& path, const std::string& type, const nlohmann::json& fields) {
    std::string name = "Tests/" + type + std::to_string(++variants_);
    level.RegisterVariant(path, name, [&](nlohmann::json& root) {
      for (auto& c : root["components"])
        if (c["type"] == type) c.update(fields);
    });
    return name;
  }
  Player& Cat(const Vec3& at) { return *level.Spawn("Prefabs/Cat/Cat", at).GetComponent<Player>(); }

 private:
  int variants_ = 0;
};

}  // namespace

TEST(LaserWallTest, EveryPressFlipsEveryWallThatListensAndLaserButtonsKeepTheirOwnState) {
  Level l;
  // The walls come first: they start before the buttons and hear their starting state.
  LaserWall& w1 = *l.level.Spawn(kWall, {0, 0, 3}).GetComponent<LaserWall>();
  LaserWall& w2 = *l.level.Spawn(kWall, {1, 0, 3}).GetComponent<LaserWall>();
  LaserControl& a = *l.level.Spawn(kButton, {-3, 0, 0}).GetComponent<LaserControl>();
  LaserControl& b = *l.level.Spawn(l.Variant(kButton, "LaserControl", {{"isOn", false}}), {3, 0, 0})
                         .GetComponent<LaserControl>();
  l.Cat({-5, 0, 0});
  l.rt.StepFrames(2);
  EXPECT_EQ(l.events.laser, (std::vector<bool>{true, false}));
  EXPECT_FALSE(w1.IsActive());
  EXPECT_FALSE(w2.Laser()->ActiveSelf());
  // The scene's isOn also set the second button's light.
  EXPECT_TRUE(a.IconOn()->ActiveSelf());
  EXPECT_FALSE(b.IconOn()->ActiveSelf());

  struct Press {
    int raised;
    bool aOn, bOn, lasers;
  };
  // Over a (on -> off), then over b (off -> on): buttons do not hear each other.
  const Press presses[] = {{3, false, false, false}, {4, false, true, true}};
  l.level.SetStick(1, 0);
  for (const Press& p : presses) {
    ASSERT_TRUE(l.level.StepUntil([&] { return static_cast<int>(l.events.laser.size()) == p.raised; }, 200));
    EXPECT_EQ(a.IsOn(), p.aOn);
    EXPECT_EQ(b.IsOn(), p.bOn);
    EXPECT_EQ(a.IconOn()->ActiveSelf(), p.aOn);
    EXPECT_EQ(b.IconOn()->ActiveSelf(), p.bOn);
    EXPECT_EQ(w1.IsActive(), p.lasers);
    EXPECT_EQ(w1.Laser()->ActiveSelf(), p.lasers);
    EXPECT_EQ(w2.Laser()->ActiveSelf(), p.lasers);
  }
}

TEST(LaserWallTest, WallStartingAfterTheButtonKeepsItsLaserAsPlacedUnlessTheSceneSetsIt) {
  Level l;
  l.level.Spawn(l.Variant(kButton, "LaserControl", {{"isOn", false}}), {-3, 0, 0});
  LaserWall& placed = *l.level.Spawn(kWall, {0, 0, 3}).GetComponent<LaserWall>();
  LaserWall& set = *l.level.Spawn(l.Variant(kWall, "LaserWall", {{"isActive", false}}), {1, 0, 3})
                        .GetComponent<LaserWall>();
  l.rt.StepFrames(2);
  // Both missed the button's "off"; only the one the scene set agrees with it.
  EXPECT_TRUE(placed.Laser()->ActiveSelf());
  EXPECT_FALSE(set.Laser()->ActiveSelf());
  Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::ActiveLaser(true));
  EXPECT_TRUE(set.Laser()->ActiveSelf());
  EXPECT_TRUE(set.IsActive());
}

TEST(LaserWallTest, LaserBarsTheWayWhileOnAndTheGapOpensWhenItIsOff) {
  struct Case {
    bool on;
    bool passes;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.on ? "laser on" : "laser off");
    Level l;
    LaserWall& wall = *l.level.Spawn(kWall, {0, 0, 2}).GetComponent<LaserWall>();
    l.level.Spawn(l.Variant(kButton, "LaserControl", {{"isOn", c.on}}), {-4, 0, -4});
    Player& cat = l.Cat({0, 0, -1});
    l.rt.StepFrames(2);
    EXPECT_EQ(wall.IsActive(), c.on);
    l.level.SetStick(0, 1);
    l.rt.StepFrames(90);
    EXPECT_EQ(cat.GetTransform().Position().z > 3.0f, c.passes) << cat.GetTransform().Position().z;
  }
}

TEST(LaserWallTest, ButtonCapGoesDownWhilePressedAndBackUpWhenTheCatLeaves) {
  struct Case {
    const char* path;
    const char* type;
    bool wall;
    float pressed, released;
  };
  const Case cases[] = {
      {"Prefabs/Hazards/ElectrictControl", "ElectrictControl", false, 0.0f, 0.1f},
      {"Prefabs/Hazards/ElectrictControl", "ElectrictControl", true, 0.0f, 0.1f},
      {kButton, "LaserControl", false, 0.0f, 0.1f},
      {kButton, "LaserControl", true, 0.1f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.wall ? " on a wall" : " on the floor"));
    Level l;
    // Raised by half a unit, so world and local heights differ.
    engine::SceneObject& button =
        l.level.Spawn(l.Variant(c.path, c.type, {{"buttonWall", c.wall}}), {0, 0.5f, 0});
    engine::Transform& cap = button.GetTransform().GetChild(1);
    auto height = [&] { return c.wall ? cap.LocalPosition().y : cap.Position().y; };
    Player& cat = l.Cat({-3, 0.5f, 0});
    cat.rb->useGravity = false;
    l.rt.StepFrames(2);
    l.level.SetStick(1, 0);
    ASSERT_TRUE(l.level.StepUntil([&] { return cat.GetTransform().Position().x > -0.2f; }, 120));
    l.level.SetStick(0, 0);
    l.rt.StepFrames(12);  // 0.2 s: the 0.15 s move is over
    EXPECT_NEAR(height(), c.pressed, 1e-4f);
    l.level.SetStick(1, 0);
    ASSERT_TRUE(l.level.StepUntil([&] { return cat.GetTransform().Position().x > 2.0f; }, 120));
    l.rt.StepFrames(12);
    EXPECT_NEAR(height(), c.released, 1e-4f);
  }
}
