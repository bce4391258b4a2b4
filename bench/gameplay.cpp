// Gameplay frame cost: a stress level (30 x 30 with pillars, 8 patrolling officers whose cones cast
// one ray per degree over 90 degrees, the cat, coins, pets) stepped one simulated frame at a time,
// with the cone rebuild and the sight search measured on their own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/RectTransform.h"  // FloatingJoystick.h uses it inline
#include "engine/input/FloatingJoystick.h"
#include "engine/input/InputModule.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavModule.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayBatch.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/MemoryStore.h"
#include "game/GameModule.h"
#include "game/autoplay/LevelRunner.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameManager.h"
#include "game/flow/SoundManager.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/GameplayTypes.h"

namespace {

using engine::Vec3;

struct StressLevel {
  engine::MemoryStore store;
  std::unique_ptr<engine::Runtime> rt;
  std::vector<FieldOfView*> cones;

  StressLevel() {
    static const bool registered = [] {
      // Every family, as the game registers them: the templates carry components of many folders.
      game::RegisterAllComponents();
      return true;
    }();
    (void)registered;
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::RuntimeOptions options;
    options.assetsDir = TIPTOE_ASSETS_DIR;
    rt = std::make_unique<engine::Runtime>(options);
    PlayerData::SetStore(&store);

    engine::Scene& main = rt->CreateScene("Main");
    engine::SceneObject& stick = rt->CreateObject("FloatingJoystick", &main);
    stick.AddComponent<engine::FloatingJoystick>();
    rt->CreateObject("SoundManager", &main).AddComponent<SoundManager>();
    GameManager* flow = rt->CreateObject("GameManager", &main).AddComponent<GameManager>();
    flow->SetEnabled(false);
    flow->floatingJoystick = &stick;

    engine::Scene& level = rt->CreateScene("Level Stress");
    rt->SetActiveScene(level);
    engine::SceneObject& root = rt->CreateObject("Level", &level);
    root.AddComponent<engine::NavMeshSurface>();
    auto place = [&](const char* path, Vec3 at, float heading = 0,
                     Vec3 scale = Vec3(1)) -> engine::SceneObject& {
      engine::SceneObject* o = rt->GetResources().Instantiate(path, &root.GetTransform());
      o->GetTransform().SetPositionAndRotation(at, engine::Math::Euler(0, heading, 0));
      o->GetTransform().SetLocalScale(scale);
      return *o;
    };
    place("Prefabs/Level/Floor", {0, 0, 0}, 0, {31, 1, 31});
    for (float a : {-15.0f, 15.0f}) {
      place("Prefabs/Level/Wall", {0, 0, a}, 0, {31, 1, 1});
      place("Prefabs/Level/Wall", {a, 0, 0}, 0, {1, 1, 29});
    }
    // Pillars every six cells give the cones wall edges to refine.
    for (int x = -9; x <= 9; x += 6)
      for (int z = -9; z <= 9; z += 6) place("Prefabs/Level/Wall", {float(x), 0, float(z)}, 0, {2, 1, 2});
    root.GetComponent<engine::NavMeshSurface>()->BuildNavMesh();

    // Eight officers walking rows between the pillars.
    for (int i = 0; i < 8; ++i) {
      const float z = -12.0f + 3.4f * i;
      EnemyBase& officer = *place("Prefabs/Police/Police", {-12, 0, z}, 90).GetComponent<EnemyBase>();
      for (float x : {-12.0f, 12.0f}) {
        engine::SceneObject& p = rt->CreateObject("WayPoint", root.GetTransform());
        p.GetTransform().SetPosition({x, 0, z});
        officer.points.emplace_back(&p.GetTransform());
      }
      cones.push_back(officer.Cone().Get());
    }
    // The cat in a safe corner room, coins and caged pets about the level.
    place("Prefabs/Cat/Cat", {13.5f, 0, 13.5f});
    place("Prefabs/Pickups/SafeArea", {13.5f, 0, 13.5f}, 0, {2, 1, 2});
    for (int i = 0; i < 12; ++i) place("Prefabs/Pickups/CoinBonus", {-10.5f + 2 * i, 0, -13.5f});
    for (int i = 0; i < 3; ++i) place("Prefabs/Pet/Pet", {-12.0f + 3 * i, 0, 13.0f});
    rt->StepFrames(120);  // everyone started and walking
  }
  ~StressLevel() {
    rt.reset();
    PlayerData::SetStore(nullptr);
  }
};

void BM_GameplayFrame(benchmark::State& state) {
  StressLevel level;
  for (auto _ : state) level.rt->Step();
  state.SetLabel("8 officers, 91 rays each");
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond);

// A frame that is drawn: the step, then every cone's mesh, as a windowed run builds them.
void BM_GameplayFrameDrawnCones(benchmark::State& state) {
  StressLevel level;
  for (auto _ : state) {
    level.rt->Step();
    for (FieldOfView* cone : level.cones) cone->DrawFieldOfView();
  }
  state.SetLabel("8 officers, 91 rays each, meshes built");
}
BENCHMARK(BM_GameplayFrameDrawnCones)->Unit(benchmark::kMicrosecond);

// The cones' meshes as a drawn frame builds them: one batch of rays per cone.
void BM_EightConeMeshes(benchmark::State& state) {
  StressLevel level;
  for (auto _ : state)
    for (FieldOfView* cone : level.cones) cone->DrawFieldOfView();
}
BENCHMARK(BM_EightConeMeshes)->Unit(benchmark::kMicrosecond);

// The reference: the same meshes with every ray cast on its own through the world's broadphase,
// as the cones built them before they cast in batches.
struct RayByRayMeshes {
  std::vector<Vec3> outline, vertices;
  std::vector<int> triangles;
  engine::Mesh mesh{"View Mesh"};
  int64_t rays = 0;

  void Build(engine::PhysicsWorld& physics, const std::vector<FieldOfView*>& cones) {
    for (FieldOfView* cone : cones) {
      const engine::Transform& t = cone->GetTransform();
      const Vec3 origin = t.Position();
      const FieldOfView::OutlineSettings s{t.EulerAngles().y, cone->viewAngle, cone->meshResolution,
                                           cone->edgeResolveIterations, cone->edgeDstThreshold};
      FieldOfView::BuildOutline(
          s,
          [&](float angle) -> FieldOfView::ViewCastInfo {
            ++rays;
            const float r = angle * engine::Math::kDeg2Rad;
            const Vec3 dir(std::sin(r), 0, std::cos(r));
            engine::RaycastHit hit;
            if (physics.Raycast(origin, dir, hit, cone->viewRadius, cone->obstacleMask))
              return {true, hit.point, hit.distance, angle};
            return {false, origin + dir * cone->viewRadius, cone->viewRadius, angle};
          },
          outline);
      const engine::Mat4 toLocal = t.WorldToLocal();
      vertices.assign(1, Vec3(0.0f));
      for (const Vec3& p : outline) vertices.push_back(Vec3(toLocal * engine::Vec4(p, 1.0f)));
      triangles.clear();
      for (int i = 0; i + 2 < static_cast<int>(vertices.size()); ++i)
        triangles.insert(triangles.end(), {0, i + 1, i + 2});
      mesh.Clear();
      mesh.SetVertices(vertices);
      mesh.SetTriangles(triangles);
      mesh.RecalculateNormals();
    }
  }
};

void BM_EightConeMeshesRayByRay(benchmark::State& state) {
  StressLevel level;
  RayByRayMeshes ref;
  for (auto _ : state) ref.Build(engine::PhysicsWorld::Of(*level.rt), level.cones);
  state.counters["rays"] =
      benchmark::Counter(static_cast<double>(ref.rays), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EightConeMeshesRayByRay)->Unit(benchmark::kMicrosecond);

// The heaviest real level (the largest scene): its officers' cones as a drawn frame builds them,
// and the same by single rays.
struct HeavyLevel {
  LevelRunner runner{Options()};
  std::vector<FieldOfView*> cones;
  std::string scene;
  static LevelRunnerOptions Options() {
    LevelRunnerOptions o;
    o.assetsDir = TIPTOE_ASSETS_DIR;
    return o;
  }
  HeavyLevel() {
    namespace fs = std::filesystem;
    uintmax_t size = 0;
    for (const auto& e : fs::directory_iterator(fs::path(TIPTOE_GENERATED_ASSETS_DIR) / "Scenes")) {
      const std::string name = e.path().stem().string();
      if (name.rfind("Level", 0) == 0 && e.path().extension() == ".json" && e.file_size() > size)
        size = e.file_size(), scene = name;
    }
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    if (!runner.Load(scene)) return;
    for (int i = 0; i < 30; ++i) runner.Step(0, 0);
    for (EnemyBase* officer : runner.Officers())
      if (FieldOfView* cone = officer->Cone().Get()) cones.push_back(cone);
  }
};

void BM_HeavyLevelConeMeshes(benchmark::State& state) {
  HeavyLevel level;
  for (auto _ : state)
    for (FieldOfView* cone : level.cones) cone->DrawFieldOfView();
  int candidates = 0;
  for (FieldOfView* cone : level.cones) {
    engine::RayBatch batch;
    batch.Begin(engine::PhysicsWorld::Of(level.runner.GetRuntime()), cone->GetTransform().Position(),
                cone->viewRadius, cone->obstacleMask);
    candidates += batch.CandidateCount();
  }
  state.counters["walls_in_reach"] =
      candidates / std::max<double>(1, static_cast<double>(level.cones.size()));
  state.SetLabel(level.scene + ", " + std::to_string(level.cones.size()) + " cones");
}
BENCHMARK(BM_HeavyLevelConeMeshes)->Unit(benchmark::kMicrosecond);

void BM_HeavyLevelConeMeshesRayByRay(benchmark::State& state) {
  HeavyLevel level;
  RayByRayMeshes ref;
  for (auto _ : state) ref.Build(engine::PhysicsWorld::Of(level.runner.GetRuntime()), level.cones);
  state.counters["rays"] =
      benchmark::Counter(static_cast<double>(ref.rays), benchmark::Counter::kAvgIterations);
  state.SetLabel(level.scene + ", " + std::to_string(level.cones.size()) + " cones");
}
BENCHMARK(BM_HeavyLevelConeMeshesRayByRay)->Unit(benchmark::kMicrosecond);

void BM_EightSightSearches(benchmark::State& state) {
  StressLevel level;
  for (auto _ : state)
    for (FieldOfView* cone : level.cones) cone->FindVisibleTargets();
}
BENCHMARK(BM_EightSightSearches)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
