// ResourcesDataTest: the holder's creation step, cached asset loads with their errors, and the shipped
// catalogue.
#include <nlohmann/json.hpp>
#include <set>

#include "PlayerDataFixture.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/data/AreasHardData.h"
#include "game/data/PetData.h"
#include "game/data/ResourcesData.h"
#include "game/data/ShopHardData.h"
#include "game/platform/Reachability.h"
#include "game/services/FirebaseManager.h"

namespace {

// Checks how a ResourcesData component loads its three assets and what the shipped tables must
// contain. A test makes a runtime first, on the real asset directory or on one that does not
// exist, registers JSON documents by hand where it needs them, and then attaches the holder, whose
// creation also reads the stored player records. Requests go through the holder and come back as
// pointers, null on failure, while the log inherited from the base fixture shows which errors were
// raised. The last test uses the same setup to follow purchases through PlayerData to the
// installed analytics sink.
class ResourcesDataTest : public PlayerDataTest {
 protected:
  // Can be called repeatedly in one test. The new runtime is fully built before the assignment
  // destroys the old one, so the two overlap briefly, and references taken from the old one must
  // not be used afterwards.
  engine::Runtime& MakeRuntime(std::string assetsDir) {
    engine::RuntimeOptions options;
    options.assetsDir = std::move(assetsDir);
    runtime = std::make_unique<engine::Runtime>(options);
    return *runtime;
  }
  // Needs MakeRuntime first, because the runtime pointer is dereferenced without a check.
  ResourcesData& MakeHolder(const char* name = "ResourcesData") {
    return *runtime->CreateObject(name).AddComponent<ResourcesData>();
  }
  void TearDown() override {
    // The runtime goes before the base teardown, so its components are destroyed while everything
    // the base fixture set up is still in place.
    runtime.reset();
    PlayerDataTest::TearDown();
  }
  std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(ResourcesDataTest, TheFirstHolderIsTheInstanceAndSurvivesSceneChanges) {
  MakeRuntime(TIPTOE_ASSETS_DIR);
  // Stored before the holder exists, because creating the holder is what brings the records into
  // PlayerData; skin 6 below can only come from this text.
  store.SetString("SK", R"({"listSkinsID":[0,6],"currentSkin":6})");
  ResourcesData& first = MakeHolder();
  EXPECT_EQ(ResourcesData::Instance(), &first);
  EXPECT_TRUE(first.Owner().GetScene()->IsKeepAlive());
  EXPECT_EQ(PlayerData::GetCurrentSkin(), 6);

  // A second holder re-reads the stored records and leaves the first as the instance.
  store.SetString("SK", R"({"listSkinsID":[0,6,8],"currentSkin":8})");
  ResourcesData& second = MakeHolder("Another");
  EXPECT_EQ(ResourcesData::Instance(), &first);
  EXPECT_TRUE(second.Owner().GetScene()->IsKeepAlive());
  // The re-read does not depend on being the instance: the second holder loses that role, yet the
  // current skin moves from 6 to 8.
  EXPECT_EQ(PlayerData::GetCurrentSkin(), 8);
}

TEST_F(ResourcesDataTest, AMissingAssetIsReportedAtEveryRequest) {
  MakeRuntime("/nonexistent-tiptoe-assets");
  ResourcesData& holder = MakeHolder();
  EXPECT_EQ(holder.ShopData(), nullptr);
  // Asked twice on purpose. A failed load is not remembered, so the second request tries again and
  // logs again, which the count of 2 below relies on.
  EXPECT_EQ(holder.ShopData(), nullptr);
  EXPECT_EQ(holder.AreasData(), nullptr);
  EXPECT_EQ(holder.PetDatas(), nullptr);
  int shop = 0;
  for (const auto& e : log.Entries())
    if (e.level == engine::LogLevel::Error && e.text == "Cannot load resources path: ShopData") ++shop;
  EXPECT_EQ(shop, 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot load resources path: AreasData"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot load resources path: PetData"));
}

TEST_F(ResourcesDataTest, AnAssetIsLoadedOnceAndCached) {
  MakeRuntime("/nonexistent-tiptoe-assets");
  // The asset directory does not exist, so this registered document is the only place ShopData can
  // come from.
  runtime->GetResources().Register(
      "ShopData", nlohmann::json::parse(R"({"trailDatas":{"trailSprites":["t0"],"costTrail":[0]},
                                            "skinDatas":{"skinSprites":["s0","s1"],"costSkin":[0,50]}})"));
  ResourcesData& holder = MakeHolder();
  const ShopHardData* shop = holder.ShopData();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->skinDatas.costSkin, (std::vector<int>{0, 50}));
  EXPECT_EQ(shop->skinDatas.skinSprites.at(1).path, "s1");
  // With the runtime's own cache emptied, the same address must still come back, so the holder
  // answers from the pointer it kept after the first request.
  runtime->GetResources().ClearCache();
  EXPECT_EQ(holder.ShopData(), shop);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ResourcesDataTest, AnAssetOfTheWrongShapeNamesTheMemberAndCountsAsMissing) {
  // The path selects the asset to request, doc is the malformed content, and problem is the piece
  // of error text that has to name the offending member.
  struct Case {
    const char* path;
    const char* doc;
    const char* problem;
  };
  // The rows cover a missing member, a wrong element type inside an array, a wrong scalar type, a
  // list that is too long (seven islands against a limit of six) and a colour with only two
  // digits. Indexes in the messages count from 0.
  const std::vector<Case> cases = {
      {"ShopData", R"({"trailDatas":{"trailSprites":[],"costTrail":[]}})", "ShopData.skinDatas is missing"},
      {"ShopData", R"({"trailDatas":{"trailSprites":[],"costTrail":["x"]},"skinDatas":{}})",
       "trailDatas.costTrail[0] is not a whole number"},
      {"AreasData", R"({"listDatas":[{"petRequirement":[1],"costArea":"free"}]})", "listDatas[0].costArea"},
      {"AreasData", R"({"listDatas":[{},{},{},{},{},{},{}]})", "at most 6"},
      {"PetData",
       R"({"datas":{"petDatas":[{"mesh":"m","material":{"name":"a","mainColor":"#12","secondColor":"#fff",
                      "pattern":"plain"},"rotation":[0,0,0],"positon":[0,0,0],"scale":[1,1,1]}]}})",
       "petDatas[0].material.mainColor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    MakeRuntime("/nonexistent-tiptoe-assets");
    runtime->GetResources().Register(c.path, nlohmann::json::parse(c.doc));
    ResourcesData& holder = MakeHolder();
    // Cleared after the holder is made, so that the errors checked below come from this request
    // and not from an earlier row for the same path.
    log.Clear();
    // The three getters return unrelated pointer types, which a conditional expression cannot mix,
    // hence the casts. A path other than the first two falls through to PetDatas, so a row for a
    // new asset needs its own branch.
    const void* asset = std::string(c.path) == "ShopData"    ? static_cast<const void*>(holder.ShopData())
                        : std::string(c.path) == "AreasData" ? static_cast<const void*>(holder.AreasData())
                                                             : static_cast<const void*>(holder.PetDatas());
    EXPECT_EQ(asset, nullptr);
    // Two errors are expected for one bad document: the detailed one, and then the same general
    // line that a missing file gives.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.problem));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("Cannot load resources path: ") + c.path));
  }
}

// The shipped catalogue: what the shop, the islands and the level flow count on.
TEST_F(ResourcesDataTest, TheShippedCatalogueHoldsTogether) {
  MakeRuntime(TIPTOE_ASSETS_DIR);
  ResourcesData& holder = MakeHolder();
  const ShopHardData* shop = holder.ShopData();
  const AreasHardData* areas = holder.AreasData();
  const PetData* pets = holder.PetDatas();
  // Fatal on purpose, since everything below dereferences these three pointers.
  ASSERT_TRUE(shop && areas && pets);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

  const int petCount = pets->PetCount();
  // The skin tables are indexed by pet id, so their sizes must equal this count. The level flow
  // tests build their saves on ids 0 to 27 and need at least 28.
  EXPECT_GE(petCount, 28);
  EXPECT_EQ(shop->skinDatas.skinSprites.size(), size_t(petCount));
  EXPECT_EQ(shop->skinDatas.costSkin.size(), size_t(petCount));
  EXPECT_GE(shop->trailDatas.trailSprites.size(), 6u);
  EXPECT_EQ(shop->trailDatas.costTrail.size(), shop->trailDatas.trailSprites.size());

  // Fresh players own skin 0 and trail 0; some items are claimed by video; the first coin skin
  // comes within a handful of levels (about 35 coins a level).
  EXPECT_EQ(shop->skinDatas.costSkin.at(0), 0);
  EXPECT_EQ(shop->trailDatas.costTrail.at(0), 0);
  // Starting at INT_MAX makes the upper bound below fail if no skin is sold for coins at all,
  // instead of passing unnoticed.
  int videoSkins = 0, cheapest = INT_MAX;
  // Starts at 1 because the free skin 0 also costs 0 and would be counted as a video skin.
  for (size_t id = 1; id < shop->skinDatas.costSkin.size(); ++id) {
    const int cost = shop->skinDatas.costSkin[id];
    // A cost of zero or less marks an item claimed by video. Costs of 0, 0, 150, 90 would give one
    // video skin and a cheapest price of 90.
    if (cost <= 0)
      ++videoSkins;
    else
      cheapest = std::min(cheapest, cost);
  }
  EXPECT_GE(videoSkins, 1);
  EXPECT_LE(cheapest, 200);
  int videoTrails = 0;
  for (size_t id = 1; id < shop->trailDatas.costTrail.size(); ++id)
    videoTrails += shop->trailDatas.costTrail[id] <= 0;
  EXPECT_GE(videoTrails, 1);

  // Six islands; the first is free and asks for a pet of the first rescue (ids 1 to 3).
  ASSERT_EQ(areas->listDatas.size(), 6u);
  EXPECT_EQ(areas->listDatas[0].costArea, 0.0f);
  // An empty list would pass this loop; the check that each island asks for at least one pet is in
  // the loop below.
  for (int id : areas->listDatas[0].petRequirement) EXPECT_TRUE(id >= 1 && id <= 3) << id;
  // Duplicate names collapse in the set, so a final size of 6 proves that all six differ.
  std::set<std::string> names;
  for (size_t i = 0; i < areas->listDatas.size(); ++i) {
    const auto& island = areas->listDatas[i];
    SCOPED_TRACE(island.areaName);
    EXPECT_FALSE(island.petRequirement.empty());
    for (int id : island.petRequirement) EXPECT_TRUE(id >= 0 && id < petCount) << id;
    EXPECT_GE(island.earnValue, 20);
    EXPECT_LE(island.earnValue, 150);
    // The first island has no predecessor, and the unsigned i - 1 would wrap around at 0. From the
    // second on, each price must be strictly higher than the one before.
    if (i > 0) {
      EXPECT_GT(island.costArea, areas->listDatas[i - 1].costArea);
    }
    EXPECT_FALSE(island.iconArea.Empty());
    EXPECT_FALSE(island.iconPet.Empty());
    names.insert(island.areaName);
  }
  EXPECT_EQ(names.size(), 6u);

  // Every pet has its own colour pair.
  std::set<std::tuple<float, float, float, float, float, float>> looks;
  // Both colours go into one key of six floats. Two pets with the same pair share an entry and
  // leave the set smaller than the pet count, while the same colours swapped still count as
  // different.
  for (const auto& pet : pets->datas.petDatas) {
    EXPECT_FALSE(pet.mesh.Empty());
    looks.insert({pet.material.mainColor.r, pet.material.mainColor.g, pet.material.mainColor.b,
                  pet.material.secondColor.r, pet.material.secondColor.g, pet.material.secondColor.b});
  }
  EXPECT_EQ(looks.size(), size_t(petCount));
}

TEST_F(ResourcesDataTest, AFirstSkinIsReportedOnceAndOnlyWhenAnalyticsCanSend) {
  MakeRuntime(TIPTOE_ASSETS_DIR);
  MakeHolder();
  RecordingAnalytics analytics;
  AnalyticsSink::Install(&analytics);
  auto* firebase = runtime->CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
  firebase->SetInitialized(true);
  EXPECT_TRUE(PlayerData::BuySkin(12));
  // The repeated purchase is refused and must add no event, which is why the list below holds a
  // single entry for pet 12.
  EXPECT_FALSE(PlayerData::BuySkin(12));
  EXPECT_TRUE(PlayerData::BuyArea(2));
  EXPECT_EQ(analytics.events, (std::vector<std::string>{"Unlock_Pet_12(Unlock_Pet_12=1)",
                                                        "Unlock_Island_2(Unlock_Island_2=1)"}));

  firebase->WatchRewardEvent(FirebaseManager::RewardEvent::Watch_SkipLevel);
  // The space in the scene name becomes an underscore in the event name.
  firebase->WinLevelX("LevelRescue 2");
  EXPECT_EQ(analytics.events.at(2), "Watch_SkipLevel(Watch_SkipLevel=1)");
  EXPECT_EQ(analytics.events.at(3), "Win_LevelRescue_2(Win_LevelRescue_2=1)");
  // Cut back to the two unlock events, so that the size checks below notice a single extra report.
  analytics.events.resize(2);

  // Not ready: the skin is still granted, nothing is reported.
  firebase->SetInitialized(false);
  // A skin not bought before, because an owned one would return false and prove nothing about
  // reporting.
  EXPECT_TRUE(PlayerData::BuySkin(13));
  EXPECT_EQ(analytics.events.size(), 2u);
  EXPECT_TRUE(PlayerData::HasSkin(13));

  // No network: the same.
  firebase->SetInitialized(true);
  Reachability::Set(NetworkReachability::NotReachable);
  EXPECT_TRUE(PlayerData::BuySkin(14));
  // Reachability is set through a static call and is not tied to this fixture's runtime, so the
  // test puts it back itself.
  Reachability::Set(NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(analytics.events.size(), 2u);
  EXPECT_TRUE(PlayerData::HasSkin(14));
}

}  // namespace
