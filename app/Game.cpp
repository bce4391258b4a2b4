// Game: the set-up of a run and its frames until the run ends (length, autoplay, screenshot).
#include "app/Game.h"

#include <cstdio>
#include <filesystem>

#include "app/Autoplay.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDemo.h"
#include "engine/render/Renderer.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameModule.h"
#include "game/data/PlayerData.h"

#ifndef TIPTOE_ASSETS_DIR
#define TIPTOE_ASSETS_DIR "assets"
#endif

namespace app {

std::unique_ptr<Game> Game::Start(const Options& o, const GamePlatform& platform, int& status) {
  status = 2;
  std::unique_ptr<Game> game(new Game());
  game->options_ = o;
  engine::RuntimeOptions ro;
  ro.headless = o.headless;
  // A run with a set length, and autoplay (its tracks are frame by frame), use the simulated clock
  // even in a window, so they reproduce.
  ro.realClock = !o.headless && !o.frames && !o.seconds && !o.autoplay;
  // Only interactive play pauses when the player leaves the window; a timed run must end.
  ro.pauseWhenAway = ro.realClock;
  ro.assetsDir = o.assetsDir.empty() ? TIPTOE_ASSETS_DIR : o.assetsDir;
  ro.seed = o.seed;
  game->options_.assetsDir = ro.assetsDir;
  if (!std::filesystem::exists(ro.assetsDir + "/Scenes/BuildList.json")) {
    std::fprintf(stderr, "tiptoe: no game assets in %s (Scenes/BuildList.json is missing)\n",
                 ro.assetsDir.c_str());
    return nullptr;
  }
  game->runtime_ = std::make_unique<engine::Runtime>(ro);
  engine::Runtime& runtime = *game->runtime_;
  if (!o.headless) {
    if (!runtime.GetService<engine::Renderer>().OpenWindow(o.windowWidth, o.windowHeight, "Tiptoe")) {
      std::fprintf(stderr, "tiptoe: no display to open a window on; run with --headless\n");
      return nullptr;
    }
  } else if (!o.screenshot.empty()) {
    std::fprintf(stderr,
                 "tiptoe: --screenshot needs a window; run without --headless (under xvfb-run on a machine "
                 "without a display)\n");
    return nullptr;
  }
  // Input reads the window's events; sound opens its device (or the silent one when headless).
  runtime.GetService<engine::Input>();
  runtime.GetService<engine::AudioMixer>();
  game::RegisterAllComponents();
  const std::string savePath = platform.savePath ? platform.savePath(o) : "";
  game->store_ = platform.openStore ? platform.openStore(savePath) : engine::OpenStore(savePath);
  game::Configure(runtime, *game->store_);
  const std::string dataDir = savePath.empty() ? "" : std::filesystem::path(savePath).parent_path().string();
  if (platform.services) game->services_ = platform.services(o, dataDir);

  if (!runtime.LoadBuildList(ro.assetsDir + "/Scenes/BuildList.json")) return nullptr;
  // "--scene Demo" shows what the engine draws: lit primitives, a blended cone, a line, particles
  // and a canvas with an image, a text and a slider.
  runtime.RegisterSceneBuilder("Demo", [](engine::Runtime& rt, engine::Scene& scene) {
    engine::BuildRenderDemoScene(rt, &scene);
    rt.GetResources().Instantiate("Demo/DemoCanvas");
  });
  if (!o.scene.empty())
    runtime.LoadSceneAsync(o.scene);
  else
    runtime.LoadScene(0);
  if (o.autoplay) {
    // With --seconds the run stops in the middle of play, and --screenshot keeps that frame.
    AutoplayStop stop;
    if (o.seconds) {
      stop.seconds = *o.seconds;
      Game* g = game.get();
      stop.atStop = [g] {
        return g->options_.screenshot.empty() ||
               g->runtime_->GetService<engine::Renderer>().SaveScreenshot(g->options_.screenshot);
      };
    }
    game->autoplay_ =
        std::make_unique<Autoplay>(runtime, *o.autoplay, DefaultTracksDir(ro.assetsDir), stdout, stop);
  }
  status = 0;
  return game;
}

Game::~Game() {
  // The services go before the store and the runtime they report from, as they came after them.
  autoplay_.reset();
  services_.reset();
  // The store outlives the runtime, whose teardown may still save, and PlayerData lets go of it
  // before it closes.
  runtime_.reset();
  PlayerData::SetStore(nullptr);
  store_.reset();
}

// A scene that cannot load leaves an empty world that never ends: that is fatal here, with the
// loader's own line naming the file and the problem just before this one.
bool Game::SceneFailed() {
  if (runtime_->SceneLoadFailures() == 0) return false;
  std::fprintf(stderr, "tiptoe: cannot load scene '%s'; stopping\n", runtime_->LastFailedScene().c_str());
  return true;
}

bool Game::End(int status) {
  ended_ = true;
  status_ = status;
  return false;
}

bool Game::Frame() {
  if (ended_) return false;
  auto finish = [&] {
    if (!options_.screenshot.empty() &&
        !runtime_->GetService<engine::Renderer>().SaveScreenshot(options_.screenshot))
      return End(1);
    return End(0);
  };
  if (autoplay_) {
    // --frames cuts an autoplay run short as it cuts any other run, wherever play then stands.
    if (options_.frames && runtime_->FrameCount() >= *options_.frames) {
      std::printf("autoplay: stopped after %lld frames, as asked\n",
                  static_cast<long long>(*options_.frames));
      std::fflush(stdout);
      return finish();
    }
    if (autoplay_->Step()) return true;
    if (SceneFailed()) return End(2);
    const int status = autoplay_->Status();
    if (status == 0 && !options_.seconds && !options_.screenshot.empty() &&
        !runtime_->GetService<engine::Renderer>().SaveScreenshot(options_.screenshot))
      return End(1);
    return End(status);
  }
  if (runtime_->QuitRequested()) return finish();
  runtime_->Step();
  if (SceneFailed()) return End(2);
  if (options_.frames && runtime_->FrameCount() >= *options_.frames) return finish();
  const double endTime = options_.seconds ? *options_.seconds : -1;
  if (endTime > 0 && runtime_->UnscaledTime() + 1e-9 >= endTime) return finish();
  return true;
}

}  // namespace app
