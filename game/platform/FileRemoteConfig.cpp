// FileRemoteConfig: the read of the file at fetch time, its delivery after the latency and the value layers.
#include "game/platform/FileRemoteConfig.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "game/platform/DeviceTime.h"
#include "game/platform/RemoteConfigFile.h"

namespace {

std::string DefaultText(const ConfigDefault& value) {
  struct Visitor {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      std::ostringstream s;
      s << d;
      return s.str();
    }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace

struct FileRemoteConfig::PendingFetch {
  RemoteConfigFileRead read;
  std::function<void(TaskStatus)> done;
};

FileRemoteConfig::FileRemoteConfig(std::string path, double latencySeconds)
    : path_(std::move(path)), latencySeconds_(latencySeconds < 0 ? 0 : latencySeconds) {}

FileRemoteConfig::~FileRemoteConfig() = default;

void FileRemoteConfig::CheckDependencies(std::function<void(DependencyStatus)> done) {
  if (done) done(DependencyStatus::Available);
}

void FileRemoteConfig::SetDefaults(const std::map<std::string, ConfigDefault>& defaults, std::function<void()> done) {
  for (const auto& [key, value] : defaults) defaults_[key] = DefaultText(value);
  if (done) done();
}

void FileRemoteConfig::Fetch(double, std::function<void(TaskStatus)> done) {
  auto pending = std::make_shared<PendingFetch>();
  pending->done = std::move(done);
  // A regular file of at most 1 MiB reads in well under a frame; anything else is refused unread.
  pending->read = ReadRemoteConfigFile(path_);
  info_.lastFetchStatus = LastFetchStatus::Pending;
  if (!engine::Runtime::TryCurrent()) {
    Deliver(pending);
    return;
  }
  std::weak_ptr<int> alive = alive_;
  engine::Tweens::DelayedCall(static_cast<float>(latencySeconds_), [this, alive, pending] {
    if (!alive.expired()) Deliver(pending);
  });
}

void FileRemoteConfig::Deliver(const std::shared_ptr<PendingFetch>& pending) {
  RemoteConfigFileRead& result = pending->read;
  TaskStatus status = TaskStatus::Completed;
  if (result.missing) {
    if (!path_.empty()) engine::Log::Info("Remote configuration: no file at " + path_ + "; no remote values");
    fetched_.clear();
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.fetchTime = DeviceTime::UnixNow();
  } else if (!result.content.error.empty()) {
    engine::Log::Error("Remote configuration file " + path_ + " is damaged: " + result.content.error +
                       "; no remote values");
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Error;
    status = TaskStatus::Faulted;
  } else {
    fetched_ = std::move(result.content.values);
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.fetchTime = DeviceTime::UnixNow();
  }
  hasFetched_ = status == TaskStatus::Completed;
  if (pending->done) pending->done(status);
}

void FileRemoteConfig::Activate(std::function<void(bool)> done) {
  bool changed = false;
  if (hasFetched_) {
    changed = active_ != fetched_;
    active_ = fetched_;
    hasFetched_ = false;
  }
  if (done) done(changed);
}

ConfigValue FileRemoteConfig::GetValue(std::string_view key) const {
  const std::string k(key);
  if (auto it = active_.find(k); it != active_.end()) return ConfigValue(it->second);
  if (auto it = defaults_.find(k); it != defaults_.end()) return ConfigValue(it->second);
  return ConfigValue();
}
