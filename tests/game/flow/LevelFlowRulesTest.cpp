// LevelFlowRulesTest: the cadence table of scene choices, win progression, rate prompts, replay
// interstitials and rescue pet ids, as plain rules.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/Random.h"
#include "game/flow/LevelFlowRules.h"

namespace {

using namespace LevelFlowRules;

// The set is captured by value, so the predicate keeps its own copy and stays valid after the
// argument is gone. An id that is not in the set reads as not owned, whatever its size.
std::function<bool(int)> OwnedSet(std::set<int> owned) {
  return [owned](int id) { return owned.count(id) > 0; };
}

// Owns every pet but the listed ones (of 28).
std::function<bool(int)> AllBut(std::set<int> unowned) {
  // The predicate knows nothing of the 28: every id outside the list reads as owned, even one past
  // the last pet. The upper bound has to come from the pet count passed beside it. AllBut({}) owns
  // everything.
  return [unowned](int id) { return unowned.count(id) == 0; };
}

TEST(LevelFlowRulesTest, SceneChoiceFollowsTheCadenceTable) {
  struct Case {
    const char* what;
    int level;
    bool bonus, rescue;
    // The cadence decides which rescue a level stands for: level 10 with cadence 5 and level 14
    // with cadence 7 both load LevelRescue 2.
    int rescueConfig;
    std::function<bool(int)> owned;
    const char* scene;  // exact name, or a prefix when `randomFrom` is set
    bool isRescue;
    // Zero in randomFrom marks a row whose name must match exactly. It can serve as the marker
    // because the drawn ranges in the table start at 1 or 6.
    int randomFrom = 0, randomTo = 0;  // the scene number is drawn from [from, to]
  };
  // Only pet 0 is owned, which leaves 27 of 28 to free, so rows using it never run short of pets.
  const auto fresh = OwnedSet({0});
  // The level counts from zero and scene names from one, so level 4 loads "Level 5". The AllBut
  // rows fix the threshold: three unowned pets still give a later rescue, two fall back to "Level
  // 41". With both flags set, level 18 (18 / 5 = 3, within the seven fixed rescues) loads a bonus
  // scene yet reports isRescue true, while level 45 (45 / 5 = 9) draws a rescue scene if enough
  // pets are left.
  const std::vector<Case> cases = {
      {"new game", 0, false, false, 5, fresh, "Level 1", false},
      {"ordinary 5", 4, false, false, 5, fresh, "Level 5", false},
      {"first rescue", 5, false, true, 5, fresh, "LevelRescue 1", true},
      {"after the first rescue", 5, false, false, 5, fresh, "Level 6", false},
      {"bonus due at 9", 9, true, false, 5, fresh, "LevelBonus ", false, 1, 8},
      {"second rescue", 10, false, true, 5, fresh, "LevelRescue 2", true},
      {"seventh rescue, the last fixed one", 35, false, true, 5, fresh, "LevelRescue 7", true},
      {"later rescue with pets to free", 40, false, true, 5, fresh, "LevelRescue ", true, 1, 7},
      {"later rescue with two pets left", 40, false, true, 5, AllBut({9, 20}), "Level 41", false},
      {"later rescue with exactly three left", 40, false, true, 5, AllBut({9, 20, 27}), "LevelRescue ", true,
       1, 7},
      {"service cadence 7: rescue 2 at 14", 14, false, true, 7, fresh, "LevelRescue 2", true},
      {"service cadence 7: seventh at 49", 49, false, true, 7, fresh, "LevelRescue 7", true},
      {"last ordinary scene", 109, false, false, 5, fresh, "Level 110", false},
      {"past the last scene", 110, false, false, 5, fresh, "Level ", false, 6, 110},
      {"far past the last scene", INT_MAX, false, false, 5, fresh, "Level ", false, 6, 110},
      {"rescue flag before the first rescue index", 3, false, true, 5, fresh, "LevelRescue 1", true},
      {"both flags, fixed rescue range: bonus scene", 18, true, true, 5, fresh, "LevelBonus ", true, 1, 8},
      {"both flags, later rescue: random rescue", 45, true, true, 5, fresh, "LevelRescue ", true, 1, 7},
      {"both flags, later rescue, no pets: the bonus stays", 45, true, true, 5, AllBut({}), "LevelBonus ",
       false, 1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a newly seeded generator, so its draws do not depend on the rows before it and
    // a failure repeats when rows are added or moved.
    engine::Random rng(7);
    SceneQuery q;
    q.level = c.level;
    q.bonusFlag = c.bonus;
    q.rescueFlag = c.rescue;
    q.rescueConfig = c.rescueConfig;
    q.petCount = 28;
    q.petOwned = c.owned;
    // All forty choices share one generator. A fixed row must give the same name every time, and a
    // drawn row must stay within its range on every draw.
    for (int draw = 0; draw < 40; ++draw) {
      const SceneChoice choice = ChooseScene(q, rng);
      EXPECT_EQ(choice.isRescue, c.isRescue);
      if (c.randomFrom == 0) {
        EXPECT_EQ(choice.sceneName, c.scene);
        continue;
      }
      const std::string prefix = c.scene;
      // rfind with position 0 can match only at the start, which makes this a prefix test. It
      // asserts because the number is parsed from what follows the prefix. The space that ends
      // "Level " keeps it from matching "LevelBonus 3".
      ASSERT_EQ(choice.sceneName.rfind(prefix, 0), 0u) << choice.sceneName;
      const int number = std::stoi(choice.sceneName.substr(prefix.size()));
      EXPECT_GE(number, c.randomFrom);
      EXPECT_LE(number, c.randomTo);
    }
  }
}

// With fewer than three pets left to free the rescue flag stays set; a bonus that falls due then
// must still be played and cleared, and the label must name the scene that loads. Played from
// LevelUnlock 53 with all but two pets owned, winning every level.
TEST(LevelFlowRulesTest, TheLabelFollowsTheLoadedSceneWhenTooFewPetsAreLeft) {
  engine::Random rng(3);
  // The fields are levelUnlock, star, isLevelBonus and isLevelRescue. The run starts with the
  // rescue flag already set and one win short of 54, the first multiple of 9.
  Progress p{53, 53, false, true};
  int bonusLevelsPlayed = 0;
  for (int load = 0; load < 40; ++load) {
    SceneQuery q;
    q.level = p.levelUnlock;
    q.bonusFlag = p.isLevelBonus;
    q.rescueFlag = p.isLevelRescue;
    q.petCount = 28;
    // Two unowned pets are one short of the three a later rescue needs. The list stays the same
    // for the whole run, so no load may turn into a rescue.
    q.petOwned = AllBut({9, 20});
    const SceneChoice choice = ChooseScene(q, rng);
    const bool bonusScene = choice.sceneName.starts_with("LevelBonus ");
    SCOPED_TRACE(choice.sceneName + " at " + std::to_string(p.levelUnlock));
    EXPECT_EQ(choice.isBonus, bonusScene);
    EXPECT_FALSE(choice.isRescue);
    bonusLevelsPlayed += bonusScene;
    // The win is reported by the scene that was loaded, not by the flags. A bonus win clears both
    // flags and keeps the index, so the next load at 54 is an ordinary level and its win moves on
    // to 55. Reporting Single for a bonus scene would leave the bonus flag set and load a bonus
    // again and again.
    const ConditionLevel kind = bonusScene ? ConditionLevel::Bonus : ConditionLevel::Single;
    p = ApplyWin(p, kind, 5, 9);
  }
  // 54, 63, 72 and 81 are multiples of 9 but not of 5 within the run.
  EXPECT_GE(bonusLevelsPlayed, 3);
}

TEST(LevelFlowRulesTest, RandomScenesCoverTheirWholeRange) {
  struct Case {
    SceneQuery query;
    std::string prefix;
    int from, to;
  };
  SceneQuery past;
  // Level 500 lies past the last ordinary scene, so the number is drawn from 6 to 110, which is
  // 105 possible values.
  past.level = 500;
  SceneQuery bonus;
  bonus.level = 9;
  bonus.bonusFlag = true;
  SceneQuery rescue;
  rescue.level = 40;
  rescue.rescueFlag = true;
  rescue.petCount = 28;
  rescue.petOwned = OwnedSet({0});
  for (const Case& c :
       {Case{past, "Level ", 6, 110}, Case{bonus, "LevelBonus ", 1, 8}, Case{rescue, "LevelRescue ", 1, 7}}) {
    SCOPED_TRACE(c.prefix);
    engine::Random rng(99);
    std::set<int> seen;
    // With 4000 even draws over at most 105 values, the chance of missing one is negligible, and
    // the fixed seed makes the outcome repeat.
    for (int i = 0; i < 4000; ++i)
      seen.insert(std::stoi(ChooseScene(c.query, rng).sceneName.substr(c.prefix.size())));
    // A set holds distinct values in order, so the right size together with the right first and
    // last element proves that every number in the range was drawn and none outside it.
    EXPECT_EQ(seen.size(), size_t(c.to - c.from + 1));
    EXPECT_EQ(*seen.begin(), c.from);
    EXPECT_EQ(*seen.rbegin(), c.to);
  }
}

// Level 40 with cadence 5 would be the eighth rescue, past the seven fixed ones. The flags alone
// then give "Level 41", which firstChoice keeps after sceneName has been replaced by the drawn
// rescue scene.
TEST(LevelFlowRulesTest, TheLogShowsTheFlagChoiceBeforeALaterRescueIsResolved) {
  engine::Random rng(1);
  SceneQuery q;
  q.level = 40;
  q.rescueFlag = true;
  q.petCount = 28;
  q.petOwned = OwnedSet({0});
  const SceneChoice choice = ChooseScene(q, rng);
  EXPECT_EQ(choice.firstChoice, "Level 41");
  EXPECT_EQ(choice.sceneName.rfind("LevelRescue ", 0), 0u);
}

// The result holds at most three ids in ascending order and is simply shorter when fewer are
// unowned: with 0, 1 and 3 owned it is 2, 4, 5, and with only 9 and 27 missing it is those two.
TEST(LevelFlowRulesTest, FirstUnownedPetsWalksUpFromZero) {
  EXPECT_EQ(FirstUnownedPets(28, OwnedSet({0, 1, 3})), (std::vector<int>{2, 4, 5}));
  EXPECT_EQ(FirstUnownedPets(28, AllBut({27, 9})), (std::vector<int>{9, 27}));
  EXPECT_EQ(FirstUnownedPets(0, OwnedSet({})), std::vector<int>{});
}

TEST(LevelFlowRulesTest, WinsAdvanceAndSetTheNextSpecialLevel) {
  struct Case {
    const char* what;
    Progress before;
    ConditionLevel condition;
    int rescueConfig, bonusConfig;
    Progress after;
  };
  // The cadences test the index after the win: 44 becomes 45, a multiple of both 5 and 9, and the
  // rescue takes precedence. The star count may lag behind the index and does not decide this, as
  // 41 is a multiple of neither. With cadences 0 and -4 both count as 1, so every index is due for
  // both and again only the rescue flag is set.
  const std::vector<Case> cases = {
      {"ordinary win", {0, 0, false, false}, ConditionLevel::Single, 5, 9, {1, 1, false, false}},
      {"win to 5 makes a rescue due",
       {4, 4, false, false},
       ConditionLevel::Single,
       5,
       9,
       {5, 5, false, true}},
      {"win to 9 makes a bonus due", {8, 8, false, false}, ConditionLevel::Single, 5, 9, {9, 9, true, false}},
      {"45 is both: rescue only",
       {44, 40, false, false},
       ConditionLevel::Single,
       5,
       9,
       {45, 41, false, true}},
      {"service cadences: 70 is rescue only",
       {69, 69, false, false},
       ConditionLevel::Single,
       7,
       10,
       {70, 70, false, true}},
      {"flags are never cleared by an ordinary win",
       {9, 9, true, true},
       ConditionLevel::Single,
       5,
       9,
       {10, 10, true, true}},
      {"rescue win clears both flags, keeps the index",
       {5, 5, true, true},
       ConditionLevel::Rescue,
       5,
       9,
       {5, 5, false, false}},
      {"bonus win clears both flags", {9, 9, true, false}, ConditionLevel::Bonus, 5, 9, {9, 9, false, false}},
      {"the counters saturate",
       {INT_MAX, INT_MAX, false, false},
       ConditionLevel::Single,
       5,
       9,
       {INT_MAX, INT_MAX, false, false}},
      {"a cadence below 1 counts as 1",
       {3, 3, false, false},
       ConditionLevel::Single,
       0,
       -4,
       {4, 4, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Progress p = ApplyWin(c.before, c.condition, c.rescueConfig, c.bonusConfig);
    EXPECT_EQ(p.levelUnlock, c.after.levelUnlock);
    EXPECT_EQ(p.star, c.after.star);
    EXPECT_EQ(p.isLevelBonus, c.after.isLevelBonus);
    EXPECT_EQ(p.isLevelRescue, c.after.isLevelRescue);
  }
}

TEST(LevelFlowRulesTest, RatePromptsComeAtTheSecondFourthEighthAndThirteenthCheck) {
  struct Case {
    int countNext, day, lastDaily;
    bool hasRateUs;
    RatePrompt prompt;
  };
  // The second check asks only whether the day differs from the last claimed one, and hasRateUs
  // does not matter there. Checks 4, 8 and 13 are the reverse: hasRateUs silences them. Count 26
  // shows that the pattern does not start over after 13.
  const std::vector<Case> cases = {
      {1, 100, 0, false, RatePrompt::None},
      {2, 100, 0, false, RatePrompt::DailyLogin},
      {2, 100, 99, true, RatePrompt::DailyLogin},
      {2, 100, 100, false, RatePrompt::None},
      // A new year (claimed on day 366, today day 1) or a clock set back (claimed on day 120) is a
      // new day too.
      {2, 1, 366, false, RatePrompt::DailyLogin},
      {2, 100, 120, false, RatePrompt::DailyLogin},
      {3, 100, 0, false, RatePrompt::None},
      {4, 100, 0, false, RatePrompt::RateUs},
      {4, 100, 0, true, RatePrompt::None},
      {8, 100, 0, false, RatePrompt::RateUs},
      {13, 100, 0, false, RatePrompt::RateUs},
      {14, 100, 0, false, RatePrompt::None},
      {26, 100, 0, false, RatePrompt::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.countNext);
    EXPECT_EQ(RatePromptAt(c.countNext, c.day, c.lastDaily, c.hasRateUs), c.prompt);
  }
}

// The second argument picks the parity that counts, false for odd and true for even, and a true
// third argument rules the replay out. The -3 case matters because -3 % 2 is -1 in C++, so an odd
// test written as == 1 would miss it.
TEST(LevelFlowRulesTest, ReplaysCountOnOddOrEvenLevelsButNeverOnRescues) {
  EXPECT_TRUE(ReplayCountsForInterstitial(3, false, false));
  EXPECT_FALSE(ReplayCountsForInterstitial(4, false, false));
  EXPECT_TRUE(ReplayCountsForInterstitial(4, true, false));
  EXPECT_TRUE(ReplayCountsForInterstitial(0, true, false));
  EXPECT_FALSE(ReplayCountsForInterstitial(3, true, false));
  EXPECT_FALSE(ReplayCountsForInterstitial(3, false, true));
  EXPECT_FALSE(ReplayCountsForInterstitial(4, true, true));
  EXPECT_TRUE(ReplayCountsForInterstitial(-3, false, false));
}

TEST(LevelFlowRulesTest, RescuePetsAreFixedTriosThenTheFirstUnowned) {
  struct Case {
    const char* what;
    int u, r;
    std::function<bool(int)> owned;
    // No value means that no trio can be given, which is distinct from an empty list.
    std::optional<std::vector<int>> ids;
  };
  // The first six rescues use fixed trios, listed from the highest id down, without looking at
  // ownership. From the seventh on, the three lowest unowned ids are taken in ascending order:
  // with 0, 1, 2, 3 and 5 owned that is 4, 6, 7. The vectors are compared in order, so the
  // direction is part of the rule.
  const std::vector<Case> cases = {
      {"first rescue", 5, 5, OwnedSet({0}), std::vector<int>{3, 2, 1}},
      {"second rescue", 10, 5, OwnedSet({0}), std::vector<int>{7, 6, 5}},
      {"second rescue, service cadence", 14, 7, OwnedSet({0}), std::vector<int>{7, 6, 5}},
      {"sixth rescue", 30, 5, OwnedSet({0}), std::vector<int>{23, 22, 21}},
      {"fixed trios ignore ownership", 10, 5, OwnedSet({5, 6, 7}), std::vector<int>{7, 6, 5}},
      {"seventh scene already takes the unowned", 35, 5, OwnedSet({0, 1, 2, 3, 5}),
       std::vector<int>{4, 6, 7}},
      {"later rescue", 40, 5, OwnedSet({0, 4}), std::vector<int>{1, 2, 3}},
      {"two unowned left", 40, 5, AllBut({8, 12}), std::nullopt},
      {"before the first rescue index", 3, 5, OwnedSet({0}), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RescuePetIds(c.u, c.r, 28, c.owned, 3), c.ids);
  }
  // With 27 pets unowned there is no shortage, so the exception comes from the count of 4 itself.
  // A shortage gives an empty optional instead.
  EXPECT_THROW(RescuePetIds(40, 5, 28, OwnedSet({0}), 4), std::out_of_range);
}

}  // namespace
