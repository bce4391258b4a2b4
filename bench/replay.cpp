// Headless replay: every level's stored winning track played through the real game on the
// simulated clock, one after another on one thread, as the autoplay tests and the level tools do.
// Reports the game time played, the wall time taken and their ratio (times real time); every track
// must still win. With TIPTOE_BENCH_SMOKE set (the tests' smoke run) only a few tracks play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/autoplay/LevelRunner.h"
#include "game/autoplay/LevelTrack.h"

namespace {

namespace fs = std::filesystem;

std::vector<LevelTrack> Tracks() {
  const fs::path levels = fs::path(TIPTOE_ASSETS_DIR).parent_path() / "content" / "levels";
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(levels))
    if (e.path().extension() == ".track") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  if (std::getenv("TIPTOE_BENCH_SMOKE") && files.size() > 3) files.resize(3);
  std::vector<LevelTrack> tracks;
  for (const fs::path& f : files) {
    std::string error;
    if (auto t = LevelTrack::Load(f.string(), &error)) tracks.push_back(std::move(*t));
  }
  return tracks;
}

void BM_ReplayAllTracks(benchmark::State& state) {
  engine::LogCapture quiet;
  const std::vector<LevelTrack> tracks = Tracks();
  LevelRunnerOptions options;
  options.assetsDir = TIPTOE_ASSETS_DIR;
  double gameSeconds = 0, wallSeconds = 0;
  int lost = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const LevelTrack& t : tracks) {
      const LevelReplay r = ReplayTrack(t, options);
      gameSeconds += r.Seconds();
      lost += r.outcome == LevelOutcome::Won ? 0 : 1;
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if (lost) state.SkipWithError((std::to_string(lost) + " track(s) did not win").c_str());
  state.SetLabel(std::to_string(tracks.size()) + " tracks");
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_ReplayAllTracks)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
