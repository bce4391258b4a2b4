// LevelFlowRules: scene choice, progression, prompts and pet assignment, free of scenes and stores.
#include "game/flow/LevelFlowRules.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Random.h"
#include "engine/core/Saturating.h"

using engine::SaturatingIncrement;

namespace LevelFlowRules {

namespace {

// The cadences divide: a value below 1 would be a division by zero, so it counts as 1 here (the
// level flow refuses such values before they get this far).
int Cadence(int config) { return std::max(1, config); }

}  // namespace

// In 64 bits: the fixed rescues times the cadence would overflow an int for huge cadences.
bool PastFixedRescues(int level, int rescueConfig) {
  return int64_t{kFixedRescueLevels} * Cadence(rescueConfig) < int64_t{level};
}

std::vector<int> FirstUnownedPets(int petCount, const std::function<bool(int)>& petOwned, int wanted) {
  std::vector<int> ids;
  for (int id = 0; id < petCount && static_cast<int>(ids.size()) < wanted; ++id)
    if (!petOwned || !petOwned(id)) ids.push_back(id);
  return ids;
}

SceneChoice ChooseScene(const SceneQuery& q, engine::Random& rng) {
  const int rescueConfig = Cadence(q.rescueConfig);
  // Past the last ordinary scene, a random one from the sixth on is replayed.
  const int level2 = q.level <= q.counts.levels - 1 ? q.level : rng.Range(5, q.counts.levels);
  const std::string ordinary = "Level " + std::to_string(level2 + 1);

  SceneChoice choice;
  choice.isRescue = q.rescueFlag;
  if (q.bonusFlag) {
    choice.sceneName = "LevelBonus " + std::to_string(rng.Range(0, q.counts.bonus) + 1);
  } else if (q.rescueFlag) {
    if (PastFixedRescues(q.level, rescueConfig)) {
      choice.sceneName = ordinary;
    } else {
      // The fixed rescue scenes fall on multiples of the cadence; a rescue flag on an earlier index
      // (only a developer load sets one) still gets a scene that exists.
      const int number = std::clamp(q.level / rescueConfig, 1, std::max(1, q.counts.rescue));
      choice.sceneName = "LevelRescue " + std::to_string(number);
    }
  } else {
    choice.sceneName = ordinary;
  }

  choice.firstChoice = choice.sceneName;
  if (q.rescueFlag && PastFixedRescues(q.level, rescueConfig)) {
    if (FirstUnownedPets(q.petCount, q.petOwned).size() == 3) {
      choice.sceneName = "LevelRescue " + std::to_string(rng.Range(1, q.counts.rescue + 1));
    } else {
      choice.isRescue = false;
      // With too few pets left the rescue cannot be played. A bonus that is due as well keeps its
      // bonus scene: winning it clears both flags. Loading the ordinary scene instead would leave
      // the bonus flag set for good, since ordinary wins never clear it, and every later level
      // would be labelled a bonus level.
      if (!q.bonusFlag) choice.sceneName = ordinary;
    }
  }
  choice.isBonus = choice.sceneName.starts_with("LevelBonus ");
  return choice;
}

Progress ApplyWin(Progress p, ConditionLevel condition, int rescueConfig, int bonusConfig) {
  if (condition == ConditionLevel::Single) {
    p.levelUnlock = SaturatingIncrement(p.levelUnlock);
    p.star = SaturatingIncrement(p.star);
    const int u = p.levelUnlock;
    if (u % Cadence(rescueConfig) == 0)
      p.isLevelRescue = true;
    else if (u % Cadence(bonusConfig) == 0)
      p.isLevelBonus = true;
  } else {
    p.isLevelBonus = false;
    p.isLevelRescue = false;
  }
  return p;
}

RatePrompt RatePromptAt(int countNext, int dayOfYear, int lastDailyReward, bool hasRateUs) {
  // Only the day of the year of the last claim is kept, so "a later day" cannot be told across a
  // new year (a claim on day 360 would shut the gift until day 361 of the next year) nor after the
  // clock was set back. Any day other than the day of the claim is a new day.
  if (countNext == 2 && dayOfYear != lastDailyReward) return RatePrompt::DailyLogin;
  if ((countNext == 4 || countNext == 8 || countNext == 13) && !hasRateUs) return RatePrompt::RateUs;
  return RatePrompt::None;
}

bool ReplayCountsForInterstitial(int curLevel, bool interRestart, bool isRescue) {
  const bool odd = curLevel % 2 != 0;
  return !isRescue && (interRestart ? !odd : odd);
}

std::optional<std::vector<int>> RescuePetIds(int levelUnlock, int rescueConfig, int petCount,
                                             const std::function<bool(int)>& petOwned, size_t cageCount) {
  const int r = Cadence(rescueConfig);
  std::vector<int> ids(cageCount);
  if (int64_t{levelUnlock} < int64_t{kFixedRescueLevels} * r) {
    const int k = levelUnlock / r;
    // Below the first rescue index (only a developer load gets there) the formula gives no valid ids.
    if (k < 1) return std::nullopt;
    for (size_t i = 0; i < cageCount; ++i) ids[i] = 4 * k - 1 - static_cast<int>(i);
    return ids;
  }
  const std::vector<int> unowned = FirstUnownedPets(petCount, petOwned);
  if (unowned.size() < 3) return std::nullopt;
  // A rescue level holds three cages; a fourth has no pet to take, which at() reports.
  for (size_t j = 0; j < cageCount; ++j) ids[j] = unowned.at(j);
  return ids;
}

}  // namespace LevelFlowRules
