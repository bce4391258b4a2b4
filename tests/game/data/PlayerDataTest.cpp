// PlayerDataTest: the stored keys and record texts byte for byte, events, saturation and damaged records.
#include <climits>
#include <functional>

#include "PlayerDataFixture.h"
#include "game/data/AreasSoftData.h"
#include "game/data/SkinPlayerData.h"
#include "game/data/TrailPlayerData.h"

namespace {

// Loading an empty store only builds the default records in memory, and the three record texts
// reach the store with the explicit save at the end. The getters must answer from defaults without
// storing them.
TEST_F(PlayerDataTest, FreshInstallReadsDefaultsAndWritesNothingUntilSaved) {
  PlayerData::LoadPlayerData();
  EXPECT_EQ(PlayerData::LevelUnlock(), 0);
  EXPECT_EQ(PlayerData::LevelDCUnlock(), 0);
  EXPECT_TRUE(PlayerData::IsTheme());
  EXPECT_EQ(PlayerData::Coin(), 0);
  EXPECT_EQ(PlayerData::Star(), 0);
  EXPECT_EQ(PlayerData::StarReward(), 0);
  EXPECT_FALSE(PlayerData::IsLevelBonus());
  EXPECT_FALSE(PlayerData::IsLevelRescue());
  EXPECT_EQ(PlayerData::IdPet(), 0);
  EXPECT_EQ(PlayerData::CountMaybeLater(), 0);
  EXPECT_FALSE(PlayerData::HasRateUs());
  EXPECT_EQ(PlayerData::LastDailyReward(), 0);
  // Trail 0 and skin 0 belong to the player from the start, which is what makes them valid as the
  // current items below. No such gift exists for islands.
  EXPECT_TRUE(PlayerData::HasTrail(0));
  EXPECT_TRUE(PlayerData::HasSkin(0));
  EXPECT_FALSE(PlayerData::HasArea(0));
  EXPECT_EQ(PlayerData::GetCurrentTrail(), 0);
  EXPECT_EQ(PlayerData::GetCurrentSkin(), 0);
  for (int island = 0; island < AreasSoftData::kIslandSlots; ++island)
    EXPECT_EQ(PlayerData::GetLastTimeEarning(island), 0);
  // Checked after the load and all the getters above, so a getter that stored its own default
  // would be caught here too.
  EXPECT_TRUE(store.writes.empty());

  PlayerData::SavePlayerData();
  EXPECT_EQ(Stored("CD"), kFreshTrails);
  EXPECT_EQ(Stored("SK"), kFreshSkins);
  EXPECT_EQ(Stored("AD"), kFreshAreas);
}

// Runs each setter alone and looks at the result from both sides: the raw integer under the key,
// and the getter that interprets it. The store is not emptied between cases, so the second case of
// a repeated key has to overwrite the value left by the first.
TEST_F(PlayerDataTest, EachIntegerEntryWritesItsKeyAndReadsBack) {
  struct Case {
    const char* key;
    std::function<void()> write;
    // The raw integer in the store, which can differ from the argument given to the setter:
    // SetIsTheme(false) stores 1.
    int stored;
    std::function<bool()> readsBack;
  };
  // The theme flag is stored inverted, 1 for off and 0 for on, unlike the other flags, where 1
  // means true. Changing it to match them would flip the setting in existing saves.
  const std::vector<Case> cases = {
      {"LevelUnlock", [] { PlayerData::SetLevelUnlock(12); }, 12,
       [] { return PlayerData::LevelUnlock() == 12; }},
      {"levelDCUnlock", [] { PlayerData::SetLevelDCUnlock(3); }, 3,
       [] { return PlayerData::LevelDCUnlock() == 3; }},
      {"isTheme", [] { PlayerData::SetIsTheme(false); }, 1, [] { return !PlayerData::IsTheme(); }},
      {"isTheme", [] { PlayerData::SetIsTheme(true); }, 0, [] { return PlayerData::IsTheme(); }},
      {"Coin", [] { PlayerData::SetCoin(250); }, 250, [] { return PlayerData::Coin() == 250; }},
      {"Star", [] { PlayerData::SetStar(7); }, 7, [] { return PlayerData::Star() == 7; }},
      {"starReward", [] { PlayerData::SetStarReward(2); }, 2, [] { return PlayerData::StarReward() == 2; }},
      {"isLvBonus", [] { PlayerData::SetIsLevelBonus(true); }, 1, [] { return PlayerData::IsLevelBonus(); }},
      {"isLvBonus", [] { PlayerData::SetIsLevelBonus(false); }, 0,
       [] { return !PlayerData::IsLevelBonus(); }},
      {"isLvRescue", [] { PlayerData::SetIsLevelRescue(true); }, 1,
       [] { return PlayerData::IsLevelRescue(); }},
      {"Pet", [] { PlayerData::SetIdPet(9); }, 9, [] { return PlayerData::IdPet() == 9; }},
      {"countMaybeLater", [] { PlayerData::SetCountMaybeLater(4); }, 4,
       [] { return PlayerData::CountMaybeLater() == 4; }},
      {"hasRateUs", [] { PlayerData::SetHasRateUs(true); }, 1, [] { return PlayerData::HasRateUs(); }},
      {"lastDailyReward", [] { PlayerData::SetLastDailyReward(366); }, 366,
       [] { return PlayerData::LastDailyReward() == 366; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    store.writes.clear();
    c.write();
    // Comparing the whole list, not just looking for the key, also catches a setter that writes
    // something extra, such as the three records.
    ASSERT_EQ(store.writes, std::vector<std::string>{c.key});
    // The fallback -999 is not a value of any case, so a missing key cannot pass for a stored 0.
    EXPECT_EQ(store.GetInt(c.key, -999), c.stored);
    EXPECT_TRUE(c.readsBack());
  }
}

// Values are put straight into the store, bypassing the setters, so a getter that answered from a
// cached copy would fail. The integers also come back unclamped: a balance of -40 and a level of
// INT_MIN are returned as they are.
TEST_F(PlayerDataTest, EveryReadGoesToTheStore) {
  store.SetInt("isTheme", 1);
  EXPECT_FALSE(PlayerData::IsTheme());
  store.SetInt("Coin", -40);
  EXPECT_EQ(PlayerData::Coin(), -40);
  store.SetInt("LevelUnlock", INT_MAX);
  EXPECT_EQ(PlayerData::LevelUnlock(), INT_MAX);
  store.SetInt("LevelUnlock", INT_MIN);
  EXPECT_EQ(PlayerData::LevelUnlock(), INT_MIN);
  // A text under an integer key is not an integer: it reads as never written.
  store.SetString("Star", "12");
  EXPECT_EQ(PlayerData::Star(), 0);
}

// The event carries the new balance, not the change, and is raised even when the balance stays the
// same, hence 30 twice. Then 30 + 20 gives 50, and 50 - 100 gives -50: spending is not stopped at
// zero here.
TEST_F(PlayerDataTest, EveryCoinStoreRaisesTheNewBalance) {
  PlayerData::SetCoin(30);
  PlayerData::SetCoin(30);
  PlayerData::AddCoin(20);
  PlayerData::AddCoin(-100);
  EXPECT_EQ(coinEvents, (std::vector<int>{30, 30, 50, -50}));
  EXPECT_EQ(PlayerData::Coin(), -50);
}

// The first sum would pass INT_MAX by 95 and the last would fall 9 below INT_MIN; both stop at the
// limit instead of wrapping round.
TEST_F(PlayerDataTest, CoinArithmeticSaturates) {
  PlayerData::SetCoin(INT_MAX - 5);
  PlayerData::AddCoin(100);
  EXPECT_EQ(PlayerData::Coin(), INT_MAX);
  // Adding INT64_MAX to a positive balance overflows 64 bits as well, so doing the sum in a wider
  // type and clamping afterwards is not enough.
  PlayerData::AddCoin(INT64_MAX);
  EXPECT_EQ(PlayerData::Coin(), INT_MAX);
  PlayerData::SetCoin(INT_MIN + 1);
  PlayerData::AddCoin(-10);
  EXPECT_EQ(PlayerData::Coin(), INT_MIN);
  // Listeners get the clamped balance, the same number that was stored.
  EXPECT_EQ(coinEvents.back(), INT_MIN);
}

// The steps build on one another, so their order matters: each row gives the full text of all
// three records after that step, including those it leaves alone.
TEST_F(PlayerDataTest, RecordChangesAreSavedByteForByteInKeyOrder) {
  PlayerData::LoadPlayerData();
  struct Step {
    const char* what;
    std::function<bool()> act;
    const char* trails;
    const char* skins;
    const char* areas;
  };
  // New ids go to the end of the list in order of purchase, so buying 5 and then 2 gives [0,5,2].
  // Sorting the list would change the stored text. The claim for island 1 puts the clock's time in
  // slot 1, counted from zero.
  const std::vector<Step> steps = {
      {"buy trail 3", [] { return PlayerData::BuyTrail(3); }, R"({"listTrailsID":[0,3],"currentTrail":0})",
       kFreshSkins, kFreshAreas},
      {"use trail 3", [] { return PlayerData::SetCurrentTrail(3); },
       R"({"listTrailsID":[0,3],"currentTrail":3})", kFreshSkins, kFreshAreas},
      {"buy skin 5", [] { return PlayerData::BuySkin(5); }, R"({"listTrailsID":[0,3],"currentTrail":3})",
       R"({"listSkinsID":[0,5],"currentSkin":0})", kFreshAreas},
      {"buy skin 2", [] { return PlayerData::BuySkin(2); }, R"({"listTrailsID":[0,3],"currentTrail":3})",
       R"({"listSkinsID":[0,5,2],"currentSkin":0})", kFreshAreas},
      {"wear skin 2", [] { return PlayerData::SetCurrentSkin(2); },
       R"({"listTrailsID":[0,3],"currentTrail":3})", R"({"listSkinsID":[0,5,2],"currentSkin":2})",
       kFreshAreas},
      {"buy island 1", [] { return PlayerData::BuyArea(1); }, R"({"listTrailsID":[0,3],"currentTrail":3})",
       R"({"listSkinsID":[0,5,2],"currentSkin":2})", R"({"listAreas":[1],"lasTimeEarning":[0,0,0,0,0,0]})"},
      {"claim island 1", [] { return PlayerData::ClaimEarning(1); },
       R"({"listTrailsID":[0,3],"currentTrail":3})", R"({"listSkinsID":[0,5,2],"currentSkin":2})",
       R"({"listAreas":[1],"lasTimeEarning":[0,1700000000,0,0,0,0]})"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    store.writes.clear();
    // Most texts repeat from one step to the next, so an old log line would satisfy the checks
    // below if the log were not cleared.
    log.Clear();
    EXPECT_TRUE(s.act());
    // A change to one record saves all three, in this order, and touches no other key.
    EXPECT_EQ(store.writes, (std::vector<std::string>{"CD", "SK", "AD"}));
    EXPECT_EQ(Stored("CD"), s.trails);
    EXPECT_EQ(Stored("SK"), s.skins);
    EXPECT_EQ(Stored("AD"), s.areas);
    // The three texts are logged before they are stored.
    EXPECT_TRUE(log.Contains(s.trails));
    EXPECT_TRUE(log.Contains(s.skins));
    EXPECT_TRUE(log.Contains(s.areas));
  }
  // Across all the steps only the two that choose an item raised an event; buying raises none.
  EXPECT_EQ(trailEvents, std::vector<int>{3});
  EXPECT_EQ(skinEvents, std::vector<int>{2});
}

// The time 2^40 is 1099511627776, too large for 32 bits, and must keep all its digits in the text
// and when read back. INT_MAX does the same for the largest id an int can hold.
TEST_F(PlayerDataTest, LateEarningTimesAndBigIdsKeepTheirDigits) {
  PlayerData::LoadPlayerData();
  DeviceTime::SetFixedUnixTime(int64_t{1} << 40);
  PlayerData::ClaimEarning(5);
  PlayerData::BuySkin(INT_MAX);
  EXPECT_EQ(Stored("AD"), R"({"listAreas":[],"lasTimeEarning":[0,0,0,0,0,1099511627776]})");
  EXPECT_EQ(Stored("SK"), R"({"listSkinsID":[0,2147483647],"currentSkin":0})");
  // Loading again makes the checks below depend on the stored texts and not on what is still in
  // memory.
  PlayerData::LoadPlayerData();
  EXPECT_EQ(PlayerData::GetLastTimeEarning(5), int64_t{1} << 40);
  EXPECT_TRUE(PlayerData::HasSkin(INT_MAX));
}

// A refused change returns false. Here that means buying something already owned or choosing
// something that is not owned.
TEST_F(PlayerDataTest, RefusedChangesSaveAndRaiseNothing) {
  PlayerData::LoadPlayerData();
  store.writes.clear();
  EXPECT_FALSE(PlayerData::BuyTrail(0));
  EXPECT_FALSE(PlayerData::BuySkin(0));
  EXPECT_FALSE(PlayerData::SetCurrentTrail(4));
  EXPECT_FALSE(PlayerData::SetCurrentSkin(4));
  // The first purchase of island 2 succeeds, which makes the same call a refused repeat further
  // down.
  EXPECT_TRUE(PlayerData::BuyArea(2));
  store.writes.clear();
  EXPECT_FALSE(PlayerData::BuyArea(2));
  EXPECT_TRUE(store.writes.empty());
  // The event lists are not cleared during the test, so these two checks cover each refusal above.
  // The accepted island purchase adds nothing to them either.
  EXPECT_TRUE(skinEvents.empty());
  EXPECT_TRUE(trailEvents.empty());
  EXPECT_EQ(PlayerData::GetCurrentTrail(), 0);
  EXPECT_EQ(PlayerData::GetCurrentSkin(), 0);
}

// Choosing the item already in use succeeds and notifies again; there is no shortcut for an
// unchanged value.
TEST_F(PlayerDataTest, ChoosingTheCurrentItemAgainRaisesAgain) {
  PlayerData::LoadPlayerData();
  EXPECT_TRUE(PlayerData::SetCurrentSkin(0));
  EXPECT_TRUE(PlayerData::SetCurrentSkin(0));
  EXPECT_TRUE(PlayerData::SetCurrentTrail(0));
  EXPECT_EQ(skinEvents, (std::vector<int>{0, 0}));
  EXPECT_EQ(trailEvents, std::vector<int>{0});
}

// Claiming works on an island that is not owned yet, and the purchase that follows must not reset
// its slot to 0.
TEST_F(PlayerDataTest, BuyingAnIslandKeepsItsEarningTime) {
  PlayerData::LoadPlayerData();
  PlayerData::ClaimEarning(3);
  EXPECT_TRUE(PlayerData::BuyArea(3));
  EXPECT_EQ(PlayerData::GetLastTimeEarning(3), 1'700'000'000);
  EXPECT_EQ(PlayerData::GetLastTimeEarning(2), 0);
  EXPECT_TRUE(PlayerData::HasArea(3));
}

// Valid ids run from 0 to 5. The test takes the nearest value on each side, 6 and -1, and expects
// an exception instead of a clamped or ignored id.
TEST_F(PlayerDataTest, IslandIdsOutsideTheSixSlotsAreFaults) {
  PlayerData::LoadPlayerData();
  EXPECT_THROW(PlayerData::ClaimEarning(6), std::out_of_range);
  EXPECT_THROW(PlayerData::GetLastTimeEarning(-1), std::out_of_range);
}

TEST_F(PlayerDataTest, SavedStateLoadsBackUnchanged) {
  PlayerData::LoadPlayerData();
  PlayerData::BuyTrail(6);
  PlayerData::SetCurrentTrail(6);
  PlayerData::BuySkin(11);
  PlayerData::BuySkin(4);
  PlayerData::SetCurrentSkin(4);
  PlayerData::BuyArea(0);
  PlayerData::ClaimEarning(0);
  const std::string cd = Stored("CD"), sk = Stored("SK"), ad = Stored("AD");

  // A second load (a second holder) starts from the stored texts alone.
  PlayerData::SetStore(&store);
  PlayerData::LoadPlayerData();
  EXPECT_EQ(PlayerData::Trails().listTrailsID, (std::vector<int>{0, 6}));
  EXPECT_EQ(PlayerData::GetCurrentTrail(), 6);
  EXPECT_EQ(PlayerData::Skins().listSkinsID, (std::vector<int>{0, 11, 4}));
  EXPECT_EQ(PlayerData::GetCurrentSkin(), 4);
  EXPECT_EQ(PlayerData::Areas().listAreas, std::vector<int>{0});
  EXPECT_EQ(PlayerData::GetLastTimeEarning(0), 1'700'000'000);
  // Saving what was just loaded must give the same texts, so a lost id or a changed order in
  // reading or writing shows up here.
  PlayerData::SavePlayerData();
  EXPECT_EQ(Stored("CD"), cd);
  EXPECT_EQ(Stored("SK"), sk);
  EXPECT_EQ(Stored("AD"), ad);
}

TEST_F(PlayerDataTest, LoadingLogsTheRawStoredTexts) {
  store.SetString("SK", R"({"listSkinsID":[0,1],"currentSkin":1})");
  PlayerData::LoadPlayerData();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, R"({"listSkinsID":[0,1],"currentSkin":1})"));
}

// A damaged record keeps every member and every id that reads well (owned things are never lost
// to one bad member), the others stay as they were, and the damaged text is kept aside.
TEST_F(PlayerDataTest, ADamagedRecordKeepsItsGoodMembersAndTheTextIsKeptAside) {
  // The sound texts differ from the fresh ones, so a neighbouring record wrongly reset to defaults
  // would be noticed.
  const char* kTrails = R"({"listTrailsID":[0,2],"currentTrail":2})";
  const char* kSkins = R"({"listSkinsID":[0,7],"currentSkin":7})";
  const char* kAreas = R"({"listAreas":[4],"lasTimeEarning":[0,0,0,0,99,0]})";
  struct Case {
    const char* key;
    const char* text;
    const char* read;  // the record as read; nullptr for the default record
  };
  // A text that is cut off, is not JSON or is not an object gives the default record. Otherwise
  // damage stays local: a member of the wrong type falls back to its default, and a bad id is
  // dropped, so [0,2.5,3] becomes [0,3]. The id 4294967296 is 2^32, too big for an int, and is
  // dropped instead of wrapping to 0. Where the current item is not in the surviving list, the
  // first owned one replaces it: 9 with [5] becomes 5.
  const std::vector<Case> cases = {
      {"CD", "{\"listTrailsID\":[0,2", nullptr},
      {"CD", "not json at all", nullptr},
      {"CD", "[0,2]", nullptr},
      {"CD", R"({"listTrailsID":"0,2","currentTrail":2})", R"({"listTrailsID":[0],"currentTrail":0})"},
      {"CD", R"({"listTrailsID":[0,2.5,3],"currentTrail":3})", R"({"listTrailsID":[0,3],"currentTrail":3})"},
      {"SK", R"({"listSkinsID":[0,7],"currentSkin":true})", R"({"listSkinsID":[0,7],"currentSkin":0})"},
      {"SK", R"({"listSkinsID":[0,5,6,7,8],"currentSkin":"5"})",
       R"({"listSkinsID":[0,5,6,7,8],"currentSkin":0})"},
      {"SK", R"({"listSkinsID":[0,4294967296,3],"currentSkin":3})",
       R"({"listSkinsID":[0,3],"currentSkin":3})"},
      {"SK", R"({"listSkinsID":[5,"x"],"currentSkin":9})", R"({"listSkinsID":[5],"currentSkin":5})"},
      {"SK", "null", nullptr},
      {"AD", R"({"listAreas":[4],"lasTimeEarning":"soon"})",
       R"({"listAreas":[4],"lasTimeEarning":[0,0,0,0,0,0]})"},
      {"AD", R"({"listAreas":[4,null],"lasTimeEarning":[1,2,3,4,18446744073709551615,6]})",
       R"({"listAreas":[4],"lasTimeEarning":[1,2,3,4,0,6]})"},
      {"AD", "\"AD\"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.text);
    // Also removes the copy kept aside by the previous case; with it still there, a different
    // damaged text for the same record would go under a numbered key.
    store.DeleteAll();
    store.SetString("CD", kTrails);
    store.SetString("SK", kSkins);
    store.SetString("AD", kAreas);
    store.SetString(c.key, c.text);
    log.Clear();
    PlayerData::LoadPlayerData();
    // One line per damaged record, however many of its members are bad: the skins text with both
    // "x" and an unowned 9 still counts once.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("record ") + c.key + " is damaged"));
    const std::string key = c.key;
    // Picks the text a record should have: its sound text if the case damages another record,
    // otherwise the case's own reading, or the fresh text when that is null.
    auto expected = [&](const char* mine, const char* fresh, const char* sound) -> std::string {
      if (key != mine) return sound;
      return c.read ? c.read : fresh;
    };
    EXPECT_EQ(PlayerData::TrailRecordText(), expected("CD", kFreshTrails, kTrails));
    EXPECT_EQ(PlayerData::SkinRecordText(), expected("SK", kFreshSkins, kSkins));
    // Earning times are matched to islands by position, so a bad one becomes 0 in place instead of
    // being dropped. In [1,2,3,4,18446744073709551615,6] the fifth number exceeds 64 signed bits
    // and reads as 0, while 6 stays in the last slot.
    EXPECT_EQ(PlayerData::AreasRecordText(), expected("AD", kFreshAreas, kAreas));
    EXPECT_EQ(Stored(key + ".damaged"), c.text) << "the damaged text is kept aside";
    // Loading repairs nothing by itself: the damaged text stays until the next save.
    EXPECT_EQ(Stored(c.key), c.text);
    // The save replaces the damaged record with the repaired one, so from here on the copy is what
    // still holds the original text.
    PlayerData::SavePlayerData();
    EXPECT_EQ(Stored(key + ".damaged"), c.text) << "saving keeps the copy";
  }
}

// Three loads meet two different damaged texts. Numbering starts at 2 for the second one, and the
// first copy is not overwritten.
TEST_F(PlayerDataTest, EachDifferentDamageIsKeptUnderItsOwnKey) {
  store.SetString("SK", R"({"listSkinsID":[0,"a"]})");
  PlayerData::LoadPlayerData();
  PlayerData::LoadPlayerData();  // the same damage again: kept once
  store.SetString("SK", R"({"listSkinsID":[0,"b"]})");
  PlayerData::LoadPlayerData();
  EXPECT_EQ(Stored("SK.damaged"), R"({"listSkinsID":[0,"a"]})");
  EXPECT_EQ(Stored("SK.damaged-2"), R"({"listSkinsID":[0,"b"]})");
  EXPECT_FALSE(store.HasKey("SK.damaged-3"));
}

// Members are found by name, so their order does not matter. The unknown "glow" is passed over and
// is absent from the text written back, and a missing member keeps its default.
TEST_F(PlayerDataTest, RecordsReadWhatTheyKnowAndKeepDefaultsForTheRest) {
  store.SetString("CD", R"({"currentTrail":2,"listTrailsID":[2,0],"glow":true})");
  store.SetString("SK", R"({"currentSkin":3})");
  store.SetString("AD", R"({"listAreas":[0],"lasTimeEarning":[12]})");
  PlayerData::LoadPlayerData();
  // The skin in use is not among the owned ones (the list is the default [0]): said, never worn.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SK is damaged (currentSkin 3 is not owned)"));
  // A list of times that is too short is a warning, not damage: the one time stays in slot 0 and
  // the rest are filled with 0.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AD holds 1 earning times"));
  EXPECT_EQ(PlayerData::TrailRecordText(), R"({"listTrailsID":[2,0],"currentTrail":2})");
  EXPECT_EQ(PlayerData::SkinRecordText(), R"({"listSkinsID":[0],"currentSkin":0})");
  EXPECT_EQ(PlayerData::AreasRecordText(), R"({"listAreas":[0],"lasTimeEarning":[12,0,0,0,0,0]})");
}

// A current item the player does not own (a foreign or damaged save) is one line naming the record
// and the member; the first owned one is worn instead and the text is kept aside.
TEST_F(PlayerDataTest, AnUnownedCurrentItemIsSaidAndReplacedByAnOwnedOne) {
  struct Case {
    const char* key;
    const char* text;
    const char* member;
    const char* read;
  };
  // The replacement is the first id in the list, not the lowest and not 0: with [4,1] owned and 3
  // in use, trail 4 is taken.
  const Case cases[] = {
      {"SK", R"({"listSkinsID":[0,2],"currentSkin":5})", "currentSkin 5",
       R"({"listSkinsID":[0,2],"currentSkin":0})"},
      {"CD", R"({"listTrailsID":[4,1],"currentTrail":3})", "currentTrail 3",
       R"({"listTrailsID":[4,1],"currentTrail":4})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    store.DeleteAll();
    log.Clear();
    store.SetString(c.key, c.text);
    PlayerData::LoadPlayerData();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             std::string(c.key) + " is damaged (" + c.member + " is not owned)"));
    EXPECT_EQ(std::string(c.key) == "SK" ? PlayerData::SkinRecordText() : PlayerData::TrailRecordText(),
              c.read);
    EXPECT_EQ(Stored(std::string(c.key) + ".damaged"), c.text);
  }
}

TEST_F(PlayerDataTest, AnEmptyStoredTextIsAFreshRecordWithoutError) {
  store.SetString("CD", "");
  PlayerData::LoadPlayerData();
  // A text that fails to parse logs one error, so a count of zero shows that this one is not
  // treated as damage.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(PlayerData::TrailRecordText(), kFreshTrails);
}

// Nothing here calls LoadPlayerData. The first question about a record has to trigger the load
// itself, since the default record would deny owning skin 9, and the warning points out the early
// use.
TEST_F(PlayerDataTest, RecordsUsedBeforeLoadingAreLoadedFirst) {
  store.SetString("SK", R"({"listSkinsID":[0,9],"currentSkin":9})");
  EXPECT_TRUE(PlayerData::HasSkin(9));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "before LoadPlayerData"));
}

}  // namespace
