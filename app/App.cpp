// App: the main loop around the engine runtime: set-up, frames until the run ends, screenshot.
#include "app/App.h"

#include "app/Autoplay.h"
#include "app/LocalServices.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderDemo.h"
#include "engine/render/Renderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteStore.h"
#include "game/GameModule.h"
#include "game/data/PlayerData.h"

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
  // A run with a set length, and autoplay (its tracks are frame by frame), use the simulated clock
  // even in a window, so they reproduce.
  ro.realClock = !o.headless && !o.frames && !o.seconds && !o.autoplay;
  // Only interactive play pauses when the player leaves the window; a timed run must end.
  ro.pauseWhenAway = ro.realClock;
  ro.assetsDir = o.assetsDir.empty() ? TIPTOE_ASSETS_DIR : o.assetsDir;
  ro.seed = o.seed;
  if (!std::filesystem::exists(ro.assetsDir + "/Scenes/BuildList.json")) {
    std::fprintf(stderr, "tiptoe: no game assets in %s (Scenes/BuildList.json is missing)\n", ro.assetsDir.c_str());
    return 2;
  }
  // The store outlives the runtime, whose teardown may still save, and PlayerData lets go of it
  // before it closes.
  std::unique_ptr<engine::KeyValueStore> store;
  struct LetGoOfStore {
    ~LetGoOfStore() { PlayerData::SetStore(nullptr); }
  } letGoOfStore;
  engine::Runtime runtime(ro);
  if (!o.headless) {
    if (!runtime.GetService<engine::Renderer>().OpenWindow(o.windowWidth, o.windowHeight, "Tiptoe")) {
      std::fprintf(stderr, "tiptoe: no display to open a window on; run with --headless\n");
      return 2;
    }
  } else if (!o.screenshot.empty()) {
    std::fprintf(stderr, "tiptoe: --screenshot needs a window; run without --headless (under xvfb-run on a machine without a display)\n");
    return 2;
  }
  // Input reads the window's events; sound opens its device (or the silent one when headless).
  runtime.GetService<engine::Input>();
  runtime.GetService<engine::AudioMixer>();
  game::RegisterAllComponents();
  const std::string savePath = SavePath(o);
  store = engine::OpenStore(savePath);
  game::Configure(runtime, *store);
  // The local ad, attribution, remote configuration and analytics services, beside the save.
  LocalServicesOptions serviceOptions;
  serviceOptions.dataDir = savePath.empty() ? "" : std::filesystem::path(savePath).parent_path().string();
  serviceOptions.remoteConfigPath = o.remoteConfig;
  serviceOptions.closeAdsAtOnce = o.headless || o.autoplay.has_value();
  serviceOptions.seed = o.seed;
  LocalServices services(serviceOptions);

  if (!runtime.LoadBuildList(ro.assetsDir + "/Scenes/BuildList.json")) return 2;
  // "--scene Demo" shows what the engine draws: lit primitives, a blended cone, a line, particles
  // and a canvas with an image, a text and a slider.
  runtime.RegisterSceneBuilder("Demo", [](engine::Runtime& rt, engine::Scene& scene) {
    engine::BuildRenderDemoScene(rt, &scene);
    rt.GetResources().Instantiate("Demo/DemoCanvas");
  });
  if (!o.scene.empty()) runtime.LoadSceneAsync(o.scene);
  else runtime.LoadScene(0);
  // A scene that cannot load leaves an empty world that never ends: that is fatal here, with the
  // loader's own line naming the file and the problem just before this one.
  auto sceneFailed = [&] {
    if (runtime.SceneLoadFailures() == 0) return false;
    std::fprintf(stderr, "tiptoe: cannot load scene '%s'; stopping\n", runtime.LastFailedScene().c_str());
    return true;
  };
  if (o.autoplay) {
    // With --seconds the run stops in the middle of play, and --screenshot keeps that frame.
    AutoplayStop stop;
    if (o.seconds) {
      stop.seconds = *o.seconds;
      stop.atStop = [&] {
        return o.screenshot.empty() || runtime.GetService<engine::Renderer>().SaveScreenshot(o.screenshot);
      };
    }
    const int status = RunAutoplay(runtime, *o.autoplay, DefaultTracksDir(ro.assetsDir), stdout, stop);
    if (sceneFailed()) return 2;
    if (status == 0 && !stop.atStop && !o.screenshot.empty() &&
        !runtime.GetService<engine::Renderer>().SaveScreenshot(o.screenshot))
      return 1;
    return status;
  }

  const double endTime = o.seconds ? *o.seconds : -1;
  while (!runtime.QuitRequested()) {
    runtime.Step();
    if (sceneFailed()) return 2;
    if (o.frames && runtime.FrameCount() >= *o.frames) break;
    if (endTime > 0 && runtime.UnscaledTime() + 1e-9 >= endTime) break;
  }
  if (!o.screenshot.empty() && !runtime.GetService<engine::Renderer>().SaveScreenshot(o.screenshot)) return 1;
  return 0;
}

}  // namespace app
