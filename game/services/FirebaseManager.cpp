// FirebaseManager: the start-up over the remote configuration service, the fetch and its copy pass,
// the bounded log and the gated analytics reports.
#include "game/services/FirebaseManager.h"

#include <ctime>
#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/flow/GameManager.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/Reachability.h"
#include "game/services/AdManager.h"
#include "game/services/BoundCallback.h"

namespace {

// Zero gives "1970-01-01 00:00:00 UTC". A time whose year does not fit the calendar structure
// makes gmtime_r return null, and the plain number of seconds is returned instead.
std::string FormatUnixTime(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  if (!gmtime_r(&t, &utc)) return std::to_string(seconds);
  // Room enough even for a ten-digit year, which makes 29 characters and the terminating zero.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

// --- Single instance and start-up ---

void FirebaseManager::Awake() {
  if (!instance) instance = this;
  GetRuntime().KeepAlive(Owner());
  RemoteConfig* config = RemoteConfig::Installed();
  // Ending here leaves `initialized` false, so Report drops its events unless SetInitialized is
  // called from elsewhere.
  if (!config) {
    engine::Log::Info("FirebaseManager: no remote configuration service; the built-in values apply");
    return;
  }
  config->CheckDependencies(BoundCallback<DependencyStatus>(
      *this, [](FirebaseManager& m, DependencyStatus s) { m.OnDependencyStatus(s); }));
}

void FirebaseManager::OnDestroy() {
  // A manager that did not get the slot must leave the other's entry in place.
  if (instance == this) instance = nullptr;
}

void FirebaseManager::OnDependencyStatus(DependencyStatus status) {
  RemoteConfig* config = RemoteConfig::Installed();
  if (!config) return;
  // A status other than Available ends start-up: no fetch is made and `initialized` is not set.
  if (status != DependencyStatus::Available) {
    engine::Log::Error("FirebaseManager: could not resolve the remote configuration dependencies: " +
                       std::string(DependencyStatusName(status)));
    return;
  }
  // Reports open up when this callback runs, not when the fetch is done. The fetch below does not
  // wait for it, so neither step may count on the other having finished.
  config->SetDefaults({}, BoundCallback<>(*this, [](FirebaseManager& m) {
                        m.DebugLog("RemoteConfig configured and ready!");
                        m.initialized = true;
                      }));
  FetchDataAsync();
}

// --- Fetch ---

void FirebaseManager::FetchDataAsync() {
  DebugLog("Fetching data...");
  RemoteConfig* config = RemoteConfig::Installed();
  if (!config) return;
  // The outcome arrives later through the handle; if the manager is gone by then, FetchComplete is
  // not called.
  config->Fetch(
      0.0, BoundCallback<TaskStatus>(*this, [](FirebaseManager& m, TaskStatus s) { m.FetchComplete(s); }));
}

void FirebaseManager::FetchComplete(TaskStatus status) {
  switch (status) {
    case TaskStatus::Canceled:
      DebugLog("Fetch canceled.");
      break;
    case TaskStatus::Faulted:
      DebugLog("Fetch encountered an error.");
      break;
    case TaskStatus::Completed:
      DebugLog("Fetch completed successfully!");
      ActiveConfig();
      break;
  }
  RemoteConfig* config = RemoteConfig::Installed();
  if (!config) return;
  const ConfigInfo info = config->Info();
  // The task's status and the service's own record are judged separately. A canceled or faulted
  // task still gets here, so the log can add the reason, such as the time until which fetches are
  // throttled.
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Success:
      config->Activate(BoundCallback<bool>(*this, [](FirebaseManager& m, bool) {
        const RemoteConfig* c = RemoteConfig::Installed();
        // The service is looked up again because this runs later; without one the time falls back
        // to 0 and is printed as the start of 1970.
        const int64_t when = c ? c->Info().fetchTime : 0;
        m.DebugLog("Remote data loaded and ready (last fetch time " + FormatUnixTime(when) + ").");
      }));
      break;
    case LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
        DebugLog("Fetch throttled until " + FormatUnixTime(info.throttledEndTime));
      else if (info.lastFetchFailureReason == FetchFailureReason::Error)
        DebugLog("Fetch failed for unknown reason");
      break;
    case LastFetchStatus::Pending:
      DebugLog("Latest Fetch call still pending.");
      break;
  }
}

// --- Copy pass ---

void FirebaseManager::ActiveConfig() {
  RemoteConfig* config = RemoteConfig::Installed();
  if (!config) return;
  // Just the two cadence keys are given defaults here, 7 and 10. The other keys can come back
  // without a value, which ends the pass at that key.
  config->SetDefaults(
      {{"Rescue_next_level", ConfigDefault{int64_t{7}}}, {"Bonus_next_level", ConfigDefault{int64_t{10}}}},
      [] {});
  // The pass reads whatever is active now; it does not wait for this activation.
  config->Activate([](bool) {});

  // May be null. The values are still read and checked then, so the pass can go on to the cadences
  // for GameManager.
  AdManager* ads = AdManager::Instance();
  // Each read either yields its value or ends the pass with one line naming the key.
  auto stop = [&](std::string_view key) {
    // An empty text counts as a value that was not set and is logged as information; a text of the
    // wrong type, such as "abc" for a number, is logged as a warning and quoted.
    const std::string text = config->GetValue(key).StringValue();
    const std::string what = text.empty() ? "has no value" : "cannot be read (\"" + text + "\")";
    engine::Log::Write(text.empty() ? engine::LogLevel::Info : engine::LogLevel::Warning,
                       "FirebaseManager: remote value \"" + std::string(key) + "\" " + what +
                           "; it and the values after it are not applied");
  };
  auto readBool = [&](std::string_view key) -> std::optional<bool> {
    std::optional<bool> v = config->GetValue(key).BooleanValue();
    if (!v) stop(key);
    return v;
  };
  auto readInt = [&](std::string_view key) -> std::optional<int32_t> {
    // Whole numbers are parsed from the text form, so a value that is not a decimal 32-bit integer
    // ends the pass.
    std::optional<int32_t> v = ParseDecimalInt32(config->GetValue(key).StringValue());
    if (!v) stop(key);
    return v;
  };
  // Returns whether the value could be read, not whether it was stored: without an AdManager it
  // still returns true and the pass goes on.
  auto copyBool = [&](std::string_view key, bool AdManager::*field) {
    std::optional<bool> v = readBool(key);
    if (v && ads) ads->*field = *v;
    return v.has_value();
  };

  // The order of the keys matters, since a failure cuts off what follows. If banner_id cannot be
  // read, the three switches before it are already applied, while the level switches and both
  // cadences keep their earlier values.
  if (!copyBool("reward_free_item", &AdManager::reward_free_item)) return;
  if (!copyBool("reward_free_coin", &AdManager::reward_free_coin)) return;
  if (!copyBool("inter_restart", &AdManager::inter_restart)) return;
  if (!copyBool("banner_id", &AdManager::banner_id)) return;
  if (!copyBool("inter_next_evenlevel", &AdManager::Inter_next_evenlevel)) return;

  const std::optional<int32_t> nextLevel = readInt("inter_next_level");
  if (!nextLevel) return;
  if (ads) ads->Inter_nexxt_countNextFb = *nextLevel;

  const std::optional<bool> oddLevel = readBool("inter_next_oddlevel");
  if (!oddLevel) return;
  DebugLog(std::string("oddlevel ") + TrueFalse(*oddLevel));
  if (!copyBool("inter_next_oddlevel", &AdManager::Inter_next_oddlevel)) return;
  if (!copyBool("inter_next_oddlevel", &AdManager::Inter_next_oddlevel)) return;

  // Logged as text before it is read as a number, so the log shows the value even when the next
  // step refuses it.
  DebugLog("countplay " + config->GetValue("Inter_next_countplay").StringValue());
  const std::optional<int64_t> countPlay = config->GetValue("Inter_next_countplay").LongValue();
  if (!countPlay) return stop("Inter_next_countplay");
  // A float holds whole numbers exactly up to 16777216; larger ones may be rounded.
  if (ads) ads->Inter_next_countplayFb = static_cast<float>(*countPlay);

  // The level flow refuses cadences below 1 (they divide level indexes) and keeps its own.
  const std::optional<int32_t> bonus = readInt("Bonus_next_level");
  if (!bonus) return;
  // Applied before the rescue value is read, so an unreadable rescue cadence does not undo the
  // bonus one.
  GameManager::Instance()->SetLevelBonusConfig(*bonus);
  const std::optional<int32_t> rescue = readInt("Rescue_next_level");
  if (!rescue) return;
  GameManager::Instance()->SetLevelRescueConfig(*rescue);

  // The cadences in force: a refused value leaves the level flow's own, and the log says which.
  DebugLog("Bonus level: " + std::to_string(GameManager::Instance()->LevelBonusConfig()));
  DebugLog("Rescue level: " + std::to_string(GameManager::Instance()->LevelRescueConfig()));
}

// --- Log ---

void FirebaseManager::DebugLog(std::string_view s) {
  engine::Log::Info(s);
  logText.append(s);
  // The closing line break is what the trimming below searches for, so the text must end with one
  // after each message.
  logText.push_back('\n');
  // With 16380 characters held, a 9-character message makes 16390, and the oldest line goes; if
  // that line took 20 with its break, 16370 remain and the loop stops. A single message of 16382
  // characters or more exceeds the limit with its break and is dropped as well, leaving the log
  // empty.
  while (logText.size() > kMaxLogSize) {
    const size_t end = logText.find('\n');
    if (end == std::string::npos) {
      logText.clear();
      break;
    }
    logText.erase(0, end + 1);
  }
}

// --- Analytics ---

std::string FirebaseManager::LevelEventName(std::string_view prefix, std::string_view scene) {
  std::string name(prefix);
  // Just the space character is replaced; other characters pass through unchanged.
  for (char c : scene) name.push_back(c == ' ' ? '_' : c);
  return name;
}

void FirebaseManager::Report(const std::string& name, bool logName) {
  // Events that fail either test are dropped, not queued for later.
  if (!initialized || Reachability::Current() == NetworkReachability::NotReachable) return;
  // Written before the sink is looked up, so the name appears in the log even when no sink is
  // installed.
  if (logName) DebugLog(" EventName" + name);
  if (AnalyticsSink* sink = AnalyticsSink::Installed()) sink->LogEvent(name, name, 1);
}

void FirebaseManager::PlayLevelX(std::string_view level) { Report(LevelEventName("Play_", level), true); }
void FirebaseManager::WinLevelX(std::string_view level) { Report(LevelEventName("Win_", level), true); }
void FirebaseManager::LoseLevelX(std::string_view level) { Report(LevelEventName("Lose_", level), true); }
// The number is appended as it is: pet 3 is reported as "Unlock_Pet_3".
void FirebaseManager::UnlockPet(int idPet) { Report("Unlock_Pet_" + std::to_string(idPet), false); }
void FirebaseManager::UnlockIsland(int idIsland) {
  Report("Unlock_Island_" + std::to_string(idIsland), false);
}

void FirebaseManager::WatchRewardEvent(RewardEvent rewardEvent) {
  // The event names are spelled out as strings, so renaming an enumerator does not change what is
  // reported. A value outside the four cases reports nothing.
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
