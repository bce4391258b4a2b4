// The game with its local services, as the executable runs it: the remote configuration file of
// --remote-config reaching the level flow, the built-in cadences without a file, and a ten-level
// autoplay writing its analytics, with no ad setting in any log, analytics or attribution line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/LocalServices.h"
#include "app/Options.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/store/MemoryStore.h"
#include "game/GameModule.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameManager.h"
#include "game/services/AdSettings.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error. Tests that need its contents
// notice through counts of at least one.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The search resumes one character after each match, so overlapping matches count too. Callers
// pass prefixes: "Win_Level" also counts "Win_LevelRescue_1".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Every value of the copy pass readable, with a bonus spacing of 12.
const char* kRemoteValues = R"({"reward_free_item": false, "reward_free_coin": false, "inter_restart": false,
  "banner_id": false, "inter_next_evenlevel": false, "inter_next_level": "3", "inter_next_oddlevel": false,
  "Inter_next_countplay": "2", "Bonus_next_level": "12", "Rescue_next_level": "5"})";

// The same with an interstitial after every press of the result screen's next-level button (with no
// remote values a player sees none there: the button's count never meets a pacing of 0).
const char* kInterstitialEveryNext =
    R"({"reward_free_item": false, "reward_free_coin": false, "inter_restart": false,
  "banner_id": false, "inter_next_evenlevel": false, "inter_next_level": "3", "inter_next_oddlevel": false,
  "Inter_next_countplay": "1", "Bonus_next_level": "12", "Rescue_next_level": "5"})";

class ServicesRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("services_run_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string WriteConfig(const std::string& text) {
    const std::string path = (dir / "remote.json").string();
    std::ofstream(path) << text;
    return path;
  }
  // Runs the executable with the arguments; its standard output and error together.
  std::string RunTiptoe(const std::string& args, int& status, const std::string& env = "") {
    const std::string out = (dir / "out.txt").string();
    const std::string cmd = env + "SDL_AUDIODRIVER=dummy " + std::string(TIPTOE_BINARY_DIR) + "/tiptoe " +
                            args + " > " + out + " 2>&1";
    status = std::system(cmd.c_str());
    return ReadAll(out);
  }
  // The game as the executable sets it up, with the local services, run for `seconds`; the level
  // flow's cadences at the end.
  std::pair<int, int> CadencesAfter(const std::string& remoteConfig, double seconds) {
    engine::RuntimeOptions o;
    o.headless = true;
    o.assetsDir = TIPTOE_ASSETS_DIR;
    engine::MemoryStore store;
    auto runtime = std::make_unique<engine::Runtime>(o);
    runtime->GetService<engine::Input>();
    runtime->GetService<engine::AudioMixer>();
    game::RegisterAllComponents();
    game::Configure(*runtime, store);
    app::LocalServicesOptions so;
    so.dataDir = (dir / "data").string();
    fs::create_directories(so.dataDir);
    so.remoteConfigPath = remoteConfig;
    app::LocalServices services(so);
    EXPECT_TRUE(runtime->LoadBuildList(std::string(TIPTOE_ASSETS_DIR) + "/Scenes/BuildList.json"));
    runtime->LoadScene(0);
    runtime->StepSeconds(seconds);
    GameManager* flow = runtime->FindObjectOfType<GameManager>();
    EXPECT_NE(flow, nullptr);
    std::pair<int, int> cadences =
        flow ? std::pair{flow->LevelBonusConfig(), flow->LevelRescueConfig()} : std::pair{0, 0};
    runtime.reset();
    PlayerData::SetStore(nullptr);
    return cadences;
  }

  static void ExpectNoSecret(const std::string& text, const char* where) {
    for (std::string_view secret :
         {AdSettings::AdSdkKey(), AdSettings::InterstitialAdUnitId(), AdSettings::RewardedAdUnitId(),
          AdSettings::BannerAdUnitId(), AdSettings::AttributionAppToken()})
      EXPECT_EQ(text.find(secret), std::string::npos) << where << " holds an ad setting";
  }

  // Captures the log of this process only; the executable's log comes back through RunTiptoe
  // instead.
  engine::LogCapture quiet;
  fs::path dir;
};

// Checks the parser and the usage text alone; no game is started.
TEST_F(ServicesRunTest, TheRemoteConfigOptionNamesAFile) {
  EXPECT_EQ(app::ParseOptions({"--remote-config", "/tmp/rc.json"}).options.remoteConfig, "/tmp/rc.json");
  EXPECT_NE(app::ParseOptions({"--remote-config"}).error.find("needs a value"), std::string::npos);
  EXPECT_NE(app::Usage().find("--remote-config FILE"), std::string::npos);
}

TEST_F(ServicesRunTest, TheExecutableTakesItsBonusSpacingFromTheRemoteConfigurationFile) {
  int status = -1;
  const std::string out = RunTiptoe("--headless --seconds 3 --data-dir " + (dir / "data").string() +
                                        " --remote-config " + WriteConfig(kRemoteValues),
                                    status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Bonus level: 12"), std::string::npos) << out;
  EXPECT_NE(out.find("Rescue level: 5"), std::string::npos) << out;
  ExpectNoSecret(out, "the log");
}

// Three runs in turn: a good file, a missing one and a damaged one. Each reads its configuration
// before the next call to WriteConfig replaces it.
TEST_F(ServicesRunTest, TheLevelFlowUsesTheFileOrElseItsOwnCadences) {
  EXPECT_EQ(CadencesAfter(WriteConfig(kRemoteValues), 3.0), (std::pair{12, 5}));
  EXPECT_EQ(CadencesAfter((dir / "no-such-file.json").string(), 3.0), (std::pair{9, 5}));
  // The JSON is cut off after a complete value, yet 12 must not be used: a file that does not
  // parse is dropped as a whole.
  EXPECT_EQ(CadencesAfter(WriteConfig("{\"Bonus_next_level\": 12,"), 3.0), (std::pair{9, 5}));
  EXPECT_TRUE(quiet.Contains(engine::LogLevel::Error, "remote.json is damaged"));
}

TEST_F(ServicesRunTest, AnOfflineRunReportsNoLevelsButStillItsAdImpressions) {
  int status = -1;
  const fs::path data = dir / "data";
  const std::string out = RunTiptoe("--headless --autoplay 2 --data-dir " + data.string() +
                                        " --remote-config " + WriteConfig(kInterstitialEveryNext),
                                    status, "TIPTOE_OFFLINE=1 ");
  ASSERT_EQ(status, 0) << out;
  const std::string analytics = ReadAll(data / "analytics.jsonl");
  EXPECT_EQ(Count(analytics, "\"event\":\"Play_"), 0) << analytics;
  EXPECT_EQ(Count(analytics, "\"event\":\"Win_"), 0) << analytics;
  EXPECT_EQ(Count(analytics, "\"event\":\"interstitial_impression\""), 1)
      << "one next level, one interstitial";
}

TEST_F(ServicesRunTest, TenAutoplayedLevelsWriteTheirAnalyticsAndNoLineHoldsAnAdSetting) {
  int status = -1;
  const fs::path data = dir / "data";
  const std::string out = RunTiptoe("--headless --autoplay 10 --data-dir " + data.string() +
                                        " --remote-config " + WriteConfig(kInterstitialEveryNext),
                                    status);
  ASSERT_EQ(status, 0) << out;
  const std::string analytics = ReadAll(data / "analytics.jsonl");
  const std::string attribution = ReadAll(data / "attribution.jsonl");
  // Each level reported as it is opened, once: the first one too.
  EXPECT_EQ(Count(analytics, "\"event\":\"Play_Level"), 10) << analytics;
  EXPECT_EQ(Count(analytics, "\"event\":\"Play_Level_1\""), 1) << analytics;
  EXPECT_EQ(Count(analytics, "\"event\":\"Win_Level"), 10) << analytics;
  EXPECT_NE(analytics.find("\"event\":\"Win_LevelRescue_1\""), std::string::npos) << analytics;
  EXPECT_GE(Count(analytics, "\"event\":\"Unlock_Pet_"), 1) << "the first rescue's gift pet";
  // Autoplay goes on through the result screen's button, as a player: one after each of nine.
  EXPECT_EQ(Count(analytics, "\"event\":\"interstitial_impression\""), 9);
  EXPECT_GE(Count(attribution, "\"currency\":\"USD\""), 1) << attribution;
  ExpectNoSecret(out, "the log");
  ExpectNoSecret(analytics, "the analytics file");
  ExpectNoSecret(attribution, "the attribution file");
  ExpectNoSecret(ReadAll(data / "save.db"), "the save");
}

}  // namespace
