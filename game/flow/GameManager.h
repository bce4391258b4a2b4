// GameManager: the level flow: picks, loads and unloads level scenes and turns level ends into progression.
//
// Sections of the source: start and listeners · loading and clearing · endings and progression ·
// replay, next, skip and the rate check · modes and islands · developer panel.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "game/flow/ConditionLevel.h"
#include "game/flow/LevelFlowRules.h"
#include "game/framework/EventKey.h"
#include "game/framework/SingletonFree.h"

class HackField;

// Lives in the main scene for the whole run. Level scenes load additively beside the main scene,
// by name ("Level n", "LevelBonus n", "LevelRescue n"), and are unloaded again before the next one.
class GameManager : public SingletonFree<GameManager> {
 public:
  // Kind of the running level, as its scene reported it.
  ::ConditionLevel ConditionLevel() const { return conditionLevel; }

  void Start() override;
  // Removes the six listeners; the single-instance slot is left as it was.
  void OnDestroy() override;

  // --- Operations of the screens ---
  // Plays the furthest level (LevelUnlock).
  void PlayGame();
  // Coming back from an island.
  void OnGamePlay();
  // Plays the current level again; a counted replay may show an interstitial.
  void Replay();
  // Plays the furthest level after a win; interstitials every Inter_next_countplayFb moves.
  void NextLevel();
  // Counts a lost level as won (after a rewarded video), plays on and runs the rate check.
  void SkipLevel();
  // Leaves the rescue game for the connect puzzle.
  void PlayMode();
  // Unloads the level scene.
  void Clear();
  // The rating prompt's review request: one frame's wait, nothing else.
  void StartReview();
  // The n-th call of a run may open the daily login (n = 2) or the rating prompt (n = 4, 8, 13).
  bool CheckRate();
  // Loads a level by index unless one is loaded.
  void LoadLevel(int level);

  // --- Developer panel ---
  void LoadHack();
  void NextHack();
  void PrevHack();
  void LoadSpeedHack();

  // --- Cadences from the remote configuration: values below 1 are refused with a warning ---
  // Rescue cadence: a rescue level follows every ordinary level index that is a multiple of it.
  int LevelRescueConfig() const { return levelRescueConfig; }
  void SetLevelRescueConfig(int value);
  int LevelBonusConfig() const { return levelBonusConfig; }
  void SetLevelBonusConfig(int value);

  // --- Properties ---
  engine::Ref<engine::SceneObject> TutMove() const { return tutMove; }
  engine::Ref<HackField> InputHackSpeed() const { return inputHackSpeed; }
  // The object whose text label shows the cat's speed.
  engine::Ref<engine::SceneObject> SpeedTxt() const { return speedTxt; }
  bool HasClaimCoin() const { return hasClaimCoin; }
  void SetHasClaimCoin(bool value) { hasClaimCoin = value; }

  // --- State, read by the screens and tests ---
  int CurLevel() const { return curLevel; }
  const std::string& CacheScene() const { return cacheScene; }
  bool IsFinish() const { return isFinish; }
  bool IsSpawnLevel() const { return isSpawnLevel; }
  bool HasClear() const { return hasClear; }
  int CountNext() const { return countNext; }
  const engine::AsyncOperation& SceneLevel() const { return sceneLevel; }

  // --- Listeners ---
  void FinishGame(const Vantrel::EventKey::EndGame& record);
  void PlayerElectrized();
  void ConditionLv(const Vantrel::EventKey::ConditionLv& record);
  void ShowIsland();
  void StopPlayMode();

  // The joystick object of the main scene; the cat reads its joystick component.
  engine::Ref<engine::SceneObject> floatingJoystick;
  // The level being played was loaded as a rescue level.
  bool isRescue = false;

 protected:
  // Checks the cadences placed in the scene (they divide, so they must be at least 1).
  void OnAwake() override;

 private:
  friend void RegisterFlowComponents();

  // The furthest level index; a negative stored value (a damaged save) is repaired to 0.
  int FurthestLevel();
  // Win progression of the furthest level, shared by FinishGame and SkipLevel.
  void ApplyWinProgression();
  int PetCount() const;
  engine::Routine ReviewRequest();

  bool isFinish = false;
  ::ConditionLevel conditionLevel = ::ConditionLevel::Single;
  int curLevel = 0;
  engine::Ref<engine::SceneObject> hack;
  engine::Ref<HackField> inputHack;
  engine::Ref<HackField> inputHackSpeed;
  engine::Ref<HackField> checkboxRescueHack;
  engine::Ref<engine::SceneObject> speedTxt;
  engine::Ref<engine::SceneObject> tutMove;
  engine::Ref<engine::SceneObject> canvasMove;
  int countLevels = 110;
  int countBonus = 8;
  int countRescue = LevelFlowRules::kFixedRescueLevels;
  // The cadences, set in the scene (checked when it wakes) or through the checked setters.
  int levelRescueConfig = 5;
  int levelBonusConfig = 9;
  engine::AsyncOperation sceneLevel;
  bool hasClaimCoin = false;
  bool isSpawnLevel = false;
  std::string cacheScene;
  int countNext = 0;
  bool hasClear = false;
};
