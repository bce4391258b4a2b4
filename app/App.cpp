// App: the main loop around the engine runtime: set-up, frames until the run ends, screenshot.
#include "app/App.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteStore.h"
#include "game/GameModule.h"

#ifndef TIPTOE_ASSETS_DIR
#define TIPTOE_ASSETS_DIR "assets"
#endif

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

int Run(const Options& o) {
  engine::RuntimeOptions ro;
  ro.headless = o.headless;
  ro.realClock = !o.headless;
  ro.assetsDir = o.assetsDir.empty() ? TIPTOE_ASSETS_DIR : o.assetsDir;
  ro.seed = o.seed;
  if (!std::filesystem::exists(ro.assetsDir + "/Scenes/BuildList.json")) {
    std::fprintf(stderr, "tiptoe: no game assets in %s (Scenes/BuildList.json is missing)\n", ro.assetsDir.c_str());
    return 2;
  }
  if (!o.headless) {
    std::fprintf(stderr, "tiptoe: this build has no window yet; run with --headless\n");
    return 2;
  }

  engine::Runtime runtime(ro);
  game::RegisterAllComponents();
  std::unique_ptr<engine::KeyValueStore> store = engine::OpenStore(SavePath(o));
  game::Configure(runtime, *store);

  if (!runtime.LoadBuildList(ro.assetsDir + "/Scenes/BuildList.json")) return 2;
  if (!o.scene.empty()) runtime.LoadSceneAsync(o.scene);
  else runtime.LoadScene(0);

  const double endTime = o.seconds ? *o.seconds : -1;
  while (!runtime.QuitRequested()) {
    runtime.Step();
    if (o.frames && runtime.FrameCount() >= *o.frames) break;
    if (endTime > 0 && runtime.UnscaledTime() + 1e-9 >= endTime) break;
  }
  return 0;
}

}  // namespace app
