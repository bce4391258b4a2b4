// What touches the cat: with the game's layer matrix, live floors, buttons, teleport pads and belts
// react to the cat's body alone (its wider coin reach and its sight marker touch none of them),
// while the coin reach still picks up coins.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/data/PlayerData.h"
#include "game/gameplay/CoinBonus.h"
#include "game/gameplay/ConveryorBelt.h"
#include "game/gameplay/Teleport.h"

using engine::Vec3;

namespace {

constexpr float kBodyRadius = 0.3f;  // the cat's root sphere

struct Level {
  engine::LogCapture log;
  HazardEvents events;
  engine::Runtime rt{GameplayTestScene::Options()};
  GameplayTestScene level{rt};

  Level() {
    HazardTestScene::RegisterTypes();
    HazardTestScene::Room(level, 6);
  }
};

struct Case {
  const char* name;
  float halfWidth;  // half the x extent of the thing's trigger volume
  // Places the thing at the origin and returns whether it has reacted to the cat so far.
  std::function<std::function<bool()>(Level&)> place;
};

const Case kCases[] = {
    {"live electric floor", 0.45f,
     [](Level& l) -> std::function<bool()> {
       l.level.Spawn("Prefabs/Hazards/ElectrictControl", {-4, 0, 4});  // switches the current on
       l.level.Spawn("Prefabs/Hazards/Electricity", {0, 0, 0});
       return [&l] { return l.events.playerShocks > 0; };
     }},
    {"electric button", 0.35f,
     [](Level& l) -> std::function<bool()> {
       l.level.Spawn("Prefabs/Hazards/ElectrictControl", {0, 0, 0});
       // Its first word is the start state; a press adds a second.
       return [&l] { return l.events.electric.size() > 1; };
     }},
    {"teleport pad", 0.3f,
     [](Level& l) -> std::function<bool()> {
       engine::SceneObject& exit = l.level.Spawn("Prefabs/Props/TeleportExit", {-4, 0, -4});
       l.level.Spawn("Prefabs/Props/Teleport", {0, 0, 0}).GetComponent<Teleport>()->TeleportExit = &exit;
       return [&l] { return !l.events.teleports.empty(); };
     }},
    {"belt", 0.48f,
     [](Level& l) -> std::function<bool()> {
       ConveryorBelt* belt =
           l.level.Spawn("Prefabs/Props/ConveryorBelt", {0, 0, 0}).GetComponent<ConveryorBelt>();
       return [belt] { return !belt->Targets().empty(); };
     }},
};

}  // namespace

TEST(CatReachTest, HazardsButtonsTeleportsAndBeltsReactToTheCatsBodyOnly) {
  for (const Case& c : kCases) {
    for (bool onIt : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (onIt ? ": body on it" : ": body 0.1 clear"));
      Level l;
      std::function<bool()> touched = c.place(l);
      // The coin reach (radius 0.45) overlaps the volume in the clear case; the body does not.
      const float x = onIt ? 0.0f : c.halfWidth + kBodyRadius + 0.1f;
      l.level.Spawn("Prefabs/Cat/Cat", {x, 0, 0});
      l.rt.StepFrames(10);
      EXPECT_EQ(touched(), onIt);
    }
  }
}

TEST(CatReachTest, CoinReachStillCollectsACoinBeyondTheBody) {
  Level l;
  PlayerData::SetCoin(0);
  CoinBonus& coin = *l.level.Spawn("Prefabs/Pickups/CoinBonus", {0, 0, 0}).GetComponent<CoinBonus>();
  // The coin's sphere (0.3) and the body (0.3) are 0.1 apart; the reach (0.45) overlaps the coin.
  l.level.Spawn("Prefabs/Cat/Cat", {0.7f, 0, 0});
  l.rt.StepFrames(10);
  EXPECT_FALSE(coin.IsActive());
  EXPECT_EQ(PlayerData::Coin(), 1);
}
