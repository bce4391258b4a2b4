// Autoplay: plays the next levels of the save with their stored winning tracks, through the real
// level flow (the level flow's win, progression and next level), and prints one line per level.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace engine {
class Runtime;
}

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

}  // namespace app
