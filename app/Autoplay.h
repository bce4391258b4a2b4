// Autoplay: plays the next levels of the save with their stored winning tracks, through the real
// level flow and screens (the win, the progression, and the result screen's own next-level button,
// past the gift pet and the box reward as a player goes), and prints one line per level.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Runtime;
}
class GameManager;
class LevelTrack;

namespace app {

// Where the level tracks live for a given assets folder: the level sources beside it.
std::string DefaultTracksDir(const std::string& assetsDir);

// Call after the game is set up and the boot scene is queued (components registered, the save
// store given, the build list loaded). Steps the runtime until the level flow is in place, holds
// it back until it can open its first level on the frame cadence the tracks were recorded on, then
// plays `levels` levels with the tracks in `tracksDir`; each next level is asked for on the result
// screen, timed so that it too opens on the cadence. Prints per level: scene, kind, result, play time in
// game seconds and coins, to `out`. Returns 0 when every level was won, 1 when a level was lost
// or had no track, 2 when the game never opened a level.
//
// With `stop.seconds` above 0, play ends early once that much game time has passed since the first
// level started, in the middle of whatever level is then running: `stop.atStop` is called on that
// frame (the app saves its screenshot there) and its answer is the result (true: 0, false: 1).
// When every level is played before that time, the run says so and stops on its last frame the
// same way.
struct AutoplayStop {
  double seconds = 0.0;
  std::function<bool()> atStop;
};
int RunAutoplay(engine::Runtime& runtime, int levels, const std::string& tracksDir, std::FILE* out = stdout,
                const AutoplayStop& stop = {});

// The same run one frame at a time, for a frame loop that the platform drives (the browser calls
// the game once per display frame and must get control back). RunAutoplay is Step() until false.
class Autoplay {
 public:
  Autoplay(engine::Runtime& runtime, int levels, std::string tracksDir, std::FILE* out = stdout,
           AutoplayStop stop = {});
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Steps the runtime by one frame; false once the run has ended (then Status() tells how, as
  // RunAutoplay's result) and the runtime is no longer stepped.
  bool Step();
  bool Done() const { return stage_ == Stage::Done; }
  int Status() const { return status_; }
  // Levels played to their end so far, and how many of them were won.
  int LevelsPlayed() const { return played_; }
  int LevelsWon() const { return won_; }

 private:
  enum class Stage { Boot, Align, OpenFirst, Play, Tail, Between, Done };
  class EndingWatch;
  class SceneWatch;
  bool BeginLevel();
  bool EndLevel();
  bool Finish(int status);
  bool StepPlay();
  bool StepBetween();
  // One frame; true once the stop time has come.
  bool StepFrame();

  engine::Runtime& rt_;
  int levels_;
  std::string tracksDir_;
  std::FILE* out_;
  AutoplayStop stop_;
  std::unique_ptr<EndingWatch> ending_;
  std::unique_ptr<SceneWatch> scenes_;
  // Frames from the tap on the result screen's next-level button to the frame the level opens on.
  int64_t tapToLoad_ = 0;
  int loadsBefore_ = 0;    // levels opened when the screens between two levels began
  int betweenFrames_ = 0;  // frames spent on those screens
  int framesSinceAction_ = 0;
  int64_t tapFrame_ = -1;  // the frame the next-level button was last pressed on
  Stage stage_ = Stage::Boot;
  int status_ = 0;
  GameManager* flow_ = nullptr;
  int bootFrames_ = 0;
  int level_ = 0;  // levels started so far
  int played_ = 0, won_ = 0;
  double startTime_ = -1.0;
  bool stopped_ = false;
  std::string scene_;
  std::unique_ptr<LevelTrack> track_;
  size_t segment_ = 0;
  int segmentFrame_ = 0;
  int frames_ = 0;      // frames of the running level
  int tailFrames_ = 0;  // frames after the track's last input
  int coinsBefore_ = 0;
};

}  // namespace app
