// Autoplay: the game booted headless as the executable boots it plays the next levels of the save
// with their tracks through the real level flow: each level is won, the progression moves on, and
// one line per level names the scene, kind, result, play time and coins.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/store/MemoryStore.h"
#include "game/GameModule.h"
#include "game/data/PlayerData.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/services/AdManager.h"
#include "game/ui/result/ResultPanel.h"

namespace {

class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RuntimeOptions o;
    o.headless = true;
    o.assetsDir = TIPTOE_ASSETS_DIR;
    runtime = std::make_unique<engine::Runtime>(o);
    runtime->GetService<engine::Input>();
    runtime->GetService<engine::AudioMixer>();
    game::RegisterAllComponents();
    game::Configure(*runtime, store);
    ASSERT_TRUE(runtime->LoadBuildList(std::string(TIPTOE_ASSETS_DIR) + "/Scenes/BuildList.json"));
    runtime->LoadScene(0);
  }
  void TearDown() override {
    runtime.reset();
    PlayerData::SetStore(nullptr);
  }

  // Runs autoplay and returns what it printed.
  std::string Play(int levels, int& status, const app::AutoplayStop& stop = {}) {
    std::FILE* out = std::tmpfile();
    status = app::RunAutoplay(*runtime, levels, app::DefaultTracksDir(TIPTOE_ASSETS_DIR), out, stop);
    std::rewind(out);
    std::string text;
    char buf[256];
    while (std::fgets(buf, sizeof buf, out)) text += buf;
    std::fclose(out);
    std::fputs(text.c_str(), stdout);
    return text;
  }

  engine::LogCapture quiet;
  engine::MemoryStore store;
  std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(AutoplayTest, PlaysTheNextLevelsOfANewSaveThroughTheLevelFlow) {
  int status = -1;
  const std::string text = Play(3, status);
  EXPECT_EQ(status, 0) << text;
  EXPECT_NE(text.find("Level 1 "), std::string::npos) << text;
  EXPECT_NE(text.find("Level 3 "), std::string::npos) << text;
  EXPECT_EQ(text.find("lost"), std::string::npos) << text;
  EXPECT_NE(text.find("Single won"), std::string::npos) << text;
  EXPECT_EQ(PlayerData::LevelUnlock(), 3);
}

TEST_F(AutoplayTest, ARescueLevelDueInTheSaveIsPlayedAndWonWithItsPets) {
  // Level index 4 won: the first rescue level is due next, then ordinary scene 6.
  PlayerData::SetLevelUnlock(5);
  PlayerData::SetIsLevelRescue(true);
  int status = -1;
  const std::string text = Play(2, status);
  EXPECT_EQ(status, 0) << text;
  const size_t line = text.find("LevelRescue 1 ");
  ASSERT_NE(line, std::string::npos) << text;
  const std::string rescue = text.substr(line, text.find('\n', line) - line);
  EXPECT_NE(rescue.find("Rescue won"), std::string::npos) << rescue;
  EXPECT_NE(text.find("Level 6 "), std::string::npos) << text;
  EXPECT_FALSE(PlayerData::IsLevelRescue());
  EXPECT_EQ(PlayerData::LevelUnlock(), 6);
}

// Autoplay goes the player's way: the level flow opens the first level once, and each next level
// comes through the result screen's own button (its count toward the interstitials, its coins),
// past the box reward that the third key opens.
TEST_F(AutoplayTest, EachLevelOpensOnceAndTheNextComesThroughTheResultScreensButton) {
  std::map<int, int> opened;  // level index: times the level flow started it
  auto& events = Vantrel::EventDispatcher::Instance();
  events.RegisterListener<Vantrel::EventKey::StartNewLevel>(
      this, [&](const Vantrel::EventKey::StartNewLevel& e) { ++opened[e.level]; });
  int status = -1;
  const std::string text = Play(4, status);
  events.RemoveListener<Vantrel::EventKey::StartNewLevel>(static_cast<const void*>(this));
  ASSERT_EQ(status, 0) << text;
  EXPECT_EQ(opened, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}})) << "each level opened once";
  AdManager* ads = AdManager::Instance();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->Inter_next_countplay, 3.0f) << "three presses of the next-level button";
  // Four keys won; the third filled the chest, and its box reward came in front (the result
  // screen stays locked until it does) and spent three of them, each with its chest's prize.
  EXPECT_EQ(PlayerData::StarReward(), 1) << "the box reward was skipped";
  EXPECT_GE(PlayerData::Coin(), 3 * 20) << "the result screen paid for each next level";
}

// A stop time after the last level: the run stops on the last frame, keeps it and says so.
TEST_F(AutoplayTest, AStopTimeAfterTheLastLevelStopsOnTheLastFrameAndSaysSo) {
  int calls = 0;
  app::AutoplayStop stop;
  stop.seconds = 60.0;
  stop.atStop = [&] {
    ++calls;
    return true;
  };
  int status = -1;
  const std::string text = Play(1, status, stop);
  EXPECT_EQ(status, 0) << text;
  EXPECT_EQ(calls, 1) << "the picture is taken";
  EXPECT_NE(text.find("Level 1          Single won"), std::string::npos) << text;
  EXPECT_NE(text.find("before the 60.00 s asked for"), std::string::npos) << text;
}

TEST_F(AutoplayTest, StopsInTheMiddleOfPlayAtTheGivenGameTime) {
  // Level 1 takes a little over two seconds: one second in, it is still being played.
  int calls = 0;
  double at = -1;
  app::AutoplayStop stop;
  stop.seconds = 1.0;
  stop.atStop = [&] {
    ++calls;
    at = runtime->Time();
    return false;  // the frame could not be kept: the run reports it
  };
  const double before = runtime->Time();
  int status = -1;
  const std::string text = Play(3, status, stop);
  EXPECT_EQ(status, 1) << text;
  EXPECT_EQ(calls, 1);
  EXPECT_NE(text.find("Level 1          Single stopped at 1.00 s of play"), std::string::npos) << text;
  EXPECT_EQ(text.find("won"), std::string::npos) << text;
  EXPECT_GT(at - before, 1.0);
  EXPECT_EQ(PlayerData::LevelUnlock(), 0);
}

// The executable's --frames ends an autoplay run as it ends any run: five seconds of frames into
// a new save is the middle of the first levels, not the end of all three.
TEST(AutoplayRun, TheFrameLimitCutsTheRunShort) {
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("autoplay_frames_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string out = (dir / "out.txt").string();
  std::filesystem::create_directories(dir);
  const std::string cmd = "SDL_AUDIODRIVER=dummy " + std::string(TIPTOE_BINARY_DIR) +
                          "/tiptoe --headless --autoplay 3 " + "--frames 300 --data-dir " +
                          (dir / "data").string() + " > " + out + " 2>&1";
  const int status = std::system(cmd.c_str());
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, 0) << text;
  EXPECT_NE(text.find("autoplay: stopped after 300 frames"), std::string::npos) << text;
  EXPECT_EQ(text.find("Level 3 "), std::string::npos) << "the third level is never reached:\n" << text;
  std::filesystem::remove_all(dir);
}

}  // namespace
