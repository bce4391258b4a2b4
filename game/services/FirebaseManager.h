// FirebaseManager: remote configuration (dependency check, one fetch, the copy pass into AdManager and
// GameManager) and the analytics reports of the game, with a bounded log of its own messages.
//
// Sections of the source: single instance and start-up · fetch · copy pass · log · analytics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/platform/RemoteConfig.h"

class FirebaseManager : public engine::Component {
 public:
  // Rewarded-video choices; the event and its parameter are named after the value.
  enum class RewardEvent : int32_t {
    Watch_Win = 0,
    Watch_SkipLevel = 1,
    Watch_Win_Pet = 2,
    Watch_Shop_Pet = 3
  };

  // The largest length of the in-memory log, in characters.
  static constexpr size_t kMaxLogSize = 16382;

  // The live manager, or nullptr when none exists (reports are dropped then).
  static FirebaseManager* Instance() { return instance; }

  // Claims the instance slot when it is empty, survives scene changes and starts the dependency
  // check of the installed remote configuration service.
  void Awake() override;
  void OnDestroy() override;

  // Set when the remote configuration service is ready; reports carry nothing before that.
  bool Initialized() const { return initialized; }
  void SetInitialized(bool value) { initialized = value; }

  // "Play_", "Win_", "Lose_" + the scene name with every blank turned into "_".
  void PlayLevelX(std::string_view level);
  void WinLevelX(std::string_view level);
  void LoseLevelX(std::string_view level);
  void UnlockPet(int idPet);
  void UnlockIsland(int idIsland);
  void WatchRewardEvent(RewardEvent rewardEvent);

  // The event name of a level report ("Win_", "LevelRescue 2" -> "Win_LevelRescue_2").
  static std::string LevelEventName(std::string_view prefix, std::string_view scene);

  // Asks for a fresh fetch of the remote values; FetchComplete follows on the main thread.
  void FetchDataAsync();
  void FetchComplete(TaskStatus status);
  // Copies the active remote values, key by key, into AdManager and GameManager; the first value
  // that cannot be read as its type ends the pass (values already copied stay).
  void ActiveConfig();

  // Writes `s` to the engine's log and to the in-memory log, which drops whole oldest lines to
  // stay within kMaxLogSize.
  void DebugLog(std::string_view s);
  const std::string& LogText() const { return logText; }

 private:
  void OnDependencyStatus(DependencyStatus status);
  // Reports one event whose single parameter is named like the event, value 1.
  void Report(const std::string& name, bool logName);

  static inline FirebaseManager* instance = nullptr;
  bool initialized = false;
  std::string logText;
};
