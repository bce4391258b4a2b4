// Hazard and prop frame cost: the carried cannon's flight line at its full 500 samples (one sphere
// query each), twenty shots in flight, and a long belt carrying ten bodies, each stepped one
// simulated frame at a time on its own and all together.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavModule.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/MemoryStore.h"
#include "game/GameModule.h"
#include "game/data/PlayerData.h"
#include "game/flow/SoundManager.h"
#include "game/gameplay/Bullet.h"
#include "game/gameplay/CannonController.h"
#include "game/gameplay/ConveryorBelt.h"
#include "game/gameplay/DrawProjection.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/HazardTypes.h"

namespace {

using engine::Vec3;

enum Parts : int { kLine = 1, kShots = 2, kBelt = 4, kRiders = 8 };

struct PropsLevel {
  engine::MemoryStore store;
  std::unique_ptr<engine::Runtime> rt;
  engine::SceneObject* root = nullptr;
  DrawProjection* line = nullptr;
  std::vector<engine::Ref<engine::Rigidbody>> riders;
  int shotsWanted = 0;

  explicit PropsLevel(int parts) {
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
    rt->CreateObject("SoundManager", &main).AddComponent<SoundManager>();
    engine::Scene& level = rt->CreateScene("Level Props");
    rt->SetActiveScene(level);
    root = &rt->CreateObject("Level", &level);
    engine::Resources& res = rt->GetResources();
    // One floor slab, 100 x 100.
    engine::SceneObject* floor = res.Instantiate("Prefabs/Level/Floor", &root->GetTransform());
    floor->GetTransform().SetLocalScale({100, 1, 100});

    if (parts & kLine) {
      // The cannon stands still with nothing near its path: all 500 samples are taken and queried
      // against a mask that has colliders in the level (the floor's layer is not in it).
      engine::SceneObject* cannon = res.Instantiate("Prefabs/Cannon/CarriedCannon", &root->GetTransform());
      cannon->GetTransform().SetPosition({-40, 0.5f, -40});
      CannonController* controller = cannon->GetComponent<CannonController>();
      controller->BlastPower = 5.0f;
      controller->SpeedCat = 1.0f;  // moving: the line is drawn, nothing is fired
      line = cannon->GetComponent<DrawProjection>();
      line->numPoints = 50;
      line->timeBetweenPoints = 0.1f;
      line->CollidableLayers = engine::LayerMask::Layer(11);
      // Something on that layer far away, so the queries have a world to search.
      engine::SceneObject& far = rt->CreateObject("FarOfficer", root->GetTransform());
      far.SetLayer(11);
      far.GetTransform().SetPosition({45, 0, 45});
      far.AddComponent<engine::SphereCollider>();
    }
    if (parts & kShots) shotsWanted = 20;
    if (parts & kBelt) {
      engine::SceneObject* belt = res.Instantiate("Prefabs/Props/ConveryorBelt", &root->GetTransform());
      belt->GetTransform().SetPosition({20, 0, 0});
      belt->GetTransform().SetLocalScale({3, 1, 80});
    }
    if (parts & (kBelt | kRiders)) {
      for (int i = 0; i < 10; ++i) {
        engine::SceneObject& body = rt->CreateObject("Rider", root->GetTransform());
        body.SetTag("Police");  // taken through any of its colliders
        body.GetTransform().SetPosition({19.0f + (i % 3) * 0.8f, 0.5f, -30.0f + i * 2.0f});
        auto* rb = body.AddComponent<engine::Rigidbody>();
        rb->drag = 10.0f;  // the belt's push settles at a steady speed
        rb->freezeRotation = true;
        body.AddComponent<engine::SphereCollider>()->radius = 0.3f;
        riders.emplace_back(rb);
      }
    }
    rt->StepFrames(3);
  }
  ~PropsLevel() { PlayerData::SetStore(nullptr); }

  // One frame, keeping the scene as it was: twenty shots in the air, riders on the belt.
  void Frame() {
    int flying = 0;
    for (Bullet* b : rt->FindObjectsOfType<Bullet>()) flying += b->Exploded() ? 0 : 1;
    for (int i = flying; i < shotsWanted; ++i) {
      // Slow shots high over the open floor, out of the way of each other.
      const float x = -30.0f + static_cast<float>(i) * 3.0f;
      engine::SceneObject* shot =
          Bullet::Spawn(root->GetTransform(), engine::AssetPath{"Prefabs/Cannon/Bullet"}, {x, 3, -45},
                        engine::Quat(1, 0, 0, 0), {0, 0, 4});
      (void)shot;
    }
    for (const auto& rb : riders)
      if (rb && rb->Position().z > 35.0f) rb->GetTransform().SetPosition({rb->Position().x, 0.5f, -35.0f});
    rt->Step();
  }
};

void RunFrames(benchmark::State& state, int parts) {
  PropsLevel level(parts);
  for (auto _ : state) level.Frame();
  state.SetLabel("one simulated frame");
  if (level.line) state.counters["lineSamples"] = level.line->LastSampleCount();
  state.counters["shots"] = static_cast<double>(level.rt->FindObjectsOfType<Bullet>().size());
}

void BM_EmptyFloor(benchmark::State& state) { RunFrames(state, 0); }
void BM_FlightLine500Samples(benchmark::State& state) { RunFrames(state, kLine); }
void BM_TwentyShots(benchmark::State& state) { RunFrames(state, kShots); }
void BM_BeltWithTenBodies(benchmark::State& state) { RunFrames(state, kBelt); }
// The same ten bodies resting on the floor without a belt: what the physics costs on its own.
void BM_TenBodiesWithoutBelt(benchmark::State& state) { RunFrames(state, kRiders); }
void BM_AllTogether(benchmark::State& state) { RunFrames(state, kLine | kShots | kBelt); }

}  // namespace

BENCHMARK(BM_EmptyFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlightLine500Samples)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwentyShots)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BeltWithTenBodies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenBodiesWithoutBelt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllTogether)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
