// FetchedRemoteConfig: a remote configuration service whose values come from a JSON file that a
// fetcher gets: over the network beside the browser's page, or from the disk (FileRemoteConfig).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/platform/RemoteConfig.h"
#include "game/platform/RemoteConfigFile.h"

// How one request for the file ended.
struct RemoteConfigResponse {
  enum class Kind { Content, Missing, Failed };
  Kind kind = Kind::Missing;
  RemoteConfigFileContent content;  // Content: the file's values, or what is wrong with it
  std::string error;                // Failed: why there is no file to read (no network, a server error)

  static RemoteConfigResponse Body(std::string_view text) {
    return {Kind::Content, ParseRemoteConfigText(text), ""};
  }
  static RemoteConfigResponse Missing() { return {Kind::Missing, {}, ""}; }
  static RemoteConfigResponse Failed(std::string why) { return {Kind::Failed, {}, std::move(why)}; }
};

// The dependencies are always there. A fetch asks the fetcher for the file; its answer is
// delivered on the main thread `latencySeconds` (unscaled time) after the request, or on the first
// frame after the answer comes when it comes later, so a run on a quick host delivers on the same
// frame each time (at once when no runtime is running). A missing file is a fetch without values; a
// damaged file or a failed request is one error line naming the file and what is wrong, and a
// failed fetch. An empty source means there is no file.
class FetchedRemoteConfig : public RemoteConfig {
 public:
  // Starts a request for the file and calls `answer` once with its outcome, on the main thread,
  // now or later. `answer` may outlive the service (then it does nothing).
  using Fetcher = std::function<void(std::function<void(RemoteConfigResponse)> answer)>;

  // `source` names the file in log lines (its address).
  FetchedRemoteConfig(std::string source, Fetcher fetcher, double latencySeconds = 0.25);
  ~FetchedRemoteConfig() override;

  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void SetDefaults(const std::map<std::string, ConfigDefault>& defaults, std::function<void()> done) override;
  void Fetch(double cacheAgeSeconds, std::function<void(TaskStatus)> done) override;
  void Activate(std::function<void(bool)> done) override;
  ConfigValue GetValue(std::string_view key) const override;
  ConfigInfo Info() const override { return info_; }
  const std::string& Source() const { return source_; }

 private:
  struct Pending;
  void DeliverWhenAnswered(const std::shared_ptr<Pending>& pending);
  void Deliver(Pending& pending);

  std::string source_;
  Fetcher fetcher_;
  double latencySeconds_;
  std::map<std::string, std::string> defaults_, fetched_, active_;
  bool hasFetched_ = false;
  ConfigInfo info_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
