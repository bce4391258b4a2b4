// Game: one run of the game for a parsed command line, from set-up to its end, one frame at a time,
// so that a plain loop (the desktop) or the platform's own frame loop (the browser, which calls back
// once per display frame) can drive it. Everything the run needs lives in this object.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"

namespace engine {
class KeyValueStore;
class Runtime;
}  // namespace engine

namespace app {

class Autoplay;

// What stands in for the outside services (ads, attribution, remote configuration, analytics) for
// as long as it lives.
class PlatformServices {
 public:
  virtual ~PlatformServices() = default;
};

// What differs between the platforms the game runs on.
struct GamePlatform {
  // The save file for the options; empty keeps the progress in memory for this session.
  std::function<std::string(const Options&)> savePath;
  // The store for that path (the desktop's default: engine::OpenStore).
  std::function<std::unique_ptr<engine::KeyValueStore>(const std::string& path)> openStore;
  // The services, given the save's folder (empty when there is none).
  std::function<std::unique_ptr<PlatformServices>(const Options&, const std::string& dataDir)> services;
};

class Game {
 public:
  // Sets the game up: the runtime, the window (unless headless), input, sound, the save, the
  // services and the first scene. Null when it cannot start, with one line on stderr and the exit
  // status (2) in `status`.
  static std::unique_ptr<Game> Start(const Options& options, const GamePlatform& platform, int& status);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Runs one frame; false once the run has ended (Status() then tells the exit status: 0 on a
  // normal end, 1 when a level of an autoplay was not won or the screenshot failed, 2 when a
  // scene could not load). Does nothing more once the run has ended.
  bool Frame();
  bool Ended() const { return ended_; }
  int Status() const { return status_; }

  engine::Runtime& GetRuntime() { return *runtime_; }
  engine::KeyValueStore& Store() { return *store_; }
  // The autoplay of --autoplay, or null.
  const Autoplay* GetAutoplay() const { return autoplay_.get(); }

 private:
  Game() = default;
  bool End(int status);
  bool SceneFailed();

  Options options_;
  std::unique_ptr<engine::KeyValueStore> store_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<PlatformServices> services_;
  std::unique_ptr<Autoplay> autoplay_;
  bool ended_ = false;
  int status_ = 0;
};

}  // namespace app
