// The drawn frame: the largest level in a 1080 x 1920 window, with its blob shadows, outlines, view
// cones and rims and dotted patrol previews. Measured: the CPU time of building and submitting one
// frame's draws (the renderer's DrawFrame), and a whole drawn frame (simulation, cones rebuilt for
// drawing, draws); beside them the same level's simulated frame without a window. The window needs
// a display (run under xvfb-run on a machine without one); without it only the simulated frame runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/RectTransform.h"  // FloatingJoystick.h uses it inline
#include "engine/input/FloatingJoystick.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/store/MemoryStore.h"
#include "game/GameModule.h"
#include "game/data/PlayerData.h"
#include "game/data/ResourcesData.h"
#include "game/flow/GameManager.h"
#include "game/flow/SoundManager.h"
#include "game/gameplay/FollowCamera.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// The level scenes with the most in them (by file size), largest first.
std::vector<std::string> LargestLevels(size_t count) {
  namespace fs = std::filesystem;
  std::vector<std::pair<uintmax_t, std::string>> all;
  for (const auto& e : fs::directory_iterator(fs::path(TIPTOE_GENERATED_ASSETS_DIR) / "Scenes")) {
    const std::string name = e.path().stem().string();
    if (name.rfind("Level", 0) != 0 || e.path().extension() != ".json") continue;
    all.emplace_back(e.file_size(), name);
  }
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> out;
  for (size_t i = 0; i < all.size() && i < count; ++i) out.push_back(all[i].second);
  return out;
}

std::string LargestLevel() {
  const auto levels = LargestLevels(1);
  return levels.empty() ? std::string() : levels.front();
}

// A level with the main scene's managers and its camera, in a window or headless.
struct DrawnLevel {
  engine::MemoryStore store;
  std::unique_ptr<engine::Runtime> rt;
  bool ok = false;

  DrawnLevel(const std::string& scene, bool window) {
    static const bool registered = [] {
      game::RegisterAllComponents();
      return true;
    }();
    (void)registered;
    PlayerData::SetStore(&store);
    engine::RuntimeOptions o;
    o.headless = !window;
    o.realClock = false;
    o.assetsDir = TIPTOE_ASSETS_DIR;
    rt = std::make_unique<engine::Runtime>(o);
    if (window && !rt->GetService<engine::Renderer>().OpenWindow(1080, 1920, "bench")) return;
    if (!rt->LoadBuildList(std::string(TIPTOE_ASSETS_DIR) + "/Scenes/BuildList.json")) return;
    engine::Scene& main = rt->CreateScene("Main");
    rt->SetActiveScene(main);
    rt->CreateObject("ResourcesData", &main).AddComponent<ResourcesData>();
    rt->CreateObject("SoundManager", &main).AddComponent<SoundManager>();
    engine::SceneObject& stick = rt->CreateObject("FloatingJoystick", &main);
    stick.AddComponent<engine::FloatingJoystick>();
    GameManager* flow = rt->CreateObject("GameManager", &main).AddComponent<GameManager>();
    flow->SetEnabled(false);
    flow->floatingJoystick = &stick;
    engine::SceneObject& camera = rt->CreateObject("Main Camera", &main);
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<FollowCamera>()->distance = 24.0f;
    rt->LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
    rt->Step();
    ok = rt->GetSceneByName(scene) != nullptr;
    // Settle: the first searches, the camera at rest.
    for (int i = 0; i < 30 && ok; ++i) rt->Step();
  }
  ~DrawnLevel() {
    rt.reset();
    PlayerData::SetStore(nullptr);
  }
};

bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// Building and submitting one frame's draws of a level; with TIPTOE_BENCH_SHOTS=DIR the frame is
// also kept as DIR/<level>.png (to compare pictures before and after a change to the renderer).
void DrawFrame(benchmark::State& state, const std::string& scene) {
  engine::LogCapture quiet;
  DrawnLevel level(scene, true);
  if (!level.ok) {
    state.SkipWithError("no window or the level does not load");
    return;
  }
  engine::Renderer& renderer = level.rt->GetService<engine::Renderer>();
  double totalMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    renderer.DrawFrame();
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetLabel(scene);
  state.counters["draw_calls"] = renderer.LastStats().drawCalls;
  state.counters["triangles"] = renderer.LastStats().triangles;
  state.counters["frame_%"] = 100.0 * totalMs / static_cast<double>(state.iterations()) / kFrameMs;
  if (const char* dir = std::getenv("TIPTOE_BENCH_SHOTS"); dir && *dir)
    renderer.SaveScreenshot(std::string(dir) + "/" + scene + ".png");
}

void BM_DrawFrameLargestLevel1080x1920(benchmark::State& state) { DrawFrame(state, LargestLevel()); }

// The drawn scene's triangles in world space with their colours and the camera's view-projection,
// as bench_minimal_gl reads them: so the reference program draws the same triangles.
void WriteTriangles(engine::Runtime& rt, int width, int height, const std::string& file) {
  engine::Camera* camera = engine::Camera::Drawing(rt);
  if (!camera) return;
  const engine::Mat4 viewProj =
      camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * camera->ViewMatrix();
  std::vector<float> data;
  uint32_t count = 0;
  for (engine::MeshRenderer* r : rt.FindObjectsOfType<engine::MeshRenderer>()) {
    const auto& mesh = r->GetMesh();
    if (!mesh) continue;
    const engine::Mat4 model = r->GetTransform().LocalToWorld();
    const engine::Color c = r->SharedMaterial() ? r->SharedMaterial()->GetColor() : engine::Color(1, 1, 1, 1);
    const auto& v = mesh->Vertices();
    const auto& t = mesh->Triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3, ++count) {
      for (int k = 0; k < 3; ++k) {
        const engine::Vec4 p = model * engine::Vec4(v.at(static_cast<size_t>(t[i + k])), 1.0f);
        data.insert(data.end(), {p.x, p.y, p.z});
      }
      data.insert(data.end(), {c.r, c.g, c.b});
    }
  }
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return;
  std::fwrite(glm::value_ptr(viewProj), sizeof(float), 16, out);
  std::fwrite(&count, sizeof count, 1, out);
  std::fwrite(data.data(), sizeof(float), data.size(), out);
  std::fclose(out);
}

// A windowed frame as the player gets it: the frame's draws and the swap that shows them (the
// software driver does most of its work there). Beside it in scripts/bench: bench_minimal_gl
// drawing the same triangles in as many draw calls (TIPTOE_BENCH_TRIANGLES=FILE writes them).
void BM_WindowedFrameLargestLevel1080x1920(benchmark::State& state) {
  engine::LogCapture quiet;
  const std::string scene = LargestLevel();
  DrawnLevel level(scene, true);
  if (!level.ok) {
    state.SkipWithError("no window or the level does not load");
    return;
  }
  engine::Renderer& renderer = level.rt->GetService<engine::Renderer>();
  engine::Window& window = *renderer.GetWindow();
  double totalMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    renderer.DrawFrame();
    window.Swap();
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetLabel(scene);
  state.counters["frame_ms"] = totalMs / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = renderer.LastStats().drawCalls;
  state.counters["triangles"] = renderer.LastStats().triangles;
  if (const char* file = std::getenv("TIPTOE_BENCH_TRIANGLES"); file && *file)
    WriteTriangles(*level.rt, window.Width(), window.Height(), file);
}

// A whole drawn frame: the simulation, the cones rebuilt for drawing, the draws and the swap.
void BM_DrawnStepLargestLevel1080x1920(benchmark::State& state) {
  engine::LogCapture quiet;
  const std::string scene = LargestLevel();
  DrawnLevel level(scene, true);
  if (!level.ok) {
    state.SkipWithError("no window or the level does not load");
    return;
  }
  double totalMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    level.rt->Step();
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetLabel(scene);
  state.counters["frame_%"] = 100.0 * totalMs / static_cast<double>(state.iterations()) / kFrameMs;
}

// The same level simulated without a window (nothing drawn, no cone meshes built).
void BM_SimulatedStepLargestLevel(benchmark::State& state) {
  engine::LogCapture quiet;
  const std::string scene = LargestLevel();
  DrawnLevel level(scene, false);
  if (!level.ok) {
    state.SkipWithError("the level does not load");
    return;
  }
  double totalMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    level.rt->Step();
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetLabel(scene);
  state.counters["frame_%"] = 100.0 * totalMs / static_cast<double>(state.iterations()) / kFrameMs;
}

}  // namespace

int main(int argc, char** argv) {
  if (HaveDisplay()) {
    benchmark::RegisterBenchmark("BM_DrawFrameLargestLevel1080x1920", BM_DrawFrameLargestLevel1080x1920)
        ->Unit(benchmark::kMicrosecond);
    // The five largest levels, for their draw calls and triangles.
    for (const std::string& scene : LargestLevels(5))
      benchmark::RegisterBenchmark(("BM_DrawFrame1080x1920/" + scene).c_str(), [scene](
                                                                                   benchmark::State& state) {
        DrawFrame(state, scene);
      })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_DrawnStepLargestLevel1080x1920", BM_DrawnStepLargestLevel1080x1920)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_WindowedFrameLargestLevel1080x1920",
                                 BM_WindowedFrameLargestLevel1080x1920)
        ->Unit(benchmark::kMicrosecond);
  } else {
    std::printf("render_frame: no display, so the drawn frames are not measured (run under xvfb-run)\n");
  }
  benchmark::RegisterBenchmark("BM_SimulatedStepLargestLevel", BM_SimulatedStepLargestLevel)
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
