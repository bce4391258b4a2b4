// bench_physics: cost of the physics step and of the queries the game makes each frame, in microseconds
// and as a share of a 16.7 ms frame.
//
// The scene is a level-sized arena: one floor, 60 walls, 50 trigger volumes and 200 bodies (boxes
// and spheres with frozen rotation) whose velocities are set before every step, as the cat, the
// pets and the officers have theirs set. The queries are those of a frame at its busiest: 500
// sphere overlaps along a cannon's flight line, 120 rays of the view cones.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/autoplay/LevelRunner.h"

namespace {

using namespace engine;

constexpr double kFrameMicros = 1e6 / 60.0;
constexpr int kWallLayer = 8;

struct Arena {
  std::unique_ptr<Runtime> runtime;
  PhysicsWorld* world = nullptr;
  std::vector<Rigidbody*> bodies;
};

SceneObject& Box(Runtime& rt, const char* name, Vec3 p, Vec3 size, bool trigger = false) {
  SceneObject& o = rt.CreateObject(name);
  o.GetTransform().SetPosition(p);
  auto* b = o.AddComponent<BoxCollider>();
  b->size = size;
  b->isTrigger = trigger;
  return o;
}

Arena MakeArena(int bodies, int triggers) {
  Arena a;
  a.runtime = std::make_unique<Runtime>();
  Runtime& rt = *a.runtime;
  a.world = &PhysicsWorld::Of(rt);
  Random& rng = rt.Rng();
  Box(rt, "Floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
  for (int i = 0; i < 4; ++i) {
    float s = i % 2 ? 1.0f : -1.0f;
    Box(rt, "Wall", i < 2 ? Vec3(20 * s, 1, 0) : Vec3(0, 1, 20 * s), i < 2 ? Vec3(1, 2, 40) : Vec3(40, 2, 1))
        .SetLayer(kWallLayer);
  }
  for (int i = 0; i < 56; ++i)
    Box(rt, "Wall", Vec3(rng.Range(-18.0f, 18.0f), 1, rng.Range(-18.0f, 18.0f)),
        Vec3(rng.Range(1.0f, 4.0f), 2, 1))
        .SetLayer(kWallLayer);
  for (int i = 0; i < triggers; ++i)
    Box(rt, "Trigger", Vec3(rng.Range(-18.0f, 18.0f), 0.5f, rng.Range(-18.0f, 18.0f)), Vec3(1.5f, 1, 1.5f),
        true);
  for (int i = 0; i < bodies; ++i) {
    SceneObject& o = rt.CreateObject("Body");
    o.GetTransform().SetPosition(Vec3(rng.Range(-18.0f, 18.0f), 0.5f, rng.Range(-18.0f, 18.0f)));
    if (i % 2)
      o.AddComponent<SphereCollider>()->radius = 0.4f;
    else
      o.AddComponent<BoxCollider>()->size = Vec3(0.8f);
    auto* rb = o.AddComponent<Rigidbody>();
    rb->freezeRotation = true;
    a.bodies.push_back(rb);
  }
  return a;
}

// Runs `work` once per iteration and reports its mean time in microseconds and as a frame share.
template <class Work>
void Measure(benchmark::State& state, Work&& work) {
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    work();
    total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  }
  const double us = total / static_cast<double>(state.iterations());
  state.counters["us"] = us;
  state.counters["frame_%"] = 100.0 * us / kFrameMicros;
}

void BM_Step200Bodies50Triggers(benchmark::State& state) {
  Arena a = MakeArena(200, 50);
  int tick = 0;
  for (int i = 0; i < 50; ++i) a.world->Simulate(0.02f);  // settle, make the first contacts
  Measure(state, [&] {
    ++tick;
    for (size_t i = 0; i < a.bodies.size(); ++i) {
      float angle = 0.05f * tick + static_cast<float>(i);
      a.bodies[i]->SetVelocity(Vec3(std::sin(angle), 0, std::cos(angle)) * 3.0f);
    }
    a.world->Simulate(0.02f);
  });
}
BENCHMARK(BM_Step200Bodies50Triggers)->Unit(benchmark::kMicrosecond);

// The carried cannon's flight line: sphere overlaps of radius 2 along a parabola, 500 a frame.
void Overlaps(benchmark::State& state, bool autoSync) {
  Arena a = MakeArena(200, 50);
  a.world->Simulate(0.02f);
  a.world->SetAutoSyncTransforms(autoSync);
  size_t found = 0;
  Measure(state, [&] {
    for (int i = 0; i < 500; ++i) {
      float t = i * 0.1f;
      Vec3 p(-15 + 0.06f * i, 3 + 4 * t - 0.5f * 9.81f * t * t * 0.01f, -10 + 0.04f * i);
      found += a.world->OverlapSphere(p, 2.0f, LayerMask::Layer(kWallLayer)).size();
    }
  });
  benchmark::DoNotOptimize(found);
}
// The default (queries see the last step's poses), and with auto-sync (each query first reads every
// collider's transform for changes).
void BM_500SphereOverlaps(benchmark::State& state) { Overlaps(state, false); }
void BM_500SphereOverlapsAutoSync(benchmark::State& state) { Overlaps(state, true); }
BENCHMARK(BM_500SphereOverlaps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_500SphereOverlapsAutoSync)->Unit(benchmark::kMicrosecond);

// Four officers' view cones: a fan of 30 rays each, 8 units long, against the walls.
void Rays(benchmark::State& state, bool autoSync) {
  Arena a = MakeArena(200, 50);
  a.world->Simulate(0.02f);
  a.world->SetAutoSyncTransforms(autoSync);
  const Vec3 cones[4] = {Vec3(-10, 1, -10), Vec3(10, 1, -10), Vec3(-10, 1, 10), Vec3(10, 1, 10)};
  int hits = 0;
  Measure(state, [&] {
    for (const Vec3& c : cones)
      for (int i = 0; i < 30; ++i) {
        float a2 = glm::radians(-45.0f + 3.0f * i);
        RaycastHit hit;
        hits +=
            a.world->Raycast(c, Vec3(std::sin(a2), 0, std::cos(a2)), hit, 8.0f, LayerMask::Layer(kWallLayer));
      }
  });
  benchmark::DoNotOptimize(hits);
}
void BM_120Raycasts(benchmark::State& state) { Rays(state, false); }
void BM_120RaycastsAutoSync(benchmark::State& state) { Rays(state, true); }
BENCHMARK(BM_120Raycasts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_120RaycastsAutoSync)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- a real level against plain Bullet

// The level with the most colliders: its physics step through the engine (polling, the step,
// write-back, contact reports), and a plain Bullet world holding the same shapes at the same poses
// stepped alone. The engine's overhead is the ratio of the two.
const char* kRealLevel = "LevelRescue 6";

struct RealLevel {
  LevelRunner runner;
  PhysicsWorld* world = nullptr;
  std::vector<Rigidbody*> bodies;
  int colliders = 0, statics = 0;
  RealLevel() : runner(RunnerOptions()) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    if (!runner.Load(kRealLevel)) return;
    runner.Step(0, 0);
    world = &PhysicsWorld::Of(runner.GetRuntime());
    bodies = runner.GetRuntime().FindObjectsOfType<Rigidbody>();
    for (Collider* c : runner.GetRuntime().FindObjectsOfType<Collider>()) {
      ++colliders;
      statics += c->AttachedRigidbody() ? 0 : 1;
    }
  }
  static LevelRunnerOptions RunnerOptions() {
    LevelRunnerOptions o;
    o.assetsDir = TIPTOE_ASSETS_DIR;
    return o;
  }
};

void BM_RealLevelStep(benchmark::State& state) {
  RealLevel level;
  if (!level.world) {
    state.SkipWithError("the level does not load");
    return;
  }
  // The bodies keep the velocities they had, set again each step as the game sets them.
  std::vector<std::pair<Rigidbody*, Vec3>> moving;
  for (Rigidbody* rb : level.bodies)
    if (!rb->isKinematic) moving.emplace_back(rb, rb->Velocity());
  Measure(state, [&] {
    for (auto& [rb, v] : moving) rb->SetVelocity(v);
    level.world->Simulate(0.02f);
  });
  state.SetLabel(std::string(kRealLevel) + ": " + std::to_string(level.colliders) + " colliders, " +
                 std::to_string(level.statics) + " static, " + std::to_string(level.bodies.size()) +
                 " bodies");
}
BENCHMARK(BM_RealLevelStep)->Unit(benchmark::kMicrosecond);

std::unique_ptr<btCollisionShape> ShapeOf(const Collider& c) {
  const Vec3 s = c.GetTransform().LossyScale();
  switch (c.Shape()) {
    case ColliderShape::Box: {
      const Vec3 h = glm::abs(static_cast<const BoxCollider&>(c).size * s) * 0.5f;
      return std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
    }
    case ColliderShape::Sphere:
      return std::make_unique<btSphereShape>(static_cast<const SphereCollider&>(c).radius *
                                             std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}));
    case ColliderShape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      return std::make_unique<btCapsuleShape>(cap.radius, std::max(0.0f, cap.height - 2 * cap.radius));
    }
  }
  return nullptr;
}

btTransform PoseOf(const Collider& c) {
  const Transform& t = c.GetTransform();
  const Vec3 p = t.Position() + t.Rotation() * (c.center * t.LossyScale());
  const Quat q = t.Rotation();
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

// The same shapes at the same poses in a Bullet world of their own, stepped alone. `tuned` sets it
// up as the engine sets up its own: static colliders flagged static and asleep, so Bullet skips
// their bounds, and no forced bounding-box update of every object each step. Without it, Bullet's
// defaults: every object awake and its bounds recomputed each step (the first reference kept).
void PlainBullet(benchmark::State& state, bool tuned) {
  RealLevel level;
  if (!level.world) {
    state.SkipWithError("the level does not load");
    return;
  }
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  if (tuned) world.setForceUpdateAllAabbs(false);
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::pair<btRigidBody*, btVector3>> moving;
  for (Collider* c : level.runner.GetRuntime().FindObjectsOfType<Collider>()) {
    std::unique_ptr<btCollisionShape> shape = ShapeOf(*c);
    if (!shape) continue;
    Rigidbody* rb = c->AttachedRigidbody();
    if (rb && !c->isTrigger) {
      const float mass = rb->isKinematic ? 0.0f : 1.0f;
      btVector3 inertia(0, 0, 0);
      if (mass > 0) shape->calculateLocalInertia(mass, inertia);
      motions.push_back(std::make_unique<btDefaultMotionState>(PoseOf(*c)));
      auto body = std::make_unique<btRigidBody>(mass, motions.back().get(), shape.get(), inertia);
      if (rb->isKinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      } else {
        body->setAngularFactor(btVector3(0, 0, 0));
        const Vec3 v = rb->Velocity();
        moving.emplace_back(body.get(), btVector3(v.x, v.y, v.z));
      }
      body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body.get());
      objects.push_back(std::move(body));
    } else {
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape.get());
      object->setWorldTransform(PoseOf(*c));
      int flags = object->getCollisionFlags();
      if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      if (tuned) {
        // A trigger riding on a body moves with it (kinematic, awake); everything else stands still.
        flags |= rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        object->forceActivationState(rb ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
      }
      object->setCollisionFlags(flags);
      world.addCollisionObject(object.get());
      objects.push_back(std::move(object));
    }
    shapes.push_back(std::move(shape));
  }
  Measure(state, [&] {
    for (auto& [body, v] : moving) body->setLinearVelocity(v);
    world.stepSimulation(0.02f, 0);
  });
  state.SetLabel(std::string(kRealLevel) + ": the same " + std::to_string(objects.size()) + " objects" +
                 (tuned ? ", static ones static and asleep" : ", Bullet's defaults"));
  for (auto& o : objects) world.removeCollisionObject(o.get());
}
void BM_RealLevelPlainBullet(benchmark::State& state) { PlainBullet(state, false); }
void BM_RealLevelTunedBullet(benchmark::State& state) { PlainBullet(state, true); }
BENCHMARK(BM_RealLevelPlainBullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RealLevelTunedBullet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
