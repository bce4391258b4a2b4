// GameplaySceneTest: the fixture gameplay tests start from: a log capture, a record of the level
// events, a headless runtime on the simulated clock and a small level built from the real templates,
// with every gameplay type registered and, unless a test builds its own, a walled room.
#pragma once

#include <gtest/gtest.h>

#include "GameplayEvents.h"
#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

// The parts of a test level, in the order they must be made: the log and the event record come
// before the runtime, whose teardown still runs the level objects' destruction hooks.
template <class Events = GameplayEvents>
struct GameplayLevel {
  // A room of floor from (-roomHalf, -roomHalf) to (roomHalf, roomHalf) with walls around it and its
  // navigation mesh; 0 leaves the level empty for a test that lays out its own.
  explicit GameplayLevel(int roomHalf = 6) {
    HazardTestScene::RegisterTypes();
    if (roomHalf > 0) HazardTestScene::Room(level, roomHalf);
  }

  engine::LogCapture log;
  Events events;
  engine::Runtime rt{GameplayTestScene::Options()};
  GameplayTestScene level{rt};
};

// The same as a GoogleTest fixture: `class CabinetTest : public GameplaySceneTest<HazardEvents>`,
// with `CabinetTest() : GameplaySceneTest(5) {}` for another room size.
template <class Events = GameplayEvents>
class GameplaySceneTest : public ::testing::Test, protected GameplayLevel<Events> {
 protected:
  explicit GameplaySceneTest(int roomHalf = 6) : GameplayLevel<Events>(roomHalf) {}
  using GameplayLevel<Events>::log;
  using GameplayLevel<Events>::events;
  using GameplayLevel<Events>::rt;
  using GameplayLevel<Events>::level;
};
