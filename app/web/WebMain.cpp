// WebMain: the browser build's entry: the page's address turned into the game's options, the save
// read from IndexedDB before the game starts, and the frame loop that the browser drives.
//
// The browser calls back once per display frame and must get control back each time, so the run
// lives in one object (app::Game) that outlives main(); nothing blocks or sleeps on the page's
// one thread. Headless runs (?headless, for replaying the tracks) step as many frames as fit in a
// share of each display frame.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/LocalServices.h"
#include "app/Options.h"
#include "app/web/WebPage.h"
#include "app/web/WebStore.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/gameplay/Player.h"
#include "game/platform/FetchedRemoteConfig.h"

namespace app::web {

namespace {

// Where the page keeps the save (IndexedDB, through the file system), the packed assets and the
// remote configuration, beside the page.
constexpr const char* kSaveFolder = "/save";
constexpr const char* kAssetsFolder = "/assets";
constexpr const char* kRemoteConfigAddress = "remote_config.json";
// A headless run's share of a display frame, in milliseconds.
constexpr double kHeadlessBudgetMs = 12.0;

class WebRun {
 public:
  WebRun(Options options, int framesPerDraw) : options_(std::move(options)), framesPerDraw_(framesPerDraw) {}

  Game* GetGame() { return game_.get(); }

  void Begin(bool saveKept) {
    GamePlatform platform;
    platform.savePath = [saveKept](const Options& o) {
      return saveKept ? o.dataDir + "/save.db" : std::string();
    };
    platform.openStore = [this, saveKept](const std::string& path) -> std::unique_ptr<engine::KeyValueStore> {
      auto store = OpenWebStore(path, saveKept);
      store_ = store.get();
      return store;
    };
    platform.services = [](const Options& o, const std::string&) -> std::unique_ptr<PlatformServices> {
      LocalServicesOptions so;
      so.closeAdsAtOnce = o.headless || o.autoplay.has_value();
      so.seed = o.seed;
      // The console (and the page's endpoint, if it names one) in place of the files.
      so.analyticsLines = [](const std::string& line) { AnalyticsLine(line); };
      so.attributionLines = [](const std::string& line) { std::printf("attribution: %s\n", line.c_str()); };
      so.remoteConfig = [] {
        return std::make_unique<FetchedRemoteConfig>(kRemoteConfigAddress, [](auto answer) {
          FetchText(kRemoteConfigAddress, [answer](int status, std::string text) {
            if (status == 200)
              answer(RemoteConfigResponse::Body(text));
            else if (status == 404)
              answer(RemoteConfigResponse::Missing());
            else if (status == 0)
              answer(RemoteConfigResponse::Failed("the request failed (" + text + ")"));
            else
              answer(RemoteConfigResponse::Failed("the server answered " + std::to_string(status)));
          });
        });
      };
      return std::make_unique<LocalServices>(so);
    };
    int status = 0;
    game_ = Game::Start(options_, platform, status);
    if (!game_) {
      RunEnded(status);
      return;
    }
    WatchVisibility([this](bool visible) { Visibility(visible); });
    emscripten_set_main_loop_arg([](void* run) { static_cast<WebRun*>(run)->Frame(); }, this, 0, 0);
  }

 private:
  void Frame() {
    if (!game_) return;
    if (options_.headless) {
      const double end = NowMs() + kHeadlessBudgetMs;
      do {
        if (!game_->Frame()) return End();
      } while (NowMs() < end);
    } else {
      for (int i = 0; i < framesPerDraw_; ++i)
        if (!game_->Frame()) return End();
    }
    // What the page's tests and measurements read: frames drawn, and when the cat first stood in a
    // level ready to be steered (the first interactive frame).
    if (frames_ < 2000000000) ++frames_;
    if (!interactive_ && game_->GetRuntime().FindObjectOfType<Player>()) {
      interactive_ = true;
      EM_ASM({ Module.tiptoeInteractiveAt = performance.now(); });
    }
    EM_ASM({ Module.tiptoeFrames = $0; }, frames_);
  }

  void End() {
    emscripten_cancel_main_loop();
    const int status = game_->Status();
    // The run's save is closed (and copied to IndexedDB) before the page hears the end.
    game_.reset();
    store_ = nullptr;
    std::printf("tiptoe: the run ended with status %d\n", status);
    std::fflush(stdout);
    RunEnded(status);
  }

  // A hidden page pauses play at once (no frame comes while it is hidden, so the pause cannot wait
  // for one) and puts the save where it lasts; a shown one resumes at its next frame.
  void Visibility(bool visible) {
    if (!game_) return;
    engine::Input& input = game_->GetRuntime().GetService<engine::Input>();
    input.InjectFocus(visible);
    if (!visible) {
      game_->GetRuntime().SetAway(true);
      if (store_) store_->Flush();
    }
  }

  Options options_;
  int framesPerDraw_;
  std::unique_ptr<Game> game_;
  engine::KeyValueStore* store_ = nullptr;
  int frames_ = 0;
  bool interactive_ = false;
};

WebRun* gRun = nullptr;

// "--speed N": display frames play N game frames (a quicker autoplay); the page's own option.
bool TakeSpeed(std::vector<std::string>& args, int& speed, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--speed") continue;
    double value = 0;
    if (i + 1 >= args.size() || !engine::ParseNumber(args[i + 1], value) || value < 1 || value > 1000 ||
        value != static_cast<int>(value)) {
      error = "--speed needs a whole number from 1 to 1000";
      return false;
    }
    speed = static_cast<int>(value);
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    return true;
  }
  return true;
}

}  // namespace

}  // namespace app::web

// The cat's position on the ground (NaN without a cat), for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE float tiptoe_cat_x() {
  app::Game* game = app::web::gRun ? app::web::gRun->GetGame() : nullptr;
  Player* cat = game ? game->GetRuntime().FindObjectOfType<Player>() : nullptr;
  return cat ? cat->GetTransform().Position().x : __builtin_nanf("");
}
extern "C" EMSCRIPTEN_KEEPALIVE float tiptoe_cat_z() {
  app::Game* game = app::web::gRun ? app::web::gRun->GetGame() : nullptr;
  Player* cat = game ? game->GetRuntime().FindObjectOfType<Player>() : nullptr;
  return cat ? cat->GetTransform().Position().z : __builtin_nanf("");
}

int main(int argc, char** argv) {
  using namespace app::web;
  std::vector<std::string> args(argv + 1, argv + argc);
  int speed = 1;
  std::string error;
  app::ParseResult parsed;
  if (!TakeSpeed(args, speed, error)) {
    parsed.error = error;
  } else {
    parsed = app::ParseOptions(args);
  }
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tiptoe: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
    RunEnded(2);
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::Usage().c_str(), stdout);
    RunEnded(0);
    return 0;
  }
  app::Options options = parsed.options;
  if (options.assetsDir.empty()) options.assetsDir = kAssetsFolder;
  // The save always lives in the folder that IndexedDB keeps.
  options.dataDir = kSaveFolder;
  gRun = new WebRun(options, speed);
  LoadSaveFolder(kSaveFolder, [](bool kept) { gRun->Begin(kept); });
  // The page goes on running; the game starts once the save folder has been read.
  return 0;
}
