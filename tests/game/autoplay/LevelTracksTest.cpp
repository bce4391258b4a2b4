// Every level can be won: each level source has a stored track, and replaying it headless through
// the real game ends the level with a win (a rescue level with its three pets following). The
// levels are split into groups that ctest runs in parallel. Also: replays are deterministic, and a
// track that leads the cat onto a live floor loses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/autoplay/LevelRunner.h"
#include "game/autoplay/LevelTrack.h"
#include "game/gameplay/Electricity.h"
#include "game/gameplay/Player.h"
#include "tests/support/LevelScenes.h"

namespace fs = std::filesystem;

namespace {

const fs::path kLevels = testlevels::SourcesDir();

LevelRunnerOptions Options() {
  LevelRunnerOptions o;
  o.assetsDir = TIPTOE_ASSETS_DIR;
  return o;
}

using testlevels::Group;
using testlevels::Number;

class LevelTracks : public ::testing::TestWithParam<Group> {};

TEST_P(LevelTracks, EveryTrackWinsItsLevel) {
  const Group& g = GetParam();
  const std::vector<std::string> scenes = testlevels::ScenesOf(g);
  ASSERT_FALSE(scenes.empty()) << "no level sources for " << g.name << " in " << kLevels;
  engine::LogCapture quiet;
  for (const std::string& scene : scenes) {
    std::string error;
    const auto track = LevelTrack::Load((kLevels / LevelTrack::FileName(scene)).string(), &error);
    ASSERT_TRUE(track) << error;
    EXPECT_EQ(track->scene, scene);
    const LevelReplay r = ReplayTrack(*track, Options());
    std::printf("%-16s officers %d  hazards %2d  %-4s %5.1f s\n", scene.c_str(), r.census.officers,
                r.census.hazards, LevelOutcomeName(r.outcome), r.Seconds());
    EXPECT_TRUE(r.error.empty()) << scene << ": " << r.error;
    EXPECT_EQ(r.outcome, LevelOutcome::Won)
        << scene << " ends " << LevelOutcomeName(r.outcome) << " after " << r.frames << " frames";
    if (scene.rfind("LevelRescue ", 0) == 0) {
      EXPECT_EQ(r.census.pets, 3) << scene;
      EXPECT_EQ(r.pets, 3) << scene << " is won with " << r.pets << " pets following";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelTracks,
    ::testing::Values(Group{"Levels1To20", "Level ", 1, 20}, Group{"Levels21To40", "Level ", 21, 40},
                      Group{"Levels41To60", "Level ", 41, 60}, Group{"Levels61To80", "Level ", 61, 80},
                      Group{"Levels81To95", "Level ", 81, 95}, Group{"Levels96To110", "Level ", 96, 110},
                      Group{"Bonus", "LevelBonus ", 1, 8}, Group{"Rescue", "LevelRescue ", 1, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelTracksCover, EveryLevelSourceHasATrack) {
  const std::vector<std::string> scenes = testlevels::Scenes();
  EXPECT_EQ(scenes.size(), 125u);
  for (const std::string& scene : scenes)
    EXPECT_TRUE(fs::exists(kLevels / LevelTrack::FileName(scene))) << scene;
}

// The build compiles every level source into its own generated folder, with the baked navigation
// mesh beside it, and nothing into the source tree (two build folders never overwrite each other).
TEST(LevelTracksCover, EveryLevelIsCompiledIntoTheBuildFolderNotTheSourceTree) {
  for (const std::string& scene : testlevels::Scenes()) {
    const fs::path generated = fs::path(TIPTOE_GENERATED_ASSETS_DIR) / "Scenes";
    EXPECT_TRUE(fs::exists(generated / (scene + ".json"))) << scene;
    EXPECT_TRUE(fs::exists(generated / (scene + ".nav"))) << scene;
    EXPECT_FALSE(fs::exists(fs::path(TIPTOE_ASSETS_DIR) / "Scenes" / (scene + ".json"))) << scene;
  }
}

TEST(LevelReplayDeterminism, TheSameTrackEndsInTheSameState) {
  engine::LogCapture quiet;
  std::string error;
  // A rescue level: officers walking, pets following, the rescue door.
  const auto track = LevelTrack::Load((kLevels / "LevelRescue_3.track").string(), &error);
  ASSERT_TRUE(track) << error;
  const LevelReplay first = ReplayTrack(*track, Options());
  const LevelReplay second = ReplayTrack(*track, Options());
  EXPECT_EQ(first.outcome, LevelOutcome::Won);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_EQ(first.hash, second.hash);

  // The hash sees the state: the same track cut short ends elsewhere.
  LevelTrack shorter = *track;
  shorter.segments.pop_back();
  const LevelReplay cut = ReplayTrack(shorter, Options());
  EXPECT_NE(cut.hash, first.hash);
}

// The runner steers through a joystick set up as the game's: a stick inside the game's dead zone
// leaves the cat where it is (a track that needed such a touch would win here and lose in the game),
// one past it walks the cat.
TEST(LevelRunnerStick, SmallStickValuesDoWhatTheyDoInTheGame) {
  engine::LogCapture quiet;
  struct Case {
    float stick;
    bool moves;
  };
  for (const Case c : {Case{0.05f, false}, Case{0.09f, false}, Case{0.3f, true}}) {
    SCOPED_TRACE(c.stick);
    LevelRunner runner(Options());
    ASSERT_TRUE(runner.Load("Level 1"));
    const engine::Vec3 start = runner.Cat()->GetTransform().Position();
    for (int i = 0; i < 40; ++i) runner.Step(c.stick, 0.0f);
    const float moved = glm::length(runner.Cat()->GetTransform().Position() - start);
    if (c.moves)
      EXPECT_GT(moved, 0.2f);
    else
      EXPECT_LT(moved, 0.01f);
  }
}

TEST(LevelRunnerEndings, ALiveElectricFloorLosesTheLevel) {
  engine::LogCapture quiet;
  // Level 23 teaches the electric floor. The cat is set down two cells to one side of a live floor
  // and walks into it; at least one side is open floor (the floor fills an opening).
  int lost = 0;
  for (const auto& [dx, dz] : {std::pair{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}}) {
    LevelRunner runner(Options());
    ASSERT_TRUE(runner.Load("Level 23"));
    const auto floors = runner.GetRuntime().FindObjectsOfType<Electricity>();
    ASSERT_FALSE(floors.empty());
    const engine::Vec3 at = floors.front()->GetTransform().Position();
    runner.Cat()->rb->MovePosition({at.x + 2 * dx, runner.Cat()->GetTransform().Position().y, at.z + 2 * dz});
    for (int i = 0; i < 6; ++i) runner.Step(0, 0);
    for (int i = 0; i < 90 && runner.Outcome() == LevelOutcome::Playing; ++i) runner.Step(-dx, -dz);
    if (runner.Outcome() == LevelOutcome::Lost) {
      ++lost;
      EXPECT_GT(runner.EndFrame(), 6);
    }
    EXPECT_NE(runner.Outcome(), LevelOutcome::Won);
  }
  EXPECT_GE(lost, 1);
}

}  // namespace
