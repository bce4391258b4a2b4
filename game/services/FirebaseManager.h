// FirebaseManager: analytics reports of the game (level starts, wins, losses, unlocks), gated by readiness
// and network.
//
// This is where the full remote configuration and analytics manager lands (dependency check, fetch,
// the copy pass into AdManager and GameManager, the bounded log). What is here is the reporting side
// the level flow and the player records call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

class FirebaseManager : public engine::Component {
 public:
  // Rewarded-video choices; the event and its parameter are named after the value.
  enum class RewardEvent : int32_t {
    Watch_Win = 0,
    Watch_SkipLevel = 1,
    Watch_Win_Pet = 2,
    Watch_Shop_Pet = 3
  };

  // The live manager, or nullptr when none exists (reports are dropped then).
  static FirebaseManager* Instance() { return instance; }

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

 private:
  // Reports one event whose single parameter is named like the event, value 1.
  void Report(const std::string& name, bool logName);

  static inline FirebaseManager* instance = nullptr;
  bool initialized = false;
};
