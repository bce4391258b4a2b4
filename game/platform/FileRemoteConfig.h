// FileRemoteConfig: the remote configuration service of desktop and headless runs, read from a JSON file.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/platform/RemoteConfig.h"

// Stands in for the remote service: the dependencies are always there, a fetch reads the file at
// once (no thread: ReadRemoteConfigFile reads only a regular file, at most 1 MiB) and delivers its
// result on the main thread `latencySeconds` later (a delayed call, on unscaled time), so a run
// delivers on the same frame each time (at once when no runtime is running). A missing file is a
// fetch without values; a damaged one, or anything but a regular file, is one error line naming
// the file and what is wrong, and a failed fetch. An empty path means there is no file.
class FileRemoteConfig final : public RemoteConfig {
 public:
  explicit FileRemoteConfig(std::string path, double latencySeconds = 0.25);
  ~FileRemoteConfig() override;

  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void SetDefaults(const std::map<std::string, ConfigDefault>& defaults, std::function<void()> done) override;
  void Fetch(double cacheAgeSeconds, std::function<void(TaskStatus)> done) override;
  void Activate(std::function<void(bool)> done) override;
  ConfigValue GetValue(std::string_view key) const override;
  ConfigInfo Info() const override { return info_; }

  const std::string& Path() const { return path_; }

 private:
  struct PendingFetch;
  void Deliver(const std::shared_ptr<PendingFetch>& pending);

  std::string path_;
  double latencySeconds_;
  std::map<std::string, std::string> defaults_, fetched_, active_;
  bool hasFetched_ = false;
  ConfigInfo info_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
