// FirebaseManager over a scripted remote configuration: the start-up gate, the fetch outcomes, the
// copy pass into the advertising manager and the level flow (stopping at the first unreadable
// value), the capped log, and the analytics reports with their gates.
#include <map>
#include <string>
#include <vector>

#include "tests/game/services/ServicesFixture.h"

namespace {

using Values = std::map<std::string, std::string>;

// Every key of the copy pass readable: the pass runs to its end.
Values AllReadable() {
  // Values are texts, as the service delivers them. "yes" is used on purpose, to cover a second
  // spelling of true. Tests change or remove single keys of this set to stop the pass at a chosen
  // place.
  return {{"reward_free_item", "true"},   {"reward_free_coin", "true"},  {"inter_restart", "true"},
          {"banner_id", "true"},          {"inter_next_evenlevel", "1"}, {"inter_next_level", "4"},
          {"inter_next_oddlevel", "yes"}, {"Inter_next_countplay", "3"}, {"Bonus_next_level", "12"},
          {"Rescue_next_level", "6"}};
}

class FirebaseManagerTest : public ServicesTest {};

TEST_F(FirebaseManagerTest, AvailableDependenciesSetUpTheServiceAndFetchOnceWithAFreshCache) {
  Boot();
  // The dependency check ends only when the test calls dependencyDone, so the state in between can
  // be observed.
  EXPECT_FALSE(firebase->Initialized()) << "nothing is ready before the dependency check ends";
  config.dependencyDone(DependencyStatus::Available);
  EXPECT_TRUE(firebase->Initialized());
  ASSERT_EQ(config.defaultCalls.size(), 1u);
  EXPECT_TRUE(config.defaultCalls[0].empty()) << "the set-up registers an empty set of defaults";
  // A cache age of 0 accepts no earlier result, so the fetch asks for current values.
  EXPECT_EQ(config.fetchCacheAges, std::vector<double>{0.0});
  EXPECT_TRUE(log.Contains("RemoteConfig configured and ready!"));
  EXPECT_TRUE(log.Contains("Fetching data..."));
  // Ten seconds of frames, to show that time alone starts no second fetch.
  Frames(600);
  EXPECT_EQ(config.fetchCacheAges.size(), 1u) << "no periodic refresh";
}

TEST_F(FirebaseManagerTest, UnavailableDependenciesWriteOneErrorAndLeaveAnalyticsOff) {
  Boot();
  config.dependencyDone(DependencyStatus::UnavailableMissing);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UnavailableMissing"));
  EXPECT_TRUE(config.fetchCacheAges.empty());
  EXPECT_FALSE(firebase->Initialized());
  // The manager never became initialized, so the report is dropped at its gate and no event
  // reaches analytics.
  firebase->WinLevelX("Level 3");
  EXPECT_TRUE(events.events.empty());
  // 9 and 5 are the level flow's own cadences. The registered defaults, 10 and 7, come in only
  // with a copy pass, and without a fetch there is none.
  EXPECT_EQ(game->LevelBonusConfig(), 9) << "the built-in values apply";
  EXPECT_EQ(game->LevelRescueConfig(), 5);
}

TEST_F(FirebaseManagerTest, EveryFetchOutcomeIsLoggedAndOnlyACompletedFetchCopiesValues) {
  struct Case {
    TaskStatus task;
    LastFetchStatus last;
    // Tells the two Faulted cases apart, throttled or unknown; the other outcomes leave it at
    // Invalid.
    FetchFailureReason reason;
    std::vector<std::string> lines;
    bool copied;
  };
  const std::vector<Case> cases = {
      {TaskStatus::Completed,
       LastFetchStatus::Success,
       FetchFailureReason::Invalid,
       {"Fetch completed successfully!",
        "Remote data loaded and ready (last fetch time 2027-01-15 08:00:00 UTC)."},
       true},
      {TaskStatus::Canceled,
       LastFetchStatus::Pending,
       FetchFailureReason::Invalid,
       {"Fetch canceled.", "Latest Fetch call still pending."},
       false},
      {TaskStatus::Faulted,
       LastFetchStatus::Failure,
       FetchFailureReason::Throttled,
       {"Fetch encountered an error.", "Fetch throttled until 2027-01-15 08:00:00 UTC"},
       false},
      {TaskStatus::Faulted,
       LastFetchStatus::Failure,
       FetchFailureReason::Error,
       {"Fetch encountered an error.", "Fetch failed for unknown reason"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    config = ScriptedRemoteConfig();
    // Set after the reset, which would wipe it, and before the fetch ends, when it is read. Both
    // times are 1800000000 seconds since 1970, which is 2027-01-15 08:00:00 UTC, the text expected
    // in the log lines.
    config.info = {c.last, c.reason, 1'800'000'000, 1'800'000'000};
    log.Clear();
    Boot();
    // The same readable values are passed with every outcome, so the outcome alone decides between
    // the copied cadence 12 and the built-in 9.
    FetchValues(AllReadable(), c.task);
    for (const std::string& line : c.lines) EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(game->LevelBonusConfig(), c.copied ? 12 : 9);
    EXPECT_EQ(firebase->LogText().find("Fetching data...\n") != std::string::npos, true);
  }
}

// The pass does not roll back. What was written before the unreadable key stays, and everything
// after it keeps its starting value. A maintainer who reorders the keys changes which settings
// survive a bad one, and with that the rows below.
TEST_F(FirebaseManagerTest, TheCopyPassWritesEachValueInOrderAndStopsAtTheFirstUnreadableOne) {
  struct Expect {
    bool rewardFreeItem, interRestart;
    int interNextCount;
    bool oddLevel;
    float countPlayFb;
    int bonus, rescue;
  };
  struct Case {
    const char* name;
    Values changes;  // applied over AllReadable(); an empty text removes the key
    Expect expect;
    const char* stopKey;  // nullptr: the pass ran to its end
  };
  // The state before any copy: cleared fields in the advertising manager and the level flow's own
  // cadences.
  const Expect none{false, false, 0, false, 0.0f, 9, 5};
  // With no values at all the pass still gets past the booleans, because empty text reads as
  // false, and stops at the first number, inter_next_level. A present but unreadable cadence such
  // as "12x" does not fall back to the default 10: the pass stops and the level flow stays at 9. A
  // removed cadence does take its default.
  const std::vector<Case> cases = {
      {"all readable", {}, {true, true, 4, true, 3.0f, 12, 6}, nullptr},
      {"no values at all (no file)", {{"*", ""}}, none, "inter_next_level"},
      {"a boolean that is not one",
       {{"inter_restart", "maybe"}},
       {true, false, 0, false, 0.0f, 9, 5},
       "inter_restart"},
      {"period not a number",
       {{"inter_next_level", "four"}},
       {true, true, 0, false, 0.0f, 9, 5},
       "inter_next_level"},
      {"period missing", {{"inter_next_level", ""}}, {true, true, 0, false, 0.0f, 9, 5}, "inter_next_level"},
      {"odd level unreadable",
       {{"inter_next_oddlevel", "sometimes"}},
       {true, true, 4, false, 0.0f, 9, 5},
       "inter_next_oddlevel"},
      {"play count a decimal",
       {{"Inter_next_countplay", "2.5"}},
       {true, true, 4, true, 0.0f, 9, 5},
       "Inter_next_countplay"},
      {"bonus not a number",
       {{"Bonus_next_level", "12x"}},
       {true, true, 4, true, 3.0f, 9, 5},
       "Bonus_next_level"},
      // A server without the two cadences: the registered in-app defaults apply.
      {"cadences from the defaults",
       {{"Bonus_next_level", ""}, {"Rescue_next_level", ""}},
       {true, true, 4, true, 3.0f, 10, 7},
       nullptr},
      // Cadences below 1 would divide by zero in the level flow: it keeps its own.
      {"cadences of 0 and -3",
       {{"Bonus_next_level", "0"}, {"Rescue_next_level", "-3"}},
       {true, true, 4, true, 3.0f, 9, 5},
       nullptr},
      {"an integer too large",
       {{"Rescue_next_level", "99999999999"}},
       {true, true, 4, true, 3.0f, 12, 5},
       "Rescue_next_level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config = ScriptedRemoteConfig();
    log.Clear();
    Boot();
    Values values = AllReadable();
    for (const auto& [key, value] : c.changes) {
      // The star removes every key, standing for a fetch that brought nothing.
      if (key == "*")
        values.clear();
      else if (value.empty())
        values.erase(key);
      else
        values[key] = value;
    }
    FetchValues(values);
    EXPECT_EQ(adManager->reward_free_item, c.expect.rewardFreeItem);
    EXPECT_EQ(adManager->inter_restart, c.expect.interRestart);
    EXPECT_EQ(adManager->Inter_nexxt_countNextFb, c.expect.interNextCount);
    EXPECT_EQ(adManager->Inter_next_oddlevel, c.expect.oddLevel);
    EXPECT_EQ(adManager->Inter_next_countplayFb, c.expect.countPlayFb);
    EXPECT_EQ(game->LevelBonusConfig(), c.expect.bonus);
    EXPECT_EQ(game->LevelRescueConfig(), c.expect.rescue);
    if (c.stopKey) {
      // The quotes are part of the search, so a longer key that merely contains this name does not
      // match.
      EXPECT_TRUE(log.Contains(std::string("\"") + c.stopKey + "\"")) << "the stop names its key";
      // The cadences are logged at the end of the pass, so the absence of this line shows that the
      // pass did not get there.
      EXPECT_FALSE(log.Contains("Bonus level: "));
    } else {
      EXPECT_TRUE(log.Contains("Bonus level: ")) << "a pass that reached its end logs the cadences";
      // The cadences in force, not the values read: a refused one is not logged as if it applied.
      auto logged = [&](const std::string& line) {
        // Compares whole lines, because Contains also accepts a part: "Rescue level: 5" would be
        // found inside "Rescue level: 50".
        for (const auto& e : log.Entries())
          if (e.text == line) return true;
        return false;
      };
      EXPECT_TRUE(logged("Bonus level: " + std::to_string(c.expect.bonus)));
      EXPECT_TRUE(logged("Rescue level: " + std::to_string(c.expect.rescue)));
    }
  }
}

TEST_F(FirebaseManagerTest, ABonusSpacingOf12FromTheServerIsLoggedAndUsed) {
  Boot();
  FetchValues(AllReadable());
  EXPECT_EQ(game->LevelBonusConfig(), 12);
  EXPECT_TRUE(log.Contains("Bonus level: 12"));
  EXPECT_TRUE(log.Contains("Rescue level: 6"));
  // The server sent "yes"; the log shows the boolean it was read as, not the text.
  EXPECT_TRUE(log.Contains("oddlevel True"));
  EXPECT_TRUE(log.Contains("countplay 3"));
  // The first call is the empty set from the set-up; the second registers the two cadences as
  // whole numbers. They are registered even when the server sends both, and the fetched 12 and 6
  // win.
  ASSERT_EQ(config.defaultCalls.size(), 2u);
  EXPECT_EQ(std::get<int64_t>(config.defaultCalls[1].at("Bonus_next_level")), 10);
  EXPECT_EQ(std::get<int64_t>(config.defaultCalls[1].at("Rescue_next_level")), 7);
}

TEST_F(FirebaseManagerTest, TheLogDropsWholeOldestLinesToStayWithinItsCap) {
  Boot(false);
  const std::string line(99, 'a');  // 100 characters with its line break
  // Each line starts with the last digit of its index, so the first character of the log tells
  // which line is now the oldest. 163 lines of 100 characters give 16300, which must still fit.
  for (int i = 0; i < 163; ++i) firebase->DebugLog(std::to_string(i % 10) + line.substr(1));
  ASSERT_EQ(firebase->LogText().size(), 16300u);
  firebase->DebugLog(std::string(150, 'z'));  // 16451 characters: the first line must go
  EXPECT_LE(firebase->LogText().size(), FirebaseManager::kMaxLogSize);
  // The new line takes 151 characters with its break. Dropping one old line of 100 is enough, so
  // exactly one may go: 16300 - 100 + 151 = 16351.
  EXPECT_EQ(firebase->LogText().size(), 16300u - 100u + 151u);
  EXPECT_EQ(firebase->LogText().front(), '1') << "the oldest whole line went, not a part of it";
  EXPECT_EQ(firebase->LogText().back(), '\n');
  // A line longer than the cap leaves an empty log, not a broken line.
  firebase->DebugLog(std::string(FirebaseManager::kMaxLogSize + 5, 'x'));
  EXPECT_TRUE(firebase->LogText().empty());
}

TEST_F(FirebaseManagerTest, ReportsNameTheirEventsAndAreDroppedBeforeSetUpAndWithoutNetwork) {
  struct Case {
    bool initialized;
    NetworkReachability reach;
    bool reported;
  };
  // Both conditions are needed: the manager is initialized and some network is reachable, no
  // matter whether local or carrier.
  const Case gates[] = {{true, NetworkReachability::ReachableViaLocalAreaNetwork, true},
                        {true, NetworkReachability::ReachableViaCarrierDataNetwork, true},
                        {false, NetworkReachability::ReachableViaLocalAreaNetwork, false},
                        {true, NetworkReachability::NotReachable, false}};
  // Each text is the event name followed by its one parameter, which repeats the name with the
  // value 1. Blanks in level names become underscores: "LevelRescue 2" reported as a win gives
  // Win_LevelRescue_2.
  const std::vector<std::string> expected = {
      "Play_Level_12(Play_Level_12=1)",         "Win_LevelRescue_2(Win_LevelRescue_2=1)",
      "Lose_LevelBonus_3(Lose_LevelBonus_3=1)", "Unlock_Pet_7(Unlock_Pet_7=1)",
      "Unlock_Island_2(Unlock_Island_2=1)",     "Watch_Win(Watch_Win=1)",
      "Watch_SkipLevel(Watch_SkipLevel=1)"};
  Boot(false);
  for (const Case& c : gates) {
    // Puts both gate inputs into one number: the tens hold the network state and the last digit
    // tells whether the manager was initialized.
    SCOPED_TRACE(static_cast<int>(c.reach) * 10 + c.initialized);
    events.events.clear();
    firebase->SetInitialized(c.initialized);
    Reachability::Set(c.reach);
    firebase->PlayLevelX("Level 12");
    firebase->WinLevelX("LevelRescue 2");
    firebase->LoseLevelX("LevelBonus 3");
    firebase->UnlockPet(7);
    firebase->UnlockIsland(2);
    firebase->WatchRewardEvent(FirebaseManager::RewardEvent::Watch_Win);
    firebase->WatchRewardEvent(FirebaseManager::RewardEvent::Watch_SkipLevel);
    if (!c.reported) {
      EXPECT_TRUE(events.events.empty());
      continue;
    }
    // Comparing the whole list also checks the order and that no call reports twice.
    EXPECT_EQ(events.events, expected);
  }
  EXPECT_TRUE(log.Contains(" EventNameWin_LevelRescue_2"));
}

TEST_F(FirebaseManagerTest, AdImpressionsAreReportedWhateverTheManagersStateAndTheNetwork) {
  Boot(false);
  // Both gates are closed here, and either one would silence the level reports. The impressions
  // still arrive, so they must not be routed through those gates.
  firebase->SetInitialized(false);
  Reachability::Set(NetworkReachability::NotReachable);
  ads.interstitialReady = ads.rewardedReady = true;
  adManager->showInterstitial();
  adManager->showRewardVideo();
  EXPECT_EQ(events.events, (std::vector<std::string>{"interstitial_impression", "reward_impression"}));
}

TEST_F(FirebaseManagerTest, TheLevelFlowReportsItsStartsWinsAndLosses) {
  Boot();
  FetchValues({});
  // Drops what was reported during start-up, so that the list begins with the win.
  events.events.clear();
  // Wins and losses reach the reports through the event dispatcher, not by calling the manager:
  // this event ends level 1 as won, and PlayerElectrized below loses level 2.
  Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::EndGame(true, false));
  game->NextLevel();
  // Gives the next level time to start, so that its play report comes before the loss.
  Frames(2);
  Vantrel::EventDispatcher::Instance().Dispatch(Vantrel::EventKey::PlayerElectrized{});
  EXPECT_EQ(events.events,
            (std::vector<std::string>{"Win_Level_1(Win_Level_1=1)", "Play_Level_2(Play_Level_2=1)",
                                      "Lose_Level_2(Lose_Level_2=1)"}));
}

}  // namespace
