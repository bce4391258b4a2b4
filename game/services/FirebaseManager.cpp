// FirebaseManager: single-instance rule and the gated level and unlock reports.
#include "game/services/FirebaseManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/Reachability.h"

void FirebaseManager::Awake() {
  if (!instance) instance = this;
  GetRuntime().KeepAlive(Owner());
}

void FirebaseManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

std::string FirebaseManager::LevelEventName(std::string_view prefix, std::string_view scene) {
  std::string name(prefix);
  for (char c : scene) name.push_back(c == ' ' ? '_' : c);
  return name;
}

void FirebaseManager::Report(const std::string& name, bool logName) {
  if (!initialized || Reachability::Current() == NetworkReachability::NotReachable) return;
  if (logName) engine::Log::Info(" EventName" + name);
  if (AnalyticsSink* sink = AnalyticsSink::Installed()) sink->LogEvent(name, name, 1);
}

void FirebaseManager::PlayLevelX(std::string_view level) { Report(LevelEventName("Play_", level), true); }
void FirebaseManager::WinLevelX(std::string_view level) { Report(LevelEventName("Win_", level), true); }
void FirebaseManager::LoseLevelX(std::string_view level) { Report(LevelEventName("Lose_", level), true); }
void FirebaseManager::UnlockPet(int idPet) { Report("Unlock_Pet_" + std::to_string(idPet), false); }
void FirebaseManager::UnlockIsland(int idIsland) {
  Report("Unlock_Island_" + std::to_string(idIsland), false);
}

void FirebaseManager::WatchRewardEvent(RewardEvent rewardEvent) {
  switch (rewardEvent) {
    case RewardEvent::Watch_Win:
      Report("Watch_Win", false);
      return;
    case RewardEvent::Watch_SkipLevel:
      Report("Watch_SkipLevel", false);
      return;
    case RewardEvent::Watch_Win_Pet:
      Report("Watch_Win_Pet", false);
      return;
    case RewardEvent::Watch_Shop_Pet:
      Report("Watch_Shop_Pet", false);
      return;
  }
}
