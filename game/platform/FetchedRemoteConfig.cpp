// FetchedRemoteConfig: the request, its delivery on the main thread and the value layers.
#include "game/platform/FetchedRemoteConfig.h"

#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "game/platform/DeviceTime.h"

namespace {

// Serves configuration values from two text layers, active values over defaults, and fills the
// upper one in two steps. Fetch asks the fetcher and Deliver stores the answer in fetched_, where
// GetValue does not see it; Activate then copies it to active_. Defaults are turned into text here
// so that both layers have the same form. Callbacks that can outlive the object hold a weak
// pointer to alive_ and do nothing once it has expired.
std::string DefaultText(const ConfigDefault& value) {
  struct Visitor {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      std::ostringstream s;
      // A stream's default format keeps six significant digits: 0.25 gives "0.25", 1234567.0 gives
      // "1.23457e+06".
      s << d;
      return s.str();
    }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace

// State of one Fetch, shared by the fetcher's callback and the delayed calls, so it lives until
// the last of them is gone.
struct FetchedRemoteConfig::Pending {
  std::optional<RemoteConfigResponse> response;
  std::function<void(TaskStatus)> done;
  bool delivered = false;
};

FetchedRemoteConfig::FetchedRemoteConfig(std::string source, Fetcher fetcher, double latencySeconds)
    : source_(std::move(source)),
      fetcher_(std::move(fetcher)),
      latencySeconds_(latencySeconds < 0 ? 0 : latencySeconds) {}

FetchedRemoteConfig::~FetchedRemoteConfig() = default;

void FetchedRemoteConfig::CheckDependencies(std::function<void(DependencyStatus)> done) {
  if (done) done(DependencyStatus::Available);
}

void FetchedRemoteConfig::SetDefaults(const std::map<std::string, ConfigDefault>& defaults,
                                      std::function<void()> done) {
  for (const auto& [key, value] : defaults) defaults_[key] = DefaultText(value);
  if (done) done();
}

// The first argument is unused: each call asks the fetcher anew. With a runtime, the answer is
// held until latencySeconds_ has passed, even if it comes at once.
void FetchedRemoteConfig::Fetch(double, std::function<void(TaskStatus)> done) {
  auto pending = std::make_shared<Pending>();
  pending->done = std::move(done);
  info_.lastFetchStatus = LastFetchStatus::Pending;
  const bool timed = engine::Runtime::TryCurrent() != nullptr;
  std::weak_ptr<int> alive = alive_;
  if (fetcher_) {
    fetcher_([this, alive, pending, timed](RemoteConfigResponse response) {
      // The first answer counts; a repeated one is ignored.
      if (alive.expired() || pending->response) return;
      pending->response = std::move(response);
      // Without a runtime there are no frames to wait for: the answer is delivered as it comes.
      if (!timed) Deliver(*pending);
    });
  } else {
    pending->response = RemoteConfigResponse::Missing();
  }
  if (!timed) {
    // Needed for the case without a fetcher. If the fetcher answered inside the call above,
    // Deliver has already run and returns at once.
    if (pending->response) Deliver(*pending);
    return;
  }
  engine::Tweens::DelayedCall(
      static_cast<float>(latencySeconds_),
      [this, alive, pending] {
        if (!alive.expired()) DeliverWhenAnswered(pending);
      },
      true);
}

// An answer that has not come by its delivery time is looked for again each frame; nothing waits.
void FetchedRemoteConfig::DeliverWhenAnswered(const std::shared_ptr<Pending>& pending) {
  if (pending->response) {
    Deliver(*pending);
    return;
  }
  std::weak_ptr<int> alive = alive_;
  // The check is put off by a zero delay instead of looping here, so frames go on while the answer
  // is outstanding.
  engine::Tweens::DelayedCall(
      0.0f,
      [this, alive, pending] {
        if (!alive.expired()) DeliverWhenAnswered(pending);
      },
      true);
}

// Needs pending.response to be set. The results are stored before `done` runs, so `done` may call
// Activate directly.
void FetchedRemoteConfig::Deliver(Pending& pending) {
  if (pending.delivered) return;
  pending.delivered = true;
  RemoteConfigResponse& response = *pending.response;
  using Kind = RemoteConfigResponse::Kind;
  TaskStatus status = TaskStatus::Completed;
  std::string error;
  if (response.kind == Kind::Content && !response.content.error.empty())
    error = " is damaged: " + response.content.error;
  else if (response.kind == Kind::Failed)
    error = " could not be fetched: " +
            (response.error.empty() ? std::string("the request failed") : response.error);
  // A missing file is a success with no values: the next Activate empties active_, and GetValue
  // falls back to the defaults.
  if (response.kind == Kind::Missing) {
    if (!source_.empty())
      engine::Log::Info("Remote configuration: no file at " + source_ + "; no remote values");
    fetched_.clear();
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.fetchTime = DeviceTime::UnixNow();
  } else if (!error.empty()) {
    engine::Log::Error("Remote configuration file " + source_ + error + "; no remote values");
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Error;
    status = TaskStatus::Faulted;
  } else {
    fetched_ = std::move(response.content.values);
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.fetchTime = DeviceTime::UnixNow();
  }
  // After a failure there is nothing to activate, so the values already active stay in use.
  hasFetched_ = status == TaskStatus::Completed;
  if (pending.done) pending.done(status);
}

void FetchedRemoteConfig::Activate(std::function<void(bool)> done) {
  bool changed = false;
  if (hasFetched_) {
    // Compared before the copy, since afterwards the two maps are equal. Fetching identical values
    // therefore reports false, as does a second Activate without a new fetch.
    changed = active_ != fetched_;
    active_ = fetched_;
    hasFetched_ = false;
  }
  if (done) done(changed);
}

// A key in neither layer gives a default-constructed ConfigValue, not an error.
ConfigValue FetchedRemoteConfig::GetValue(std::string_view key) const {
  const std::string k(key);
  if (auto it = active_.find(k); it != active_.end()) return ConfigValue(it->second);
  if (auto it = defaults_.find(k); it != defaults_.end()) return ConfigValue(it->second);
  return ConfigValue();
}
