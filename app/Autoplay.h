// Autoplay: plays the next levels of the save with their stored winning tracks, through the real
// level flow (the level flow's win, progression and next level), and prints one line per level.
#pragma once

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
// store given, the build list loaded). Steps the runtime until the level flow has opened its
// first level, then plays `levels` levels with the tracks in `tracksDir`, each started on the
// frame cadence its track was recorded on. Prints per level: scene, kind, result, play time in
// game seconds and coins, to `out`. Returns 0 when every level was won, 1 when a level was lost
// or had no track, 2 when the game never opened a level.
//
// With `stop.seconds` above 0, play ends early once that much game time has passed since the first
// level started, in the middle of whatever level is then running: `stop.atStop` is called on that
// frame (the app saves its screenshot there) and its answer is the result (true: 0, false: 1).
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
  enum class Stage { Boot, Align, Play, Tail, Done };
  class EndingWatch;
  bool StartLevel();
  bool EndLevel();
  bool Finish(int status);
  bool StepPlay();

  engine::Runtime& rt_;
  int levels_;
  std::string tracksDir_;
  std::FILE* out_;
  AutoplayStop stop_;
  std::unique_ptr<EndingWatch> ending_;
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
