// NavMeshSurface: which boxes a level's surface builds from, rebuilding, its lifetime in the service,
// and the navigation components as scene files name them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "NavTestLevel.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/nav/NavMeshService.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavModule.h"

using namespace engine;
using namespace navtest;

// The extra floors go in after the Level is made but before its first frame, so the one build at
// that frame has to sort them out. Each sits at its own x, 10 apart, which lets a point query tell
// which floors were taken.
TEST(NavMeshSurface, BuildsAtStartFromTheEnabledModifiersOfActiveObjectsBelowIt) {
  Runtime rt;
  Level level(rt);
  // Floors that must not count: on an inactive child, a disabled modifier, an object outside the level.
  auto addFloor = [&](const char* name, Vec3 at, Transform* parent) -> SceneObject& {
    auto& o = parent ? rt.CreateObject(name, *parent) : rt.CreateObject(name);
    o.GetTransform().SetPosition(at);
    o.AddComponent<NavMeshModifier>()->SetSize({4, 0.1f, 4});
    return o;
  };
  addFloor("Inactive", {20, -0.05f, 0}, &level.root->GetTransform()).SetActive(false);
  addFloor("Disabled", {30, -0.05f, 0}, &level.root->GetTransform())
      .GetComponent<NavMeshModifier>()
      ->SetEnabled(false);
  addFloor("Elsewhere", {40, -0.05f, 0}, nullptr);
  addFloor("Counted", {50, -0.05f, 0}, &level.root->GetTransform());
  // Adding the component only marks a build as due. Until the first step there is no mesh, so
  // Mesh() is null and callers have to check it.
  EXPECT_TRUE(level.surface->BuildPending());
  EXPECT_EQ(level.surface->Mesh(), nullptr);

  rt.Step();
  EXPECT_FALSE(level.surface->BuildPending());
  auto mesh = level.surface->Mesh();
  ASSERT_NE(mesh, nullptr);
  // Three boxes: the level's Floor and Block, plus "Counted".
  EXPECT_EQ(level.surface->CollectBoxes().size(), 3u);
  // The search reaches only 0.1 sideways, so a hit means floor at that very spot and not one
  // snapped to from elsewhere.
  EXPECT_TRUE(mesh->NearestPoint(kStart, {0.1f, 0.5f, 0.1f}));
  EXPECT_TRUE(mesh->NearestPoint({50, 0, 0}, {0.1f, 0.5f, 0.1f}));
  for (float x : {20.0f, 30.0f, 40.0f}) EXPECT_FALSE(mesh->NearestPoint({x, 0, 0}, {0.1f, 0.5f, 0.1f})) << x;
  EXPECT_EQ(rt.GetService<NavMeshService>().MeshCount(), 1);
}

// The agent is given its destination once. After the rebuild nobody calls SetDestination again, so
// a partial path at the end shows that it replanned by itself on the new mesh.
TEST(NavMeshSurface, RebuildingAfterTheLevelChangesReplansItsAgents) {
  Runtime rt;
  Level level(rt);
  NavMeshAgent& agent = level.AddAgent("Officer", kStart);
  rt.Step();
  agent.SetDestination(kEnd);
  rt.StepFrames(10);
  // The way has to be whole before the wall goes up, or the partial path at the end would prove
  // nothing.
  ASSERT_FALSE(agent.PathPartial());

  // A wall across the bottom leg at x = 5 cuts the way round.
  auto& wall = rt.CreateObject("Wall", level.root->GetTransform());
  // The wall is 0.5 thick and 2 deep round (5, 1): x from 4.75 to 5.25 and z from 0 to 2, the full
  // width of the bottom leg.
  wall.GetTransform().SetPosition({5, 0.5f, 1});
  auto* m = wall.AddComponent<NavMeshModifier>();
  m->SetArea(NavArea::Obstacle);
  m->SetSize({0.5f, 1, 2});
  ASSERT_TRUE(level.surface->BuildNavMesh());
  EXPECT_EQ(rt.GetService<NavMeshService>().MeshCount(), 1) << "the new mesh replaces the old";
  rt.StepFrames(300);
  EXPECT_TRUE(agent.PathPartial());
  // The near face is at x = 4.75 and the mesh keeps 0.375 from it, so the agent ends at 4.375.
  EXPECT_NEAR(agent.GetTransform().Position().x, 4.75f - kClearance, 1e-3f) << "it walks as near as it can";
}

TEST(NavMeshSurface, DestroyingTheLevelTakesItsMeshOutOfPlay) {
  Runtime rt;
  Level level(rt);
  rt.Step();
  NavMeshService& service = rt.GetService<NavMeshService>();
  ASSERT_EQ(service.MeshCount(), 1);
  EXPECT_NE(service.MeshNear(kStart, NavMesh::kSnapExtents), nullptr);
  // The mesh is looked for again only after a step, once the destruction has gone through. The
  // service belongs to the runtime, so the reference to it stays good.
  rt.Destroy(*level.root);
  rt.Step();
  EXPECT_EQ(service.MeshCount(), 0);
  EXPECT_EQ(service.MeshNear(kStart, NavMesh::kSnapExtents), nullptr);
}

TEST(NavMeshSurface, SceneFilesNameTheComponentsAndTheirFields) {
  // The type names in the file resolve through the registry, so this has to come before LoadScene.
  RegisterNavComponents();
  const nlohmann::json doc = R"({"objects": [{
    "id": 1, "name": "Level",
    "components": [{"type": "NavMeshSurface", "agentRadius": 0.4, "cellSize": 0.125}],
    "children": [
      {"id": 2, "name": "Floor", "position": [5, -0.05, 5], "scale": [10, 0.1, 10],
       "components": [{"type": "NavMeshModifier"}]},
      {"id": 3, "name": "Block", "position": [4, 0.5, 6],
       "components": [{"type": "NavMeshModifier", "area": "Obstacle", "size": [8, 1, 8]}]},
      {"id": 4, "name": "Officer", "position": [1, 0, 1],
       "components": [{"type": "NavMeshAgent", "speed": 2, "angularSpeed": 240, "acceleration": 4,
                       "stoppingDistance": 0.5, "autoBraking": false}]}
    ]}]})"_json;
  Runtime rt;
  Scene& scene = rt.CreateScene("Level 1");
  ASSERT_TRUE(SceneFile::LoadScene(rt, scene, doc, "Level 1"));
  auto* agent = rt.FindObjectOfType<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_FLOAT_EQ(agent->Speed(), 2.0f);
  EXPECT_FLOAT_EQ(agent->AngularSpeed(), 240.0f);
  EXPECT_FLOAT_EQ(agent->Acceleration(), 4.0f);
  EXPECT_FLOAT_EQ(agent->StoppingDistance(), 0.5f);
  EXPECT_FALSE(agent->AutoBraking());

  rt.Step();
  auto* surface = rt.FindObjectOfType<NavMeshSurface>();
  ASSERT_NE(surface, nullptr);
  ASSERT_NE(surface->Mesh(), nullptr);
  EXPECT_FLOAT_EQ(surface->Mesh()->Settings().agentRadius, 0.4f);
  EXPECT_FLOAT_EQ(surface->Mesh()->Settings().cellSize, 0.125f);
  // The block from the file carves: inside it there is no floor, and the agent walks round it.
  EXPECT_FALSE(surface->Mesh()->NearestPoint({3, 0, 7}));
  // The way round is a little under 15 units, about 7.5 s at speed 2, so 600 frames (10 s) leave
  // time to spare.
  ASSERT_TRUE(agent->SetDestination(kEnd));
  rt.StepFrames(600);
  // The agent halts its stopping distance short of the goal, even with auto braking off.
  EXPECT_NEAR(glm::distance(agent->GetTransform().Position(), kEnd), 0.5f, 1e-3f);

  LogCapture log;
  const nlohmann::json bad = R"({"objects": [{"id": 1, "name": "Wall",
    "components": [{"type": "NavMeshModifier", "area": "Lava"}]}]})"_json;
  // One unknown area name fails the load, and the error quotes the name it could not read.
  EXPECT_FALSE(SceneFile::LoadScene(rt, rt.CreateScene("Bad"), bad, "Bad"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Lava"));
}
