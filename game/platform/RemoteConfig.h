// RemoteConfig: the remote configuration service (dependency check, defaults, fetch, activate, typed values).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailableOther
};
std::string_view DependencyStatusName(DependencyStatus status);

// How an asynchronous request ended.
enum class TaskStatus { Completed, Canceled, Faulted };

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  int64_t throttledEndTime = 0;  // Unix seconds
  int64_t fetchTime = 0;         // Unix seconds of the last successful fetch
};

// A value held by the service: always text; typed reads fail on text they cannot read.
class ConfigValue {
 public:
  ConfigValue() = default;
  explicit ConfigValue(std::string text) : text_(std::move(text)) {}
  const std::string& StringValue() const { return text_; }
  // "true", "t", "yes", "y", "on", "1" and "false", "f", "no", "n", "off", "0", "" (any case);
  // nullopt for any other text.
  std::optional<bool> BooleanValue() const;
  // A whole decimal number (optional sign, surrounding blanks); nullopt when empty, not a number
  // or out of range.
  std::optional<int64_t> LongValue() const;

 private:
  std::string text_;
};

// A default as registered with the service.
using ConfigDefault = std::variant<bool, int64_t, double, std::string>;

// Whole decimal 32-bit number from a text (optional sign, surrounding blanks): what the copy pass
// of the remote values parses its integer keys with.
std::optional<int32_t> ParseDecimalInt32(std::string_view text);

// Every continuation runs on the main thread, except the dependency check's, which may run on the
// thread that completed the check.
class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void SetDefaults(const std::map<std::string, ConfigDefault>& defaults,
                           std::function<void()> done) = 0;
  // A cache age of 0 always fetches fresh values.
  virtual void Fetch(double cacheAgeSeconds, std::function<void(TaskStatus)> done) = 0;
  // Makes the fetched values the active ones; `done` tells whether anything changed.
  virtual void Activate(std::function<void(bool)> done) = 0;
  // The active value, else the default, else empty text.
  virtual ConfigValue GetValue(std::string_view key) const = 0;
  virtual ConfigInfo Info() const = 0;

  // Not owned; nullptr: no service (the game keeps its built-in values).
  static void Install(RemoteConfig* service) { installed_ = service; }
  static RemoteConfig* Installed() { return installed_; }

 private:
  static inline RemoteConfig* installed_ = nullptr;
};
