// LocalServices: the local stand-ins for the ad, attribution, remote configuration and analytics services.
#pragma once

#include <memory>
#include <string>

#include "game/platform/Reachability.h"

class LocalAdNetwork;
class AttributionFile;
class FileRemoteConfig;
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
};

// Makes the local services and installs them for the game for as long as it lives; uninstalls
// them when it goes. The ad network's fill rate and latency can be set with the environment
// variables TIPTOE_AD_FILL_RATE (0 to 1) and TIPTOE_AD_LATENCY (seconds); TIPTOE_OFFLINE=1 plays
// a device without a network.
class LocalServices {
 public:
  static constexpr const char* kRemoteConfigFileName = "remote_config.json";

  explicit LocalServices(const LocalServicesOptions& options);
  ~LocalServices();
  LocalServices(const LocalServices&) = delete;
  LocalServices& operator=(const LocalServices&) = delete;

  LocalAdNetwork& Ads() { return *ads_; }
  const std::string& RemoteConfigPath() const;

 private:
  std::unique_ptr<LocalAdNetwork> ads_;
  std::unique_ptr<AttributionFile> attribution_;
  std::unique_ptr<FileRemoteConfig> remoteConfig_;
  std::unique_ptr<AnalyticsFile> analytics_;
  NetworkReachability reachabilityBefore_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace app
