// GameManagerTest: the level flow end to end on stand-in level scenes: scene choice and the
// StartNewLevel values, progression after each kind of win, replays, skips, interstitial pacing,
// the rate check, remote cadences, modes and the developer panel.
#include <nlohmann/json.hpp>
#include <set>

#include "FlowFixture.h"
#include "engine/core/SceneFile.h"
#include "game/data/DataTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/HackField.h"

namespace {

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

// Plays the level flow through whole sequences and compares the scene, the save and the recorded
// events after each step. The usual path is to write the save, call Boot, end the level with Win
// or Lose, call NextLevel, Replay or SkipLevel, and step two frames: loading is not immediate, so
// LevelScenes and starts are read only after that. Tests that loop over cases share one fixture,
// so each pass clears the store and whichever recorders it checks. The developer panel tests read
// their scene from JSON, so that the panel's fields are linked by reference.
bool HasLine(const engine::LogCapture& log, const std::string& line) {
  for (const auto& e : log.Entries())
    if (e.text == line) return true;
  return false;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// Skins text with every pet owned but the given ones (of the 28 shipped).
std::string SkinsOwningAllBut(std::set<int> unowned) {
  // The comma goes in front of each id except the first. For {8, 12} the list runs 0 to 7, 9 to 11
  // and 13 to 27, which is 26 owned pets.
  std::string list;
  for (int id = 0; id < 28; ++id)
    if (!unowned.count(id)) list += (list.empty() ? "" : ",") + std::to_string(id);
  return R"({"listSkinsID":[)" + list + R"(],"currentSkin":0})";
}

TEST_F(FlowTest, ANewGameOpensOrdinaryScene1AtOnce) {
  Boot();
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1"});
  // Additive: the managers' scene is still there beside the level.
  EXPECT_TRUE(game->Owner().GetScene()->IsLoaded());
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].level, 0);
  EXPECT_FALSE(starts[0].isBonus);
  EXPECT_FALSE(starts[0].isRescue);
  EXPECT_TRUE(HasLine(log, "Level 1"));
  EXPECT_EQ(game->CacheScene(), "Level 1");
  EXPECT_TRUE(game->SceneLevel().IsDone());
  // Analytics names use the scene number, not the index: index 0 is reported as Level_1.
  EXPECT_EQ(analytics.events, std::vector<std::string>{"Play_Level_1"});
  EXPECT_EQ(ads.banners, 1);
  EXPECT_EQ(game->ConditionLevel(), ConditionLevel::Single);
  EXPECT_FALSE(game->HasClaimCoin());
  EXPECT_TRUE(game->IsSpawnLevel());
}

TEST_F(FlowTest, TheSceneAndTheStartNewLevelValuesFollowTheSave) {
  // With from at 0 the scene name must match exactly. Otherwise scene is a prefix and the number
  // after it must lie within from and to, because the flow picks at random there.
  struct Case {
    const char* what;
    int unlock;
    bool bonus, rescue;
    int rescueConfig, bonusConfig;
    std::string skins;  // stored "SK" text, empty for a fresh record
    std::string scene;  // exact, or a prefix when from > 0
    int from, to;
    int level;
    bool isBonus, isRescue;
  };
  // A fixed rescue scene is the index divided by the cadence: 5 / 5 gives 1, 14 / 7 gives 2 and 35
  // / 5 gives 7. Beyond the seventh, one of the seven scenes is picked. A later rescue needs three
  // unowned pets to hand out; with only 8 and 12 left, index 40 falls back to ordinary "Level 41".
  // Index 110 has no scene of its own, since the last is "Level 110", so a scene from 6 to 110 is
  // drawn.
  const std::vector<Case> cases = {
      {"fresh", 0, false, false, 5, 9, "", "Level 1", 0, 0, 0, false, false},
      {"first rescue due", 5, false, true, 5, 9, "", "LevelRescue 1", 0, 0, 5, false, true},
      {"after the first rescue", 5, false, false, 5, 9, "", "Level 6", 0, 0, 5, false, false},
      {"bonus due", 9, true, false, 5, 9, "", "LevelBonus ", 1, 8, 9, true, false},
      {"last fixed rescue", 35, false, true, 5, 9, "", "LevelRescue 7", 0, 0, 35, false, true},
      {"later rescue", 40, false, true, 5, 9, "", "LevelRescue ", 1, 7, 40, false, true},
      {"later rescue, two pets left", 40, false, true, 5, 9, SkinsOwningAllBut({8, 12}), "Level 41", 0, 0, 40,
       false, false},
      {"service cadence 7", 14, false, true, 7, 10, "", "LevelRescue 2", 0, 0, 14, false, true},
      {"past the last scene", 110, false, false, 5, 9, "", "Level ", 6, 110, 110, false, false},
      {"damaged negative index", -3, false, false, 5, 9, "", "Level 1", 0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The wipe must come before the setters below, or it would erase the values of this case.
    store.DeleteAll();
    starts.clear();
    PlayerData::SetLevelUnlock(c.unlock);
    PlayerData::SetIsLevelBonus(c.bonus);
    PlayerData::SetIsLevelRescue(c.rescue);
    // Left unset for an empty string, so the record is missing rather than present and blank.
    if (!c.skins.empty()) store.SetString("SK", c.skins);
    Boot(c.rescueConfig, c.bonusConfig);
    const std::vector<std::string> scenes = LevelScenes();
    ASSERT_EQ(scenes.size(), 1u);
    if (c.from == 0) {
      EXPECT_EQ(scenes[0], c.scene);
    } else {
      ASSERT_EQ(scenes[0].rfind(c.scene, 0), 0u) << scenes[0];
      // The prefix ends in a space, so only the digits remain for stoi, and "LevelBonus 3" could
      // not have passed the check for "Level ".
      const int n = std::stoi(scenes[0].substr(c.scene.size()));
      EXPECT_GE(n, c.from);
      EXPECT_LE(n, c.to);
    }
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].level, c.level);
    EXPECT_EQ(starts[0].isBonus, c.isBonus);
    EXPECT_EQ(starts[0].isRescue, c.isRescue);
    EXPECT_EQ(game->isRescue, c.isRescue);
    // Loading never clears a flag: a rescue that found too few pets is tried again later.
    EXPECT_EQ(PlayerData::IsLevelRescue(), c.rescue);
    // A stored negative index reads back as 0: -3 becomes 0.
    EXPECT_EQ(PlayerData::LevelUnlock(), std::max(0, c.unlock));
    // Ends this case's managers before the next pass wipes the store under them.
    runtime.reset();
  }
}

// Winning index 4 moves the save to 5, a multiple of the rescue cadence 5, so the rescue flag goes
// up. The bonus cadence 9 is not reached, so that flag stays down.
TEST_F(FlowTest, WinningIndex4BringsTheFirstRescueThenOrdinaryScene6) {
  PlayerData::SetLevelUnlock(4);
  PlayerData::SetStar(4);
  Boot();
  ASSERT_EQ(LevelScenes(), std::vector<std::string>{"Level 5"});
  Win();
  EXPECT_EQ(PlayerData::LevelUnlock(), 5);
  EXPECT_EQ(PlayerData::Star(), 5);
  EXPECT_TRUE(PlayerData::IsLevelRescue());
  EXPECT_FALSE(PlayerData::IsLevelBonus());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].isWin);
  EXPECT_TRUE(Contains(analytics.events, "Win_Level_5"));
  EXPECT_EQ(ads.banners, 2);

  game->NextLevel();
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"LevelRescue 1"});
  EXPECT_TRUE(starts.back().isRescue);
  EXPECT_EQ(starts.back().level, 5);
  EXPECT_EQ(game->ConditionLevel(), ConditionLevel::Rescue);
  EXPECT_EQ(RescuePetIds(), (std::vector<int>{3, 2, 1}));

  // Sent directly rather than through Win, whose event carries false for the rescue part.
  Vantrel::EventDispatcher::Instance().Dispatch(EventKey::EndGame(true, true));
  EXPECT_FALSE(PlayerData::IsLevelRescue());
  EXPECT_FALSE(PlayerData::IsLevelBonus());
  // A rescue win clears its flag but leaves index and stars alone. That is why the ordinary level
  // of the same index, "Level 6", still comes next.
  EXPECT_EQ(PlayerData::LevelUnlock(), 5);
  EXPECT_EQ(PlayerData::Star(), 5);
  EXPECT_TRUE(results.back().rescue);
  EXPECT_TRUE(Contains(analytics.events, "Win_LevelRescue_1"));

  game->NextLevel();
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 6"});
  EXPECT_FALSE(starts.back().isRescue);
  EXPECT_EQ(game->ConditionLevel(), ConditionLevel::Single);
}

// Index 8 won gives 9, which matches the bonus cadence. The bonus sits in front of index 9 without
// using it up, so "Level 10" follows once the bonus is won.
TEST_F(FlowTest, ABonusWinClearsTheFlagAndTheSameIndexPlaysOrdinary) {
  PlayerData::SetLevelUnlock(8);
  Boot();
  Win();
  EXPECT_TRUE(PlayerData::IsLevelBonus());
  game->NextLevel();
  Frames(2);
  ASSERT_EQ(LevelScenes().size(), 1u);
  // Only the prefix is compared, since the bonus scene number is drawn at random.
  EXPECT_EQ(LevelScenes()[0].rfind("LevelBonus ", 0), 0u);
  EXPECT_TRUE(starts.back().isBonus);
  EXPECT_EQ(game->ConditionLevel(), ConditionLevel::Bonus);
  EXPECT_TRUE(RescuePetIds().empty());
  Win();
  EXPECT_FALSE(PlayerData::IsLevelBonus());
  EXPECT_EQ(PlayerData::LevelUnlock(), 9);
  game->NextLevel();
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 10"});
}

TEST_F(FlowTest, ALaterRescueHandsOutTheFirstUnownedPets) {
  PlayerData::SetLevelUnlock(40);
  PlayerData::SetIsLevelRescue(true);
  // Pets 0 to 3, 5 and 6 are owned, so the lowest three free ids are 4, 7 and 8.
  store.SetString("SK", R"({"listSkinsID":[0,1,2,3,5,6],"currentSkin":0})");
  Boot();
  EXPECT_EQ(RescuePetIds(), (std::vector<int>{4, 7, 8}));
}

TEST_F(FlowTest, ALossChangesNothingAndIsReported) {
  Boot();
  Lose();
  EXPECT_EQ(PlayerData::LevelUnlock(), 0);
  EXPECT_EQ(PlayerData::Star(), 0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].isWin);
  EXPECT_TRUE(Contains(analytics.events, "Lose_Level_1"));
  EXPECT_TRUE(game->IsFinish());
}

TEST_F(FlowTest, WinningAReplayedEarlierLevelChangesNothing) {
  PlayerData::SetLevelUnlock(6);
  PlayerData::SetStar(6);
  Boot();
  // LoadLevel does nothing while a level is loaded, so the current one has to be cleared first.
  game->Clear();
  game->LoadLevel(2);
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 3"});
  Win();
  // The level played was index 2 while the save stands at 6; only a win on the save's own index
  // moves it on.
  EXPECT_EQ(PlayerData::LevelUnlock(), 6);
  EXPECT_EQ(PlayerData::Star(), 6);
  EXPECT_EQ(results.size(), 1u);
}

// The first event, a shock to the player, settles the level as a loss. The win and the pet's shock
// after it are ignored, so there is one result and no win in the save or the analytics.
TEST_F(FlowTest, OnlyTheFirstEndingOfALevelCounts) {
  Boot();
  EventDispatcher::Instance().Dispatch(EventKey::PlayerElectrized{});
  Win();
  EventDispatcher::Instance().Dispatch(EventKey::PetRescueElectrized{});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].isWin);
  EXPECT_FALSE(results[0].rescue);
  EXPECT_EQ(PlayerData::LevelUnlock(), 0);
  EXPECT_TRUE(Contains(analytics.events, "Lose_Level_1"));
  EXPECT_FALSE(Contains(analytics.events, "Win_Level_1"));

  // A pet's shock ends a level the same way.
  game->Replay();
  // The replay starts a new attempt, so the next ending is accepted again and the result count
  // goes from 1 to 2.
  Frames(2);
  EventDispatcher::Instance().Dispatch(EventKey::PetRescueElectrized{});
  EXPECT_EQ(results.size(), 2u);
}

TEST_F(FlowTest, LoadingWhileALevelIsLoadedAndClearingTwiceDoNothing) {
  Boot();
  game->LoadLevel(7);
  EXPECT_EQ(game->CurLevel(), 0);
  EXPECT_EQ(starts.size(), 1u);
  game->Clear();
  // The second call must neither unload again nor log a warning.
  game->Clear();
  Frames(1);
  EXPECT_TRUE(LevelScenes().empty());
  EXPECT_FALSE(game->IsSpawnLevel());
  EXPECT_TRUE(game->HasClear());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

// Replay clears and loads in a single call, with no frame stepped between. The finished state
// drops at once, while the scene itself is checked two frames later.
TEST_F(FlowTest, AReplayUnloadsAndReloadsTheSameSceneInOneFrame) {
  PlayerData::SetLevelUnlock(2);
  Boot();
  Lose();
  game->Replay();
  EXPECT_FALSE(game->IsFinish());
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 3"});
  EXPECT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts.back().level, 2);
}

TEST_F(FlowTest, ALostRescueLevelReplaysTheSameSceneWithoutAnInterstitial) {
  PlayerData::SetLevelUnlock(15);
  PlayerData::SetIsLevelRescue(true);
  Boot();
  ASSERT_EQ(LevelScenes(), std::vector<std::string>{"LevelRescue 3"});
  adManager->inter_restart = true;  // index 15 is odd: only the rescue rule keeps it from counting
  Lose();
  game->Replay();
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"LevelRescue 3"});
  EXPECT_EQ(ads.interstitials, 0);
  EXPECT_EQ(adManager->countClickReplay, 0);
}

TEST_F(FlowTest, ReplayInterstitialsComeOncePerSeriesOnCountedLevels) {
  struct Case {
    int level;
    bool interRestart;
    bool counts;
  };
  // An odd index counts while inter_restart is off and an even one while it is on; the other two
  // combinations never count.
  for (const Case& c :
       {Case{1, false, true}, Case{2, false, false}, Case{2, true, true}, Case{3, true, false}}) {
    SCOPED_TRACE(std::to_string(c.level) + (c.interRestart ? " restart" : ""));
    store.DeleteAll();
    ads.interstitials = 0;
    log.Clear();
    PlayerData::SetLevelUnlock(c.level);
    Boot();
    // Set after Boot, because Boot creates a new AdManager for every case.
    adManager->inter_restart = c.interRestart;
    for (int i = 0; i < 3; ++i) {
      Lose();
      game->Replay();
      Frames(2);
    }
    // The line has no space before "countreplay" and shows the counter as it stood before the
    // first replay, hence 0.
    EXPECT_TRUE(HasLine(log, "CurrentLevel: " + std::to_string(c.level) + "countreplay:0"));
    // Three replays raise the counter to 3, but only the first of the series shows an ad.
    EXPECT_EQ(ads.interstitials, c.counts ? 1 : 0);
    EXPECT_EQ(adManager->countClickReplay, c.counts ? 3 : 0);
    // The result panel resets the counter when the player moves on; the next series counts again.
    adManager->countClickReplay = 0;
    game->Replay();
    Frames(2);
    EXPECT_EQ(ads.interstitials, c.counts ? 2 : 0);
    runtime.reset();
  }
}

TEST_F(FlowTest, AReplayInterstitialThatIsNotReadyIsSkippedButCounted) {
  PlayerData::SetLevelUnlock(1);
  ads.interstitialReady = false;
  Boot();
  game->Replay();
  // The counter moves even though nothing was shown, so a missing ad uses up the series' turn. The
  // impression event is tied to an ad that really appeared.
  EXPECT_EQ(adManager->countClickReplay, 1);
  EXPECT_EQ(ads.interstitials, 0);
  EXPECT_FALSE(Contains(analytics.events, "interstitial_impression"));
}

TEST_F(FlowTest, NextLevelShowsAnInterstitialEveryPeriodOfContinues) {
  Boot();
  // The period is 3. The counter goes 1, 2, 3, shows an ad and starts over, then does the same for
  // moves 4 to 6; move 7 leaves it at 1.
  adManager->Inter_next_countplayFb = 3;
  std::vector<int> shownAfter;
  for (int move = 1; move <= 7; ++move) {
    Win();
    adManager->Inter_next_countplay += 1;  // the result panel counts the plain continue
    // Taken after the win and before NextLevel, so only an ad shown by the move itself is credited
    // to it.
    const int before = ads.interstitials;
    game->NextLevel();
    Frames(2);
    if (ads.interstitials > before) shownAfter.push_back(move);
  }
  EXPECT_EQ(shownAfter, (std::vector<int>{3, 6}));
  EXPECT_EQ(adManager->Inter_next_countplay, 1.0f);
  // Five ordinary wins, the first rescue and one more ordinary win.
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 7"});
  // Moves 1 to 5 raise the index from 0 to 5, move 6 wins "LevelRescue 1" and leaves it there, and
  // move 7 raises it to 6. The sixth win comes through Win, whose event does not say rescue, so
  // the flow goes by the kind of level it loaded.
  EXPECT_EQ(PlayerData::LevelUnlock(), 6);
}

TEST_F(FlowTest, SkippingALostLevelCountsItAsWonWithoutAResult) {
  Boot();
  Lose();
  // The loss has already reported a result, so the skip is measured against this count and not
  // against zero.
  const size_t resultsBefore = results.size();
  game->SkipLevel();
  EXPECT_EQ(PlayerData::LevelUnlock(), 1);
  EXPECT_EQ(PlayerData::Star(), 1);
  EXPECT_EQ(game->CountNext(), 1);
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 2"});
  EXPECT_EQ(results.size(), resultsBefore);
  EXPECT_FALSE(Contains(analytics.events, "Win_Level_1"));

  // Skipping a replayed earlier level moves nothing on.
  game->Clear();
  game->LoadLevel(0);
  Frames(2);
  // Index 0 lies behind the saved index 1, so this skip does not raise the save.
  game->SkipLevel();
  EXPECT_EQ(PlayerData::LevelUnlock(), 1);
}

TEST_F(FlowTest, TheRateCheckOpensTheDailyLoginThenTheRatingPrompt) {
  struct Case {
    const char* what;
    int lastDaily;
    bool hasRateUs;
    std::vector<int> trueAt;
    std::vector<std::string> opened;
  };
  // The second check can open the daily login, if today's (day 100) is unclaimed. Checks 4, 8 and
  // 13 can open the rating prompt, if it is unanswered. A turn whose condition fails returns false
  // and opens nothing.
  const std::vector<Case> cases = {
      {"nothing claimed or answered",
       99,
       false,
       {2, 4, 8, 13},
       {"DailyLoginPanel", "RateUI", "RateUI", "RateUI"}},
      {"claimed today, answered", 100, true, {}, {}},
      {"claimed today, not answered", 100, false, {4, 8, 13}, {"RateUI", "RateUI", "RateUI"}},
      {"fresh install: day 0", 0, true, {2}, {"DailyLoginPanel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.DeleteAll();
    screens.opened.clear();
    PlayerData::SetLastDailyReward(c.lastDaily);
    PlayerData::SetHasRateUs(c.hasRateUs);
    // A new GameManager starts the count of checks from zero for each case.
    Boot();
    std::vector<int> trueAt;
    // Twenty calls run well past the thirteenth, to show that no further prompt follows.
    for (int n = 1; n <= 20; ++n)
      if (game->CheckRate()) trueAt.push_back(n);
    EXPECT_EQ(trueAt, c.trueAt);
    EXPECT_EQ(screens.opened, c.opened);
    runtime.reset();
  }
}

// The daily login was never claimed in this save, so the second skip opens it, in step with the
// second check in the test above. The levels still move on by two.
TEST_F(FlowTest, TheSecondSkipOfARunOpensTheDailyLogin) {
  Boot();
  for (int i = 0; i < 2; ++i) {
    Lose();
    game->SkipLevel();
    Frames(2);
  }
  EXPECT_EQ(screens.opened, std::vector<std::string>{"DailyLoginPanel"});
  EXPECT_EQ(PlayerData::LevelUnlock(), 2);
}

TEST_F(FlowTest, RemoteCadencesBelowOneAreRefused) {
  Boot();
  // The refused value leaves the earlier cadence in place, 5 and 9 from Boot, and each setter logs
  // one warning, so a pass yields two.
  for (int bad : {0, -1, -1000}) {
    log.Clear();
    game->SetLevelRescueConfig(bad);
    game->SetLevelBonusConfig(bad);
    EXPECT_EQ(game->LevelRescueConfig(), 5);
    EXPECT_EQ(game->LevelBonusConfig(), 9);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  }
  game->SetLevelRescueConfig(7);
  game->SetLevelBonusConfig(10);
  EXPECT_EQ(game->LevelRescueConfig(), 7);
  EXPECT_EQ(game->LevelBonusConfig(), 10);
}

TEST_F(FlowTest, PastTheLastSceneEachReplayPicksAgain) {
  PlayerData::SetLevelUnlock(150);
  Boot();
  std::set<std::string> seen;
  for (int i = 0; i < 12; ++i) {
    const std::vector<std::string> scenes = LevelScenes();
    ASSERT_EQ(scenes.size(), 1u);
    // Skips the six characters of "Level " to reach the number.
    const int n = std::stoi(scenes[0].substr(6));
    EXPECT_GE(n, 6);
    EXPECT_LE(n, 110);
    seen.insert(scenes[0]);
    game->Replay();
    Frames(2);
  }
  // The range 6 to 110 holds 105 scenes, so twelve loads all landing on the same one would be next
  // to impossible with even picks.
  EXPECT_GT(seen.size(), 1u);
  // Only the scene is drawn at random; the level index stays the saved 150.
  EXPECT_EQ(game->CurLevel(), 150);
}

TEST_F(FlowTest, ThePuzzleModeAndIslandsLeaveTheRescueGameAndComeBack) {
  Boot();
  game->PlayMode();
  // One frame is enough here because the level is only unloaded; coming back needs two for the
  // load.
  Frames(1);
  EXPECT_TRUE(LevelScenes().empty());
  EXPECT_EQ(screens.opened, std::vector<std::string>{"DogConnect"});
  EventDispatcher::Instance().Dispatch(EventKey::StopPlayMode{});
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1"});

  EventDispatcher::Instance().Dispatch(EventKey::VisitArea{});
  Frames(1);
  EXPECT_TRUE(LevelScenes().empty());
  game->OnGamePlay();
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1"});
  // One start from Boot, one after the puzzle mode and one after the islands.
  EXPECT_EQ(starts.size(), 3u);
}

// The developer panel, with the level flow read from a scene file as the main scene places it.
class DeveloperPanelTest : public FlowTest {
 protected:
  // Stands in for Boot in these tests. No AdManager or FirebaseManager is created, so the
  // fixture's pointers to them stay null and must not be used here.
  void BootFromFile() {
    // The component types have to be registered before LoadScene, which looks them up by the names
    // in the JSON.
    RegisterDataComponents();
    RegisterFlowComponents();
    runtime.reset();
    engine::RuntimeOptions options;
    options.assetsDir = TIPTOE_ASSETS_DIR;
    runtime = std::make_unique<engine::Runtime>(options);
    RegisterPlaceholderLevels(*runtime, PlaceholderScope::EveryLevel);
    // Each ref is the id of another object in the same document: inputHack refers to object 3,
    // "Level", and hack to object 2, the parent of all three fields.
    const auto doc = nlohmann::json::parse(R"({"objects": [
      {"id": 1, "name": "ResourcesData", "components": [{"type": "ResourcesData"}]},
      {"id": 2, "name": "DevPanel", "children": [
        {"id": 3, "name": "Level", "components": [{"type": "HackField"}]},
        {"id": 4, "name": "Speed", "components": [{"type": "HackField"}]},
        {"id": 5, "name": "Rescue", "components": [{"type": "HackField"}]}]},
      {"id": 6, "name": "CanvasMove"},
      {"id": 7, "name": "TutMove"},
      {"id": 8, "name": "GameManager", "components": [{"type": "GameManager", "hack": {"ref": 2},
        "inputHack": {"ref": 3}, "inputHackSpeed": {"ref": 4}, "checkboxRescueHack": {"ref": 5},
        "tutMove": {"ref": 7}, "canvasMove": {"ref": 6}}]}]})");
    engine::Scene& main = runtime->CreateScene("Main");
    ASSERT_TRUE(engine::SceneFile::LoadScene(*runtime, main, doc, "Main (test)"));
    game = runtime->FindObjectOfType<GameManager>();
    ASSERT_NE(game, nullptr);
    level = runtime->FindObject("Level")->GetComponent<HackField>();
    speed = runtime->FindObject("Speed")->GetComponent<HackField>();
    rescue = runtime->FindObject("Rescue")->GetComponent<HackField>();
    Frames(2);
  }
  HackField* level = nullptr;
  HackField* speed = nullptr;
  HackField* rescue = nullptr;
};

TEST_F(DeveloperPanelTest, TheTypedNumberIsTheSceneNumber) {
  BootFromFile();
  // Spaces around the number are accepted. The typed 5 is a scene number, so the index stored and
  // played is 4.
  level->text = " 5 ";
  game->LoadHack();
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 5"});
  EXPECT_EQ(PlayerData::LevelUnlock(), 4);
  EXPECT_EQ(game->CurLevel(), 4);

  rescue->isOn = true;
  // Scene number 11 is index 10, and with the rescue box on 10 / 5 opens "LevelRescue 2".
  level->text = "11";
  game->LoadHack();
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"LevelRescue 2"});
  EXPECT_TRUE(starts.back().isRescue);
}

TEST_F(DeveloperPanelTest, NextAndPrevMoveTheCurrentLevelOnly) {
  PlayerData::SetLevelUnlock(3);
  PlayerData::SetIsLevelBonus(true);
  BootFromFile();
  // From index 3 this goes to 4, "Level 5". It also drops the bonus flag, which would otherwise
  // choose a bonus scene, and leaves the saved index at 3.
  game->NextHack();
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 5"});
  EXPECT_FALSE(PlayerData::IsLevelBonus());
  EXPECT_EQ(PlayerData::LevelUnlock(), 3);
  game->PrevHack();
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 4"});
  // A second step in the same frame clears the level still loading and loads the one before.
  game->PrevHack();
  // The two steps take index 3 to 2 and then 1, so only "Level 2" remains after the frames.
  game->PrevHack();
  Frames(2);
  EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 2"});
  EXPECT_EQ(starts.back().level, 1);
}

// LoadHack stores the rescue flag before it reads the number. Bad text therefore leaves the flag
// set, while the saved index stays 0 and no new level starts.
TEST_F(DeveloperPanelTest, TextThatIsNotANumberStopsAfterTheRescueFlag) {
  BootFromFile();
  rescue->isOn = true;
  // The whole text must be an integer: a leading digit, as in "5x" or "1.5", is not enough.
  for (const char* text : {"", "abc", "5x", "1.5"}) {
    SCOPED_TRACE(text);
    level->text = text;
    game->LoadHack();
    EXPECT_TRUE(PlayerData::IsLevelRescue());
    EXPECT_EQ(PlayerData::LevelUnlock(), 0);
    EXPECT_EQ(starts.size(), 1u);
  }
}

TEST_F(DeveloperPanelTest, TheSpeedFieldRaisesChangeSpeed) {
  BootFromFile();
  for (const char* text : {"12.5", "900", "fast", ""}) {
    speed->text = text;
    game->LoadSpeedHack();
  }
  // The two texts that are not numbers raise no event, and 900 passes through without being
  // capped.
  EXPECT_EQ(speeds, (std::vector<float>{12.5f, 900.0f}));
}

TEST_F(DeveloperPanelTest, TheJoystickCanvasShowsWhileALevelIsLoaded) {
  BootFromFile();
  engine::SceneObject* canvasMove = runtime->FindObject("CanvasMove");
  ASSERT_NE(canvasMove, nullptr);
  EXPECT_TRUE(canvasMove->ActiveSelf());
  EXPECT_TRUE(game->TutMove()->ActiveSelf());
  // The canvas is hidden within the call; no frame is stepped before the check.
  game->Clear();
  EXPECT_FALSE(canvasMove->ActiveSelf());
}

}  // namespace
