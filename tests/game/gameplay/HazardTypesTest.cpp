// The hazard, cannon and prop templates: each copies cleanly with the component it is for, and
// takes the values a level writes over it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneObject.h"
#include "game/gameplay/AutomaticCannon.h"
#include "game/gameplay/Bullet.h"
#include "game/gameplay/CabinetTrigger.h"
#include "game/gameplay/CannonController.h"
#include "game/gameplay/CanonShooter.h"
#include "game/gameplay/ConveryorBelt.h"
#include "game/gameplay/Door.h"
#include "game/gameplay/DrawProjection.h"
#include "game/gameplay/Electricity.h"
#include "game/gameplay/ElectrictControl.h"
#include "game/gameplay/HiddenRoom.h"
#include "game/gameplay/LaserControl.h"
#include "game/gameplay/LaserWall.h"
#include "game/gameplay/PushableBlock.h"
#include "game/gameplay/Rail.h"
#include "game/gameplay/Teleport.h"

namespace {

// Checks the hazard, cannon and prop templates in two ways: one test spawns each from a table and
// looks for its component, the other loads a scene written as JSON and reads the overridden values
// back from the live components. Both build a Level first, whose members are made in declaration
// order, so the log and event record exist before the runtime and outlive it. Both end by going
// through the log, so a warning raised while spawning or stepping counts as well as a wrong value.
struct Level {
  engine::LogCapture log;
  HazardEvents events;
  engine::Runtime rt{GameplayTestScene::Options()};
  GameplayTestScene level{rt};
  Level() {
    HazardTestScene::RegisterTypes();
    HazardTestScene::Room(level, 8);
  }
};

// Turns a component type into a plain function, so checks for different types fit in one table
// column.
template <class T>
bool Has(engine::SceneObject& o) {
  return o.GetComponent<T>() != nullptr;
}

}  // namespace

TEST(HazardTypesTest, EveryTemplateCopiesWithoutAComplaintAndCarriesItsComponent) {
  // Each row pairs a template path with a function pointer. A lambda without captures converts to
  // the same pointer type, which lets the TeleportExit row compare the object's name where the
  // others look up a component.
  struct Case {
    const char* path;
    bool (*has)(engine::SceneObject&);
  };
  const Case cases[] = {
      {"Prefabs/Hazards/Electricity", &Has<Electricity>},
      {"Prefabs/Hazards/ElectrictControl", &Has<ElectrictControl>},
      {"Prefabs/Hazards/LaserWall", &Has<LaserWall>},
      {"Prefabs/Hazards/LaserControl", &Has<LaserControl>},
      {"Prefabs/Cannon/CanonShooter", &Has<CanonShooter>},
      {"Prefabs/Cannon/CarriedCannon", &Has<CannonController>},
      {"Prefabs/Cannon/AutomaticCannon", &Has<AutomaticCannon>},
      {"Prefabs/Cannon/Bullet", &Has<Bullet>},
      {"Prefabs/Cannon/CatBullet", &Has<Bullet>},
      {"Prefabs/Props/ConveryorBelt", &Has<ConveryorBelt>},
      {"Prefabs/Props/Teleport", &Has<Teleport>},
      {"Prefabs/Props/TeleportExit", [](engine::SceneObject& o) { return o.Name() == "TeleportExit"; }},
      {"Prefabs/Props/Door", &Has<Door>},
      {"Prefabs/Props/CabinetTrigger", &Has<CabinetTrigger>},
      {"Prefabs/Props/HiddenRoom", &Has<HiddenRoom>},
      {"Prefabs/Props/PushableBlock", &Has<PushableBlock>},
      {"Prefabs/Props/Rail", &Has<Rail>},
  };
  Level l;
  // Copies stand one unit apart in table order, from Electricity at x -5 to Rail at x 11, and all
  // of them stay in the level while the frames below run.
  float x = -5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    engine::SceneObject& o = l.level.Spawn(c.path, {x, 0, 0});
    x += 1;
    // Checked straight after the spawn, before a frame has run, so the component must come from
    // the template itself. EXPECT lets the remaining rows run after a failure, and the trace names
    // the path.
    EXPECT_TRUE(c.has(o));
  }
  // A teleport pad left without an exit and a block away from any rail warn; nothing else may.
  l.rt.StepFrames(3);
  // Info entries are skipped; any other entry must contain one of the two accepted texts, and a
  // failure prints the text that did not match.
  for (const auto& e : l.log.Entries())
    if (e.level != engine::LogLevel::Info) {
      EXPECT_TRUE(e.text.find("has no TeleportExit") != std::string::npos ||
                  e.text.find("has no Rail above it") != std::string::npos)
          << e.text;
    }
  // The loop accepts those two texts at any level above, so this separately makes sure that
  // neither arrived as an error.
  EXPECT_EQ(l.log.Count(engine::LogLevel::Error), 0);
}

// Each override is read back from the live component after loading, through its accessor or
// through the object it controls. The two buttons and the laser wall are all written as off, so a
// template default of on would show up as a failure.
TEST(HazardTypesTest, ValuesALevelWritesOverTheTemplatesTakeEffect) {
  Level l;
  // Written the way the level compiler writes a scene: instances with overrides and references.
  nlohmann::json scene = {
      {"objects",
       {{{"id", 1},
         {"name", "Level"},
         {"children",
          {{{"template", "Prefabs/Hazards/ElectrictControl"},
            {"name", "ElectricButton"},
            {"position", {0, 0, 0}},
            {"overrides", {{{"component", "ElectrictControl"}, {"fields", {{"isOn", false}}}}}}},
           {{"template", "Prefabs/Hazards/LaserControl"},
            {"name", "LaserButton"},
            {"position", {2, 0, 0}},
            {"overrides", {{{"component", "LaserControl"}, {"fields", {{"isOn", false}}}}}}},
           {{"template", "Prefabs/Hazards/LaserWall"},
            {"name", "LaserWall"},
            {"position", {4, 0, 0}},
            {"overrides", {{{"component", "LaserWall"}, {"fields", {{"isActive", false}}}}}}},
           {{"template", "Prefabs/Cannon/AutomaticCannon"},
            {"name", "Turret"},
            {"position", {6, 0, 0}},
            {"rotation", {0, 270, 0}},
            {"overrides", {{{"component", "AutomaticCannon"}, {"fields", {{"delayShoot", 2.5}}}}}}},
           {{"template", "Prefabs/Props/ConveryorBelt"},
            {"name", "Belt"},
            {"position", {8, 0, 0}},
            {"rotation", {0, 90, 0}},
            {"overrides", {{{"component", "ConveryorBelt"}, {"fields", {{"direction", "Right"}}}}}}},
           {{"id", 7},
            {"template", "Prefabs/Props/TeleportExit"},
            {"name", "TeleportExit 2"},
            {"position", {0, 0, 5}}},
           {{"template", "Prefabs/Props/Teleport"},
            {"name", "Teleport 1"},
            {"position", {0, 0, 3}},
            {"overrides", {{{"component", "Teleport"}, {"fields", {{"TeleportExit", {{"ref", 7}}}}}}}}}}}}}}};
  l.rt.RegisterSceneBuilder("Test Hazards", [](engine::Runtime&, engine::Scene&) {});
  engine::Scene& s = l.rt.CreateScene("Hazards");
  // Everything below looks up objects from this scene, so a failed load ends the test here.
  ASSERT_TRUE(engine::SceneFile::LoadScene(l.rt, s, scene, "Hazards.json"));
  // Lets the components go through their first frames before their state and the recorded events
  // are read.
  l.rt.StepFrames(2);
  auto find = [&](const char* name) -> engine::SceneObject& {
    engine::SceneObject* o = l.rt.FindObject(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  };
  ElectrictControl& electric = *find("ElectricButton").GetComponent<ElectrictControl>();
  EXPECT_FALSE(electric.IsOn());
  // The icon is checked along with the flag, because the override has to reach what the player
  // sees and not only the stored value.
  EXPECT_FALSE(electric.IconOn()->ActiveSelf());
  LaserControl& laser = *find("LaserButton").GetComponent<LaserControl>();
  EXPECT_FALSE(laser.IsOn());
  EXPECT_FALSE(laser.IconOn()->ActiveSelf());
  EXPECT_FALSE(find("LaserWall").GetComponent<LaserWall>()->Laser()->ActiveSelf());
  // The belt is written with a heading of 90 degrees and the direction "Right", and the expected
  // result is a unit step along positive x.
  EXPECT_EQ(find("Belt").GetComponent<ConveryorBelt>()->VectorDir(), engine::Vec3(1, 0, 0));
  // The file links the pad to its exit by id 7. Comparing addresses shows that the link leads to
  // that very object in the scene and not to another copy of the template.
  EXPECT_EQ(find("Teleport 1").GetComponent<Teleport>()->Exit().Get(), &find("TeleportExit 2"));
  // Comparing the whole vector asks for exactly one event, carrying false. An extra raise, or a
  // first one with true before the override took effect, would fail.
  EXPECT_EQ(l.events.electric, std::vector<bool>{false});
  EXPECT_EQ(l.events.laser, std::vector<bool>{false});
  // Stricter than the template test: the pad has its exit here and the scene holds no block, so
  // neither of the warnings accepted there has a reason to appear.
  for (const auto& e : l.log.Entries()) EXPECT_EQ(e.level, engine::LogLevel::Info) << e.text;
}
