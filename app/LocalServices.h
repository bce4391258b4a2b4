// LocalServices: the local stand-ins for the ad, attribution, remote configuration and analytics services.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/Game.h"
#include "game/platform/JsonLinesFile.h"
#include "game/platform/Reachability.h"

class LocalAdNetwork;
class AttributionFile;
class RemoteConfig;
class AnalyticsFile;

namespace app {

struct LocalServicesOptions {
  // Where the analytics and attribution files go (the save's folder); empty: no files.
  std::string dataDir;
  // The remote configuration file; empty: "remote_config.json" in the data folder.
  std::string remoteConfigPath;
  // Ads close in the frame they open when no player is there to close them (headless runs,
  // autoplay); otherwise a shown ad is a card the player closes.
  bool closeAdsAtOnce = true;
  unsigned long long seed = 12345;
  // Where no files are kept (the browser): the analytics and attribution lines go to these
  // writers, and the remote configuration comes from this service, instead of the data folder.
  JsonLinesFile::LineWriter analyticsLines, attributionLines;
  std::function<std::unique_ptr<RemoteConfig>()> remoteConfig;
  // Whether the device is online, where the platform can tell (TIPTOE_OFFLINE=1 still says no).
  bool online = true;
};

// Makes the local services and installs them for the game for as long as it lives; uninstalls
// them when it goes. The ad network's fill rate and latency can be set with the environment
// variables TIPTOE_AD_FILL_RATE (0 to 1) and TIPTOE_AD_LATENCY (seconds); TIPTOE_OFFLINE=1 plays
// a device without a network.
class LocalServices final : public PlatformServices {
 public:
  static constexpr const char* kRemoteConfigFileName = "remote_config.json";

  explicit LocalServices(const LocalServicesOptions& options);
  ~LocalServices() override;
  LocalServices(const LocalServices&) = delete;
  LocalServices& operator=(const LocalServices&) = delete;

  LocalAdNetwork& Ads() { return *ads_; }
  // The remote configuration file, or empty when the service is not the file one.
  const std::string& RemoteConfigPath() const { return remoteConfigPath_; }

 private:
  std::unique_ptr<LocalAdNetwork> ads_;
  std::unique_ptr<AttributionFile> attribution_;
  std::unique_ptr<RemoteConfig> remoteConfig_;
  std::string remoteConfigPath_;
  std::unique_ptr<AnalyticsFile> analytics_;
  NetworkReachability reachabilityBefore_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace app
