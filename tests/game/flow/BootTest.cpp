// BootTest: the real boot and main scenes: the logo fade and its timing, the switch to the main
// scene at build index 1, and the first level loaded additively from the save.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/GuiModule.h"
#include "engine/gui/Image.h"
#include "engine/store/MemoryStore.h"
#include "game/GameModule.h"
#include "game/data/DataTypes.h"
#include "game/data/PlayerData.h"
#include "game/data/ResourcesData.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/LogoScene.h"
#include "game/flow/PlaceholderLevels.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/services/ServiceTypes.h"

namespace {

// Runs the boot and main scenes on a headless runtime and checks what a player would see over the
// first seconds. A test prepares the save if it needs one, calls Start, steps frames or seconds,
// then compares loaded scenes, captured log lines and the StartNewLevel events collected in
// starts. The save has to be written before Start, because the level flow picks its first scene
// from it. The last test builds its own runtime with two tiny scenes instead of the shipped ones.
class BootTest : public ::testing::Test {
 protected:
  // The real main scene holds components of every family (camera, joystick, screens).
  static void SetUpTestSuite() { game::RegisterAllComponents(); }
  void SetUp() override {
    PlayerData::SetStore(&store);
    Vantrel::EventDispatcher::Instance().RegisterListener<Vantrel::EventKey::StartNewLevel>(
        this, [this](const Vantrel::EventKey::StartNewLevel& e) { starts.push_back(e); });
  }
  void TearDown() override {
    if (HasFailure())
      for (const auto& e : log.Entries()) std::fprintf(stderr, "  log: %s\n", e.text.c_str());
    // The runtime goes first, while the store and the listener are still in place for any
    // component that uses them as it is destroyed.
    runtime.reset();
    // The dispatcher is a singleton that outlives the fixture and the lambda captures this, so a
    // listener left behind would write into a destroyed object. The key must be the same pointer
    // that SetUp registered with.
    Vantrel::EventDispatcher::Instance().RemoveListener<Vantrel::EventKey::StartNewLevel>(
        static_cast<const void*>(this));
    PlayerData::SetStore(nullptr);
  }

  // The application's start-up: the build list, the stand-in levels, build index 0.
  void Start() {
    engine::RuntimeOptions options;
    options.assetsDir = TIPTOE_ASSETS_DIR;
    runtime = std::make_unique<engine::Runtime>(options);
    ASSERT_TRUE(runtime->LoadBuildList(std::string(TIPTOE_ASSETS_DIR) + "/Scenes/BuildList.json"));
    RegisterPlaceholderLevels(*runtime, PlaceholderScope::EveryLevel);
    // A deliberately wrong scale, set before the load, so that a later reading of 1.0 proves the
    // boot sequence restores normal time.
    runtime->SetTimeScale(0.25f);
    runtime->LoadScene(0);
  }

  // False both for a scene the runtime does not know and for one that is still loading.
  bool Loaded(const char* scene) const {
    engine::Scene* s = runtime->GetSceneByName(scene);
    return s && s->IsLoaded();
  }

  bool HasLine(const std::string& line) const {
    for (const auto& e : log.Entries())
      if (e.text == line) return true;
    return false;
  }

  engine::LogCapture log;
  engine::MemoryStore store;
  std::unique_ptr<engine::Runtime> runtime;
  std::vector<Vantrel::EventKey::StartNewLevel> starts;
};

TEST_F(BootTest, TheBuildListStartsWithBootAndMainAndNamesEveryLevel) {
  Start();
  const auto& scenes = runtime->BuildList();
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes[0], "Boot");
  EXPECT_EQ(scenes[1], "Main");
  // Boot takes index 0 and Main index 1, so "Level n" sits at n + 1: Level 110 is at 111.
  EXPECT_EQ(runtime->BuildIndexOf("Level 110"), 111);
  EXPECT_GE(runtime->BuildIndexOf("LevelBonus 8"), 0);
  EXPECT_GE(runtime->BuildIndexOf("LevelRescue 7"), 0);
}

TEST_F(BootTest, TheLogoFadesInAndTheMainSceneFollowsHalfASecondLater) {
  Start();
  runtime->StepFrames(2);  // the boot scene loads, then the logo starts
  ASSERT_TRUE(Loaded("Boot"));
  EXPECT_EQ(runtime->TimeScale(), 1.0f);
  engine::Image* logo = runtime->FindObjectOfType<engine::Image>();
  ASSERT_NE(logo, nullptr);
  EXPECT_LT(logo->Alpha(), 0.2f);
  EXPECT_EQ(logo->GetTransform().LocalScale(), engine::Vec3(1.0f));

  // About 0.4 s into the fade the switch must not have happened yet; the further 0.2 s below
  // brings the total to about 0.6 s, so the half-second mark lies between the two checks.
  runtime->StepSeconds(0.4);
  EXPECT_TRUE(Loaded("Boot"));
  EXPECT_FALSE(Loaded("Main"));
  // Read while Boot is still loaded, since the image belongs to that scene and must not be touched
  // after the switch.
  const float midway = logo->Alpha();
  EXPECT_GT(midway, 0.5f);
  EXPECT_LT(midway, 1.0f);

  runtime->StepSeconds(0.2);
  EXPECT_FALSE(Loaded("Boot"));
  EXPECT_TRUE(Loaded("Main"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(BootTest, ANewGameEndsUpInLevel1BesideTheMainScene) {
  Start();
  runtime->StepSeconds(2.0);
  EXPECT_TRUE(Loaded("Main"));
  EXPECT_TRUE(Loaded("Level 1"));
  EXPECT_FALSE(Loaded("Boot"));
  EXPECT_TRUE(HasLine("Level 1"));
  ASSERT_EQ(starts.size(), 1u);
  // Saved indexes count from 0 and scene names from 1, so index 0 is "Level 1".
  EXPECT_EQ(starts[0].level, 0);
  EXPECT_FALSE(starts[0].isRescue);
  GameManager* game = runtime->FindObjectOfType<GameManager>();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->CacheScene(), "Level 1");
  EXPECT_EQ(game->ConditionLevel(), ConditionLevel::Single);
  // The joystick canvas and the movement hint show with the level.
  EXPECT_TRUE(runtime->FindObject("CanvasMove")->ActiveSelf());
  EXPECT_TRUE(runtime->FindObject("TutMove")->ActiveSelf());
  // The managers outlive the main scene's own objects.
  EXPECT_TRUE(ResourcesData::Instance()->Owner().GetScene()->IsKeepAlive());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(BootTest, ADueRescueIsTheFirstLevelOfTheRun) {
  // Index 5 would normally open "Level 6"; the rescue flag puts "LevelRescue 1" in its place,
  // while the event still carries index 5.
  PlayerData::SetLevelUnlock(5);
  PlayerData::SetIsLevelRescue(true);
  Start();
  runtime->StepSeconds(2.0);
  EXPECT_TRUE(Loaded("LevelRescue 1"));
  EXPECT_FALSE(Loaded("Level 6"));
  EXPECT_TRUE(HasLine("LevelRescue 1"));
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].level, 5);
  EXPECT_TRUE(starts[0].isRescue);
  EXPECT_EQ(runtime->FindObjectOfType<GameManager>()->ConditionLevel(), ConditionLevel::Rescue);
}

TEST_F(BootTest, WithoutAPictureTheLogoSceneSaysSoOnceAndStillMovesOn) {
  engine::RuntimeOptions options;
  options.assetsDir = TIPTOE_ASSETS_DIR;
  runtime = std::make_unique<engine::Runtime>(options);
  runtime->SetBuildList({"Bare", "Next"});
  runtime->RegisterSceneBuilder("Bare", [](engine::Runtime& rt, engine::Scene& scene) {
    // The object gets a LogoScene but no image, which is the case under test; the short duration
    // keeps the wait small.
    LogoScene* logo = rt.CreateObject("Logo", &scene).AddComponent<LogoScene>();
    logo->duration = 0.25f;
  });
  runtime->RegisterSceneBuilder(
      "Next", [](engine::Runtime& rt, engine::Scene& scene) { rt.CreateObject("Marker", &scene); });
  runtime->LoadScene(0);
  runtime->StepFrames(2);
  // Two frames plus 0.2 s stay under the 0.25 s duration; the next 0.1 s carries the total past
  // it.
  runtime->StepSeconds(0.2);
  EXPECT_FALSE(Loaded("Next"));
  runtime->StepSeconds(0.1);
  EXPECT_TRUE(Loaded("Next"));
  // Each comparison adds 0 or 1, so the sum counts the matching lines. It must be 1 although many
  // frames ran, which shows that the message is not repeated per frame.
  int errors = 0;
  for (const auto& e : log.Entries()) errors += e.text == "Add for me the image logo please :)";
  EXPECT_EQ(errors, 1);
}

}  // namespace
