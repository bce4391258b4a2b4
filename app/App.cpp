// App: the desktop's run: the save in the platform's folder (or --data-dir), the local services
// beside it, and a plain loop over the game's frames.
#include "app/App.h"

#include <filesystem>
#include <memory>

#include "app/Game.h"
#include "app/LocalServices.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteStore.h"

namespace app {

namespace {
std::string SavePath(const Options& o) {
  if (o.dataDir.empty()) return engine::SqliteStore::DefaultPath("Vantrel", "Tiptoe");
  std::error_code ec;
  std::filesystem::create_directories(o.dataDir, ec);
  if (ec) {
    engine::Log::Error("cannot create data folder " + o.dataDir + ": " + ec.message());
    return "";
  }
  return o.dataDir + "/save.db";
}
}  // namespace

GamePlatform DesktopPlatform() {
  GamePlatform p;
  p.savePath = SavePath;
  p.openStore = [](const std::string& path) { return engine::OpenStore(path); };
  // The local ad, attribution, remote configuration and analytics services, beside the save.
  p.services = [](const Options& o, const std::string& dataDir) -> std::unique_ptr<PlatformServices> {
    LocalServicesOptions serviceOptions;
    serviceOptions.dataDir = dataDir;
    serviceOptions.remoteConfigPath = o.remoteConfig;
    serviceOptions.closeAdsAtOnce = o.headless || o.autoplay.has_value();
    serviceOptions.seed = o.seed;
    return std::make_unique<LocalServices>(serviceOptions);
  };
  return p;
}

int Run(const Options& o) {
  int status = 0;
  std::unique_ptr<Game> game = Game::Start(o, DesktopPlatform(), status);
  if (!game) return status;
  while (game->Frame()) {
  }
  return game->Status();
}

}  // namespace app
