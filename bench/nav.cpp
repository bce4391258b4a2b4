// Navigation costs: building a 30 x 30 level's mesh, planning paths on it, and one frame of ten
// walking agents, each also reported as a share of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshSurface.h"

namespace {

using engine::NavArea;
using engine::NavBox;
using engine::Vec3;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kSide = 30;

// A small deterministic generator, so every run measures the same level.
struct Lcg {
  uint32_t state = 12345;
  int Next(int bound) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<uint32_t>(bound));
  }
};

NavBox MakeBox(Vec3 centre, Vec3 size, NavArea area) {
  NavBox b;
  b.transform = glm::translate(engine::Mat4(1.0f), centre);
  b.size = size;
  b.area = area;
  return b;
}

// Floors as one box per row (as the level compiler writes them) and 40 wall runs of 2 to 6 cells.
std::vector<NavBox> Level30() {
  std::vector<NavBox> boxes;
  for (int row = 0; row < kSide; ++row)
    boxes.push_back(
        MakeBox({kSide / 2.0f - 0.5f, -0.05f, static_cast<float>(row)}, {kSide, 0.1f, 1}, NavArea::Walkable));
  Lcg rng;
  for (int i = 0; i < 40; ++i) {
    const int length = 2 + rng.Next(5);
    const bool alongX = rng.Next(2) == 0;
    const int x = 1 + rng.Next(kSide - 2 - (alongX ? length : 0));
    const int z = 1 + rng.Next(kSide - 2 - (alongX ? 0 : length));
    const Vec3 size = alongX ? Vec3(length, 1.5f, 1) : Vec3(1, 1.5f, length);
    const Vec3 centre(x + (alongX ? (length - 1) / 2.0f : 0.0f), 0.75f,
                      z + (alongX ? 0.0f : (length - 1) / 2.0f));
    boxes.push_back(MakeBox(centre, size, NavArea::Obstacle));
  }
  return boxes;
}

// Times each iteration's body, to report it as a percent of a 60 Hz frame.
class FrameShare {
 public:
  explicit FrameShare(benchmark::State& state) : state_(state) {}
  ~FrameShare() {
    if (state_.iterations() > 0)
      state_.counters["frame_%"] = 100.0 * totalMs_ / state_.iterations() / kFrameMs;
  }
  template <class F>
  void Time(F&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    totalMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  benchmark::State& state_;
  double totalMs_ = 0.0;
};

// The whole Recast build plus the Detour load, as a level scene does once when it loads.
void BM_BuildLevel30x30(benchmark::State& state) {
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  const auto boxes = Level30();
  int polygons = 0;
  FrameShare share(state);
  for (auto _ : state)
    share.Time([&] {
      auto mesh = engine::NavMesh::Build(boxes);
      polygons = mesh->Stats().polygons;
      benchmark::DoNotOptimize(mesh);
    });
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BuildLevel30x30)->Unit(benchmark::kMillisecond);

// One path query across the level, as an officer's new destination costs.
void BM_FindPathAcrossLevel(benchmark::State& state) {
  auto mesh = engine::NavMesh::Build(Level30());
  Lcg rng;
  FrameShare share(state);
  for (auto _ : state) {
    const Vec3 from(rng.Next(kSide), 0, rng.Next(kSide)), to(rng.Next(kSide), 0, rng.Next(kSide));
    share.Time([&] { benchmark::DoNotOptimize(mesh->FindPath(from, to)); });
  }
}
BENCHMARK(BM_FindPathAcrossLevel)->Unit(benchmark::kMicrosecond);

// Ten agents walking between random points: one engine frame, whose cost is nearly all navigation.
void BM_TenAgentsFrame(benchmark::State& state) {
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  engine::Runtime rt;
  auto& level = rt.CreateObject("Level");
  level.AddComponent<engine::NavMeshSurface>();
  for (const NavBox& b : Level30()) {
    auto& o = rt.CreateObject("Box", level.GetTransform());
    o.GetTransform().SetPosition(Vec3(b.transform[3]));
    auto* m = o.AddComponent<engine::NavMeshModifier>();
    m->SetSize(b.size);
    m->SetArea(b.area);
  }
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < 10; ++i) {
    auto& o = rt.CreateObject("Officer", level.GetTransform());
    o.GetTransform().SetPosition({0.5f + 2.9f * i, 0, 0});
    agents.push_back(o.AddComponent<engine::NavMeshAgent>());
  }
  rt.Step();
  Lcg rng;
  auto sendOff = [&] {
    for (auto* a : agents)
      if (!a->PathPending() && a->RemainingDistance() < 0.3f)
        a->SetDestination(Vec3(rng.Next(kSide), 0, rng.Next(kSide)));
  };
  FrameShare share(state);
  for (auto _ : state)
    share.Time([&] {
      sendOff();
      rt.Step();
    });
}
BENCHMARK(BM_TenAgentsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
