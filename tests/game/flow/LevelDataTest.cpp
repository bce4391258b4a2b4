// LevelDataTest: a level scene's start: rescue pet ids by level index and cadence, and the
// ConditionLv report for every kind.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/store/MemoryStore.h"
#include "game/data/PlayerData.h"
#include "game/data/ResourcesData.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelData.h"
#include "game/flow/PlaceholderLevels.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

namespace {

// Starts a single LevelData by hand, without the level flow choosing a scene, and checks which
// pets its cages hold and which ConditionLv report it sends. StartLevel builds a new runtime for
// each case, with a save, a disabled GameManager that only supplies the rescue cadence, and three
// pets with marker ids. It then steps one frame so the level starts, and returns the ids, while
// the listener fills reports.
class LevelDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerData::SetStore(&store);
    Vantrel::EventDispatcher::Instance().RegisterListener<Vantrel::EventKey::ConditionLv>(
        this, [this](const Vantrel::EventKey::ConditionLv& e) { reports.push_back(e.condition); });
  }
  void TearDown() override {
    // Destroyed while the store and the listener still exist, as its components may use both.
    runtime.reset();
    Vantrel::EventDispatcher::Instance().RemoveListener<Vantrel::EventKey::ConditionLv>(
        static_cast<const void*>(this));
    PlayerData::SetStore(nullptr);
  }

  // A level with three cages set in the scene to ids 20, 21, 22; returns the ids after its start.
  std::vector<int> StartLevel(ConditionLevel condition, int levelUnlock, int rescueConfig,
                              const std::string& skins) {
    // The old runtime ends before the store is wiped, and reports is emptied so each case sees
    // only its own.
    runtime.reset();
    reports.clear();
    store.DeleteAll();
    PlayerData::SetLevelUnlock(levelUnlock);
    if (!skins.empty()) store.SetString("SK", skins);
    engine::RuntimeOptions options;
    options.assetsDir = TIPTOE_ASSETS_DIR;
    runtime = std::make_unique<engine::Runtime>(options);
    runtime->CreateObject("ResourcesData").AddComponent<ResourcesData>();
    // The level flow holds the cadence; it is kept from starting a level of its own.
    GameManager* flow = runtime->CreateObject("GameManager").AddComponent<GameManager>();
    flow->SetEnabled(false);
    flow->SetLevelRescueConfig(rescueConfig);

    LevelData* data = runtime->CreateObject("LevelData").AddComponent<LevelData>();
    // The kind and the pet list are filled in before the frame below, since the level reads both
    // when it starts.
    data->SetConditionLevel(condition);
    std::vector<PlaceholderPet*> pets;
    for (int i = 0; i < 3; ++i) {
      pets.push_back(runtime->CreateObject("Pet").AddComponent<PlaceholderPet>());
      // Ids 20 to 22 act as markers: if they come back unchanged, the level left the cages alone.
      pets.back()->petId = 20 + i;
      data->listPetRescue.emplace_back(pets.back());
    }
    runtime->StepFrames(1);
    std::vector<int> ids;
    for (PlaceholderPet* p : pets) ids.push_back(p->petId);
    return ids;
  }

  engine::LogCapture log;
  engine::MemoryStore store;
  std::unique_ptr<engine::Runtime> runtime;
  std::vector<ConditionLevel> reports;
};

TEST_F(LevelDataTest, RescuePetsFollowTheLevelIndexAndCadence) {
  // Owns 26 of the 28 pets, all but 12 and 27, so three cages cannot be filled.
  const std::string allButTwo =
      R"({"listSkinsID":[0,1,2,3,4,5,6,7,8,9,10,11,13,14,15,16,17,18,19,20,21,22,23,24,25,26],"currentSkin":0})";
  struct Case {
    const char* what;
    int u, r;
    std::string skins;
    std::vector<int> ids;
  };
  // For the first six rescues, with n as u / r, the ids are 4n - 1, 4n - 2 and 4n - 3: 5 / 5 gives
  // 3, 2, 1 and 30 / 5 gives 23, 22, 21. From the seventh on, the three lowest unowned ids are
  // used, so owning 0, 2 and 3 gives 1, 4, 5.
  const std::vector<Case> cases = {
      {"first rescue", 5, 5, "", {3, 2, 1}},
      {"second rescue", 10, 5, "", {7, 6, 5}},
      {"second rescue, service cadence", 14, 7, "", {7, 6, 5}},
      {"sixth rescue", 30, 5, "", {23, 22, 21}},
      {"seventh scene takes the first unowned",
       35,
       5,
       R"({"listSkinsID":[0,2,3],"currentSkin":0})",
       {1, 4, 5}},
      {"later rescue", 60, 5, R"({"listSkinsID":[0,1,2,3,5,6,7],"currentSkin":0})", {4, 8, 9}},
      {"two unowned left: scene pets stay", 40, 5, allButTwo, {20, 21, 22}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StartLevel(ConditionLevel::Rescue, c.u, c.r, c.skins), c.ids);
    // Compared with a list of one, so a second report would fail as well as a missing one.
    EXPECT_EQ(reports, std::vector<ConditionLevel>{ConditionLevel::Rescue});
  }
}

TEST_F(LevelDataTest, OtherKindsKeepTheirScenePetsAndReportTheirKind) {
  for (ConditionLevel kind : {ConditionLevel::Single, ConditionLevel::Bonus}) {
    EXPECT_EQ(StartLevel(kind, 10, 5, ""), (std::vector<int>{20, 21, 22}));
    EXPECT_EQ(reports, std::vector<ConditionLevel>{kind});
  }
}

// Index 2 is below the cadence 5, so 2 / 5 gives no rescue number to derive ids from. The scene's
// own pets stay, and the level still reports its kind.
TEST_F(LevelDataTest, ARescueBeforeTheFirstRescueIndexKeepsItsPetsWithAWarning) {
  EXPECT_EQ(StartLevel(ConditionLevel::Rescue, 2, 5, ""), (std::vector<int>{20, 21, 22}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "before the first rescue index"));
  EXPECT_EQ(reports, std::vector<ConditionLevel>{ConditionLevel::Rescue});
}

}  // namespace
