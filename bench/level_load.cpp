// Level loading: the largest level scene loaded additively beside the main scene, up to the end of
// its first frame (every object made and started, the navigation mesh built); and one frame of
// that level with its officers walking, each also reported as a share of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/autoplay/LevelRunner.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// The level scene with the biggest file: the most objects to make.
std::string LargestLevel() {
  namespace fs = std::filesystem;
  std::string best;
  uintmax_t size = 0;
  for (const auto& e : fs::directory_iterator(fs::path(TIPTOE_GENERATED_ASSETS_DIR) / "Scenes")) {
    const std::string name = e.path().stem().string();
    if (name.rfind("Level", 0) != 0 || e.path().extension() != ".json") continue;
    if (e.file_size() > size) size = e.file_size(), best = name;
  }
  return best;
}

LevelRunnerOptions Options() {
  LevelRunnerOptions o;
  o.assetsDir = TIPTOE_ASSETS_DIR;
  return o;
}

// state.range(0): 1 loads the level's baked navigation mesh, 0 builds it (the reference).
void BM_LoadLargestLevel(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::NavMeshSurface::SetBakedMeshesUsed(state.range(0) != 0);
  bool baked = true;
  const std::string scene = LargestLevel();
  // A runner whose main scene is in place; its own level is the smallest one, left loaded.
  LevelRunner runner(Options());
  if (!runner.Load("Level 1")) {
    state.SkipWithError("Level 1 does not load");
    return;
  }
  engine::Runtime& rt = runner.GetRuntime();
  double worstMs = 0;
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    rt.LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
    rt.Step();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    worstMs = std::max(worstMs, ms);
    times.push_back(ms);
    engine::Scene* loaded = rt.GetSceneByName(scene);
    if (!loaded || loaded->Roots().empty()) {
      state.SkipWithError("the level does not load");
      return;
    }
    const auto* surface = loaded->Roots().front()->GetComponent<engine::NavMeshSurface>();
    if (!surface || !surface->Mesh()) {
      state.SkipWithError("the level's navigation mesh was not built");
      return;
    }
    baked = baked && surface->Mesh()->Stats().baked;
    rt.UnloadSceneAsync(scene);
    rt.Step();
  }
  engine::NavMeshSurface::SetBakedMeshesUsed(true);
  state.SetLabel(scene + (baked ? ", baked mesh" : ", mesh built"));
  state.counters["worst_ms"] = worstMs;
  // The middle load: one slow load (another program woke up) moves the mean, not this.
  if (!times.empty()) {
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2),
                     times.end());
    state.counters["median_ms"] = times[times.size() / 2];
  }
}
BENCHMARK(BM_LoadLargestLevel)
    ->ArgName("baked")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

void BM_LargestLevelFrame(benchmark::State& state) {
  engine::LogCapture quiet;
  const std::string scene = LargestLevel();
  LevelRunner runner(Options());
  if (!runner.Load(scene)) {
    state.SkipWithError("the level does not load");
    return;
  }
  double totalMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    runner.Step(0, 0);
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetLabel(scene + ", " + std::to_string(runner.Census().officers) + " officers");
  state.counters["frame_%"] = 100.0 * totalMs / static_cast<double>(state.iterations()) / kFrameMs;
}
BENCHMARK(BM_LargestLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
