// FileRemoteConfig: the worker-thread read of the file, the main-thread delivery and the value layers.
#include "game/platform/FileRemoteConfig.h"

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <system_error>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "game/platform/DeviceTime.h"
#include "game/platform/RemoteConfigFile.h"

namespace {

// Serves configuration values from a local file through the steps of a remote service. Fetch has a
// worker thread read and parse the file, and Deliver takes the result on the calling side into
// fetched_. Activate then copies fetched_ to active_, and only from that point does GetValue see
// the new values, with defaults_ behind them. A fetch alone therefore changes no value that the
// game reads.
struct ReadResult {
  bool missing = false;
  RemoteConfigFileContent content;
};

// Runs on the worker thread: reads and parses, and writes no log line (the log is the main
// thread's).
ReadResult ReadFile(const std::string& path) {
  ReadResult r;
  // With an error_code these filesystem calls report failures through it instead of throwing.
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) {
    r.missing = true;
    return r;
  }
  // Checked on its own because on some platforms a folder can be opened as a stream and fails only
  // when read.
  if (std::filesystem::is_directory(path, ec)) {
    r.content.error = "it is a folder, not a file";
    return r;
  }
  const auto size = std::filesystem::file_size(path, ec);
  // Tested before reading, so an oversized file is never loaded into memory. If the size cannot be
  // found, the read is still tried.
  if (!ec && size > kMaxRemoteConfigFileSize) {
    r.content.error = "the file is larger than " + std::to_string(kMaxRemoteConfigFileSize) + " bytes";
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.content.error = "it cannot be opened for reading";
    return r;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file does not set bad(), so its empty text goes on to the parser.
  if (in.bad()) {
    r.content.error = "it cannot be read";
    return r;
  }
  r.content = ParseRemoteConfigText(text.str());
  return r;
}

// Turns a typed default into text, the form in which GetValue looks values up in both layers.
std::string DefaultText(const ConfigDefault& value) {
  struct Visitor {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      // A stream writes 0.5 as "0.5", where std::to_string would give "0.500000".
      std::ostringstream s;
      s << d;
      return s.str();
    }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace

// Held by shared_ptr because a future can only be moved, while a lambda stored in a std::function
// must be copyable.
struct FileRemoteConfig::PendingFetch {
  std::future<ReadResult> read;
  std::function<void(TaskStatus)> done;
};

FileRemoteConfig::FileRemoteConfig(std::string path, double latencySeconds)
    : path_(std::move(path)), latencySeconds_(latencySeconds < 0 ? 0 : latencySeconds) {}

FileRemoteConfig::~FileRemoteConfig() = default;

void FileRemoteConfig::CheckDependencies(std::function<void(DependencyStatus)> done) {
  if (done) done(DependencyStatus::Available);
}

void FileRemoteConfig::SetDefaults(const std::map<std::string, ConfigDefault>& defaults, std::function<void()> done) {
  // Merges into the earlier defaults: a repeated key is replaced, other keys stay.
  for (const auto& [key, value] : defaults) defaults_[key] = DefaultText(value);
  if (done) done();
}

void FileRemoteConfig::Fetch(double, std::function<void(TaskStatus)> done) {
  auto pending = std::make_shared<PendingFetch>();
  pending->done = std::move(done);
  // The async policy forces a separate thread, and path_ is copied for it, so the worker never
  // touches this object.
  pending->read = std::async(std::launch::async, ReadFile, path_);
  info_.lastFetchStatus = LastFetchStatus::Pending;
  // Without a runtime no delayed call could deliver the result, so Deliver waits for the read and
  // `done` runs before Fetch returns.
  if (!engine::Runtime::TryCurrent()) {
    Deliver(pending);
    return;
  }
  // The delayed call can outlive this object; the weak pointer is checked before `this` is used.
  std::weak_ptr<int> alive = alive_;
  engine::Tweens::DelayedCall(static_cast<float>(latencySeconds_), [this, alive, pending] {
    if (!alive.expired()) DeliverWhenRead(pending, true);
  });
}

// A read that has not ended by its delivery time gets a short wait, so that runs deliver on the
// same frame; one that takes longer (a stalled disk) is looked at again each frame instead of
// holding the game up.
void FileRemoteConfig::DeliverWhenRead(std::shared_ptr<PendingFetch> pending, bool firstTry) {
  const auto wait = firstTry ? std::chrono::milliseconds(500) : std::chrono::milliseconds(0);
  if (pending->read.wait_for(wait) == std::future_status::ready) {
    Deliver(pending);
    return;
  }
  std::weak_ptr<int> alive = alive_;
  engine::Tweens::DelayedCall(0.0f, [this, alive, pending] {
    if (!alive.expired()) DeliverWhenRead(pending, false);
  });
}

void FileRemoteConfig::Deliver(const std::shared_ptr<PendingFetch>& pending) {
  // get() waits if needed and empties the future, so each pending fetch can be delivered only
  // once.
  ReadResult result = pending->read.get();
  TaskStatus status = TaskStatus::Completed;
  // A missing file is a successful fetch of nothing: activating it clears the earlier remote
  // values and leaves the defaults.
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
  // After a damaged file this is false, so Activate leaves the active values as they were.
  hasFetched_ = status == TaskStatus::Completed;
  if (pending->done) pending->done(status);
}

// Reports true only when the fetched values differ from the active ones. A second call without a
// new fetch reports false.
void FileRemoteConfig::Activate(std::function<void(bool)> done) {
  bool changed = false;
  if (hasFetched_) {
    changed = active_ != fetched_;
    active_ = fetched_;
    hasFetched_ = false;
  }
  if (done) done(changed);
}

// With a default of "10" and an active "20" the result is "20"; a key in neither layer gives an
// empty ConfigValue.
ConfigValue FileRemoteConfig::GetValue(std::string_view key) const {
  const std::string k(key);
  if (auto it = active_.find(k); it != active_.end()) return ConfigValue(it->second);
  if (auto it = defaults_.find(k); it != defaults_.end()) return ConfigValue(it->second);
  return ConfigValue();
}
