// LevelFlowRules: the level flow's rules as plain functions: scene choice, win progression, rate
// prompts, replay interstitials and the rescue pets of a level.
//
// GameManager and LevelData call these with values read from the player record; tests call them
// directly, without a scene.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/ConditionLevel.h"

namespace engine {
class Random;
}

namespace LevelFlowRules {

// The fixed rescue levels: "LevelRescue 1" to "LevelRescue 7", each with its own pets; rescues past
// them walk the pets the player does not own yet.
inline constexpr int kFixedRescueLevels = 7;

// How many scenes of each kind the build has.
struct SceneCounts {
  int levels = 110;
  int bonus = 8;
  int rescue = kFixedRescueLevels;
};

// True for a level index past the fixed rescues at this cadence (computed without overflow for any
// cadence; a cadence below 1 counts as 1).
bool PastFixedRescues(int level, int rescueConfig);

// What LoadLevel knows when it picks a scene.
struct SceneQuery {
  int level = 0;            // level index (from 0), not negative
  bool bonusFlag = false;   // IsLevelBonus
  bool rescueFlag = false;  // IsLevelRescue
  int rescueConfig = 5;     // rescue cadence, at least 1
  SceneCounts counts;
  int petCount = 0;                   // entries of the pet look asset
  std::function<bool(int)> petOwned;  // HasSkin
};

struct SceneChoice {
  // The name picked by the flags, as the log shows it.
  std::string firstChoice;
  // The scene to load: differs from firstChoice when a later rescue level is replaced by a random
  // rescue scene or, with too few pets left to rescue, by the ordinary scene.
  std::string sceneName;
  // Rescue as reported to the screens: false when a rescue was due but too few pets are left.
  bool isRescue = false;
  // Bonus as reported to the screens: true only when a bonus scene is the one that loads, so the
  // in-game label always names the scene the player is in.
  bool isBonus = false;
};

// "Level n", "LevelBonus n" or "LevelRescue n". Random draws come from `rng`, in this order: the
// ordinary scene past the last one, the bonus scene, the later rescue scene.
SceneChoice ChooseScene(const SceneQuery& query, engine::Random& rng);

// The first `wanted` pet ids the player does not own, in ascending order (fewer when there are not that
// many).
std::vector<int> FirstUnownedPets(int petCount, const std::function<bool(int)>& petOwned, int wanted = 3);

// The part of the player record that a win changes.
struct Progress {
  int levelUnlock = 0;
  int star = 0;
  bool isLevelBonus = false;
  bool isLevelRescue = false;
};

// A win of the furthest level (or a skip of it): an ordinary level advances the index and the stars
// and may make a rescue (first) or a bonus level due; a rescue or bonus level clears both flags.
Progress ApplyWin(Progress progress, ConditionLevel condition, int rescueConfig, int bonusConfig);

enum class RatePrompt { None, DailyLogin, RateUs };

// Which prompt the n-th rate check of a run opens: the daily login on the second when today is
// not the day of the last claim, the rating prompt on the fourth, eighth and thirteenth until it
// was answered.
RatePrompt RatePromptAt(int countNext, int dayOfYear, int lastDailyReward, bool hasRateUs);

// Whether a replay of this level counts toward the replay interstitial.
bool ReplayCountsForInterstitial(int curLevel, bool interRestart, bool isRescue);

// The pet ids for a rescue level's cages, in cage order: fixed trios for the first six rescue
// levels, then the first three unowned pets. Nothing (the cages keep the pets set in the scene)
// when fewer than three pets are unowned, and below the first rescue index.
std::optional<std::vector<int>> RescuePetIds(int levelUnlock, int rescueConfig, int petCount,
                                             const std::function<bool(int)>& petOwned, size_t cageCount);

}  // namespace LevelFlowRules
