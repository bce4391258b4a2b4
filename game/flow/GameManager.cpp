// GameManager: the level flow over the player record, the level scenes and the event catalogue.
#include "game/flow/GameManager.h"

#include <cctype>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Saturating.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/data/PetData.h"
#include "game/data/PlayerData.h"
#include "game/data/ResourcesData.h"
#include "game/flow/FlowScreens.h"
#include "game/flow/HackField.h"
#include "game/flow/LevelFlowRules.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/LossCause.h"
#include "game/platform/DeviceTime.h"
#include "game/platform/Vibration.h"
#include "game/services/AdManager.h"
#include "game/services/FirebaseManager.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

using engine::SaturatingDecrement;
using engine::SaturatingIncrement;

namespace {

// A reference that resolves to nothing is skipped, so a scene without the canvas or the move hint
// still plays.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

void ShowBanner() {
  if (AdManager* ads = AdManager::Instance()) ads->showBannerAd();
}

FirebaseManager* Analytics() { return FirebaseManager::Instance(); }

// Returns a view into the caller's text, so that text must outlive the result. The casts matter
// because isspace is undefined for negative char values.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// A whole number typed by a developer: optional sign, digits, surrounding blanks allowed.
std::optional<int> ParseWholeNumber(std::string_view text) {
  text = Trimmed(text);
  // from_chars accepts a leading minus but not a plus, so the plus is dropped by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // All three tests are needed: "" has no digits, a number too large for int sets ec, and "12a"
  // parses as 12 but stops before the end of the text.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseDecimal(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0;
  if (!engine::ParseNumber(text, value)) return std::nullopt;
  return value;
}

}  // namespace

// --- Start and listeners ---

void GameManager::Start() {
  // Listeners go in before PlayGame() at the end, so events raised while the first level starts
  // already find them. Both electrized events share one handler.
  auto& events = EventDispatcher::Instance();
  events.RegisterListener<EventKey::EndGame>(this, &GameManager::FinishGame);
  events.RegisterListener<EventKey::PlayerElectrized>(this, &GameManager::PlayerElectrized);
  events.RegisterListener<EventKey::PetRescueElectrized>(this, &GameManager::PlayerElectrized);
  events.RegisterListener<EventKey::ConditionLv>(this, &GameManager::ConditionLv);
  events.RegisterListener<EventKey::VisitArea>(this, &GameManager::ShowIsland);
  events.RegisterListener<EventKey::StopPlayMode>(this, &GameManager::StopPlayMode);
  Vibration::Init();
  PlayGame();
}

// Mirrors Start pair by pair. A registration added there needs its removal here, or the dispatcher
// keeps a pointer to a destroyed object.
void GameManager::OnDestroy() {
  auto& events = EventDispatcher::Instance();
  events.RemoveListener<EventKey::EndGame>(this, &GameManager::FinishGame);
  events.RemoveListener<EventKey::PlayerElectrized>(this, &GameManager::PlayerElectrized);
  events.RemoveListener<EventKey::PetRescueElectrized>(this, &GameManager::PlayerElectrized);
  events.RemoveListener<EventKey::ConditionLv>(this, &GameManager::ConditionLv);
  events.RemoveListener<EventKey::VisitArea>(this, &GameManager::ShowIsland);
  events.RemoveListener<EventKey::StopPlayMode>(this, &GameManager::StopPlayMode);
}

void GameManager::OnAwake() {
  // The level flow lives for the whole game: the layer matrix is set here, once.
  ApplyGameplayLayerMatrix(engine::PhysicsWorld::Of(GetRuntime()));
  // Values placed in the scene reach the fields without passing the setters, so they are checked
  // here. There is no earlier good value to keep, hence the fixed fallback.
  if (levelRescueConfig < 1) {
    engine::Log::Warning("GameManager: rescue cadence " + std::to_string(levelRescueConfig) +
                         " is not valid; using 5");
    levelRescueConfig = 5;
  }
  if (levelBonusConfig < 1) {
    engine::Log::Warning("GameManager: bonus cadence " + std::to_string(levelBonusConfig) +
                         " is not valid; using 9");
    levelBonusConfig = 9;
  }
}

// A refused value leaves the running cadence alone. An accepted one counts from the next scene
// choice or win progression, since both read the field when they run.
void GameManager::SetLevelRescueConfig(int value) {
  if (value < 1) {
    engine::Log::Warning("GameManager: rescue cadence " + std::to_string(value) +
                         " refused (must be at least 1); keeping " + std::to_string(levelRescueConfig));
    return;
  }
  levelRescueConfig = value;
}

void GameManager::SetLevelBonusConfig(int value) {
  if (value < 1) {
    engine::Log::Warning("GameManager: bonus cadence " + std::to_string(value) +
                         " refused (must be at least 1); keeping " + std::to_string(levelBonusConfig));
    return;
  }
  levelBonusConfig = value;
}

// The repair is written back, not just returned: FinishGame and SkipLevel compare curLevel with
// the stored index, and with -3 still stored a win on level 0 would never match and never
// progress.
int GameManager::FurthestLevel() {
  const int unlock = PlayerData::LevelUnlock();
  if (unlock >= 0) return unlock;
  engine::Log::Warning("GameManager: stored level index " + std::to_string(unlock) +
                       " is not valid; starting from 0");
  PlayerData::SetLevelUnlock(0);
  return 0;
}

// A missing holder or asset counts as 0 pets, so a level can still be chosen.
int GameManager::PetCount() const {
  ResourcesData* resources = ResourcesData::Instance();
  if (!resources) {
    engine::Log::Error("GameManager: no ResourcesData in the scene; counting no pets");
    return 0;
  }
  const PetData* pets = resources->PetDatas();
  return pets ? pets->PetCount() : 0;
}

// --- Loading and clearing ---

void GameManager::PlayGame() { LoadLevel(FurthestLevel()); }

// The visit to the island went through Clear(), which reset isSpawnLevel; otherwise LoadLevel
// would ignore this call.
void GameManager::OnGamePlay() { PlayGame(); }

// Does nothing while a level is loaded. Only Clear() lowers isSpawnLevel, and the end of a level
// does not, so whoever wants another level must call Clear() first.
void GameManager::LoadLevel(int level) {
  if (isSpawnLevel) return;
  if (level < 0) {
    engine::Log::Warning("GameManager: level index " + std::to_string(level) +
                         " is not valid; playing index 0");
    level = 0;
  }
  // hasClear and isSpawnLevel swap here and swap back in Clear(), which allows one unload for each
  // load.
  hasClear = false;
  isSpawnLevel = true;
  LossCauses::Clear();
  SetActive(canvasMove, true);
  SetActive(tutMove, true);
  curLevel = level;

  // For now this is the stored wish for a rescue level. The scene choice below has the last word
  // and overwrites it, so Replay() later sees what was really loaded.
  isRescue = PlayerData::IsLevelRescue();

  LevelFlowRules::SceneQuery query;
  query.level = level;
  query.bonusFlag = PlayerData::IsLevelBonus();
  query.rescueFlag = isRescue;
  query.rescueConfig = levelRescueConfig;
  query.counts = {countLevels, countBonus, countRescue};
  // Only a rescue past the fixed ones walks the pets, and only then is the asset needed.
  if (isRescue && LevelFlowRules::PastFixedRescues(level, levelRescueConfig)) {
    query.petCount = PetCount();
    query.petOwned = [](int id) { return PlayerData::HasSkin(id); };
  }
  const LevelFlowRules::SceneChoice choice = LevelFlowRules::ChooseScene(query, GetRuntime().Rng());
  engine::Log::Info(choice.firstChoice);
  isRescue = choice.isRescue;

  sceneLevel = GetRuntime().LoadSceneAsync(choice.sceneName, engine::LoadSceneMode::Additive);
  // The name is kept because Clear() unloads by it and the analytics calls report it, also after
  // the level has ended.
  cacheScene = choice.sceneName;
  ShowBanner();
  // Sent as soon as the load is requested, not when it completes, so it announces the level's
  // index and kind, not that its scene is ready.
  EventDispatcher::Instance().Dispatch(EventKey::StartNewLevel(curLevel, choice.isBonus, isRescue));
  engine::Ref<SoundManager> sound = SoundManager::Instance();
  sound->PlayCatCorious();
  sound->PlayThemeSound();
  hasClaimCoin = false;
  if (FirebaseManager* analytics = Analytics()) analytics->PlayLevelX(cacheScene);
}

// Repeated calls are harmless: after the first, hasClear stops the rest until LoadLevel lowers it.
// Before any load cacheScene is empty and there is nothing to unload.
void GameManager::Clear() {
  if (hasClear) return;
  // Endings are accepted again from here. Between a level's end and this point isFinish blocks a
  // second result.
  isFinish = false;
  hasClear = true;
  isSpawnLevel = false;
  if (!cacheScene.empty()) GetRuntime().UnloadSceneAsync(cacheScene);
  SetActive(canvasMove, false);
  // The move hint sits beside the joystick's canvas, not in it: it goes with the level too, or it
  // would point at the shop, the islands and the puzzle.
  SetActive(tutMove, false);
}

// --- Endings and progression ---

void GameManager::ConditionLv(const EventKey::ConditionLv& record) { conditionLevel = record.condition; }

void GameManager::ApplyWinProgression() {
  PlayerData::Batch batch;  // level, stars and flags reach the disk together or not at all
  // All four values are read before any is written, so the rules work on one consistent state and
  // the comparisons below see the old values.
  const LevelFlowRules::Progress before{PlayerData::LevelUnlock(), PlayerData::Star(),
                                        PlayerData::IsLevelBonus(), PlayerData::IsLevelRescue()};
  const LevelFlowRules::Progress after =
      LevelFlowRules::ApplyWin(before, conditionLevel, levelRescueConfig, levelBonusConfig);
  // Only what changes is written, so the store holds exactly what the progression set.
  if (after.levelUnlock != before.levelUnlock) PlayerData::SetLevelUnlock(after.levelUnlock);
  if (after.star != before.star) PlayerData::SetStar(after.star);
  if (after.isLevelRescue != before.isLevelRescue) PlayerData::SetIsLevelRescue(after.isLevelRescue);
  if (after.isLevelBonus != before.isLevelBonus) PlayerData::SetIsLevelBonus(after.isLevelBonus);
}

void GameManager::FinishGame(const EventKey::EndGame& record) {
  if (isFinish) return;
  // Raised before anything is dispatched, so an ending reported in response to the result is
  // ignored.
  isFinish = true;
  // The progression and what the result screen gives for the win (its chest key) are one batch.
  PlayerData::Batch win;
  SoundManager::Instance()->StopThemeSound();
  // Only a win on the furthest level progresses: with index 7 stored, winning 7 counts, while
  // winning 3 shows the result but leaves the record alone.
  if (record.isWin && curLevel == PlayerData::LevelUnlock()) ApplyWinProgression();
  if (FirebaseManager* analytics = Analytics()) {
    if (record.isWin)
      analytics->WinLevelX(cacheScene);
    else
      analytics->LoseLevelX(cacheScene);
  }
  // Must stay within the scope of the batch above; sent after it closes, the chest key would be
  // saved apart from the progression.
  EventDispatcher::Instance().Dispatch(EventKey::ShowResult(record.isWin, record.rescue));
  ShowBanner();
}

// Always a loss and never a rescue, with no progression. It shares isFinish with FinishGame, so
// whichever ending comes first decides the result.
void GameManager::PlayerElectrized() {
  if (isFinish) return;
  isFinish = true;
  EventDispatcher::Instance().Dispatch(EventKey::ShowResult(false, false));
  ShowBanner();
  if (FirebaseManager* analytics = Analytics()) analytics->LoseLevelX(cacheScene);
}

// --- Replay, next, skip and the rate check ---

void GameManager::Replay() {
  AdManager* ads = AdManager::Instance();
  engine::Log::Info("CurrentLevel: " + std::to_string(curLevel) +
                    "countreplay:" + std::to_string(ads ? ads->countClickReplay : 0));
  // Uses curLevel and isRescue of the level being left, so it must run before LoadLevel replaces
  // them.
  if (ads && LevelFlowRules::ReplayCountsForInterstitial(curLevel, ads->inter_restart, isRescue)) {
    ads->countClickReplay = SaturatingIncrement(ads->countClickReplay);
    // Only the count of exactly 1 shows an ad; counts of 2, 3 and up pass without one. Saturating
    // keeps a long run from wrapping round.
    if (ads->countClickReplay == 1) ads->showInterstitial();
  }
  Clear();
  LoadLevel(curLevel);
}

void GameManager::NextLevel() {
  // The counter is only compared and reset here, not raised. With a limit of 3 the ad shows when
  // the counter stands at exactly 3, and counting restarts from 0.
  if (AdManager* ads = AdManager::Instance();
      ads && ads->Inter_next_countplay == ads->Inter_next_countplayFb) {
    ads->showInterstitial();
    ads->Inter_next_countplay = 0;
  }
  Clear();
  LoadLevel(FurthestLevel());
}

void GameManager::SkipLevel() {
  // Progress is applied before FurthestLevel() is read below, so the load picks up the new index.
  // Skipping a level that is not the furthest changes no record.
  if (curLevel == PlayerData::LevelUnlock()) ApplyWinProgression();
  Clear();
  LoadLevel(FurthestLevel());
  CheckRate();
}

// True means a prompt was due at this count, even if no link was installed to show it. The count
// lives in memory, so it restarts with each run.
bool GameManager::CheckRate() {
  countNext = SaturatingIncrement(countNext);
  const LevelFlowRules::RatePrompt prompt = LevelFlowRules::RatePromptAt(
      countNext, DeviceTime::DayOfYear(), PlayerData::LastDailyReward(), PlayerData::HasRateUs());
  FlowScreens* screens = FlowScreens::Installed();
  switch (prompt) {
    case LevelFlowRules::RatePrompt::DailyLogin:
      if (screens)
        screens->ShowDailyLogin();
      else
        engine::Log::Warning("GameManager: no screen link installed to show DailyLoginPanel");
      return true;
    case LevelFlowRules::RatePrompt::RateUs:
      if (screens)
        screens->ShowRateUI();
      else
        engine::Log::Warning("GameManager: no screen link installed to show RateUI");
      return true;
    case LevelFlowRules::RatePrompt::None:
      break;
  }
  return false;
}

// --- Modes and islands ---

void GameManager::StopPlayMode() { PlayGame(); }

// Clearing first also frees the load guard, so that StopPlayMode can bring the furthest level back
// when the puzzle ends.
void GameManager::PlayMode() {
  Clear();
  if (FlowScreens* screens = FlowScreens::Installed())
    screens->PlayConnectMode();
  else
    engine::Log::Warning("GameManager: no screen link installed to start the connect puzzle");
}

void GameManager::ShowIsland() { Clear(); }

engine::Routine GameManager::ReviewRequest() { co_await engine::NextFrame(); }

void GameManager::StartReview() { StartRoutine(ReviewRequest()); }

// --- Developer panel ---

void GameManager::LoadHack() {
  // Stored before the number is checked, so an empty or invalid number still changes the rescue
  // flag. A missing checkbox counts as off.
  PlayerData::SetIsLevelRescue(checkboxRescueHack && checkboxRescueHack->isOn);
  const std::optional<int> n =
      ParseWholeNumber(inputHack ? std::string_view(inputHack->text) : std::string_view());
  if (!n) return;
  // Developers type levels from 1, while indexes start at 0: 12 loads index 11. The index is also
  // stored as the furthest, so a win there progresses.
  curLevel = SaturatingDecrement(*n);
  PlayerData::SetLevelUnlock(curLevel);
  Clear();
  LoadLevel(curLevel);
}

// Clears both flags but leaves the stored index alone: with 10 stored and 10 running, this plays
// 11, and winning it does not progress.
void GameManager::NextHack() {
  PlayerData::SetIsLevelRescue(false);
  PlayerData::SetIsLevelBonus(false);
  curLevel = SaturatingIncrement(curLevel);
  Clear();
  LoadLevel(curLevel);
}

// Keeps the rescue and bonus flags as they are. From index 0 this gives -1, which LoadLevel turns
// back into 0 with a warning.
void GameManager::PrevHack() {
  curLevel = SaturatingDecrement(curLevel);
  Clear();
  LoadLevel(curLevel);
}

void GameManager::LoadSpeedHack() {
  const std::optional<float> speed =
      ParseDecimal(inputHackSpeed ? std::string_view(inputHackSpeed->text) : std::string_view());
  // Text that is not a number, or a missing field, raises no event, so the speed stays as it was.
  if (!speed) return;
  EventDispatcher::Instance().Dispatch(EventKey::ChangeSpeed(*speed));
}
