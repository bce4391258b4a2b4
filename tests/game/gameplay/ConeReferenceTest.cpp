// The view cone against a recording: a room of walls, pillars, a turned block, a sliding wall and
// one that comes and goes, three officers turned and moved by script and sight markers walking
// through their cones; on every frame each cone's sight result, and on sampled frames each cone's
// drawn mesh, must match what was recorded (cone_reference.txt beside this file). The recording
// pins down the cone's behaviour while its ray casting and mesh building are reworked for speed.
//
// To record anew (only when the cone's behaviour is meant to change): run this test with
// TIPTOE_RECORD_CONES=1 and commit the rewritten file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "GameplayEvents.h"
#include "GameplayTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/GameplayTags.h"

using engine::Vec3;

namespace {

const std::string kReference = std::string(TIPTOE_ASSETS_DIR) + "/../tests/game/gameplay/cone_reference.txt";
constexpr int kFrames = 420;
constexpr int kMeshEvery = 30;

class ConeRecording {
 public:
  engine::LogCapture log;
  GameplayEvents events;
  engine::Runtime rt{GameplayTestScene::Options()};
  GameplayTestScene level{rt};
  std::vector<FieldOfView*> cones;
  std::vector<engine::SceneObject*> officers;
  std::vector<engine::SceneObject*> markers;
  engine::SceneObject* slidingWall = nullptr;
  engine::SceneObject* blinkingWall = nullptr;

  ConeRecording() {
    level.AddFloor(-8, -8, 8, 8);
    for (float a : {-8.0f, 8.0f}) {
      level.AddWall(-8, a, 8, a);
      level.AddWall(a, -7, a, 7);
    }
    level.AddWall(-3, -3, -2, -2);
    level.AddWall(3, 2, 3, 4);
    level.AddWall(0, 5, 1, 5);
    Obstacle<engine::SphereCollider>("Pillar", {-4, 0.5f, 3}, 0).radius = 0.7f;
    Obstacle<engine::BoxCollider>("Turned", {4, 0.5f, -3}, 35).size = Vec3(2.2f, 1, 0.6f);
    slidingWall = &Obstacle<engine::BoxCollider>("Sliding", {0, 0.5f, -5}, 0).Owner();
    slidingWall->GetComponent<engine::BoxCollider>()->size = Vec3(3, 1, 0.5f);
    blinkingWall = &Obstacle<engine::BoxCollider>("Blinking", {-5, 0.5f, -1}, 90).Owner();
    blinkingWall->GetComponent<engine::BoxCollider>()->size = Vec3(2, 1, 0.5f);
    level.BuildNavMesh();

    level.RegisterVariant("Prefabs/Police/Police", "Test/ScriptedPolice", [](nlohmann::json& root) {
      for (auto& c : root["components"])
        if (c["type"] == "EnemyBase") c["staticRotate"] = true;
    });
    const Vec3 starts[] = {{-5, 0, -5}, {5, 0, 5}, {0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
      engine::SceneObject& o = level.Spawn("Test/ScriptedPolice", starts[i], 120.0f * i);
      FieldOfView& cone = *o.GetComponent<EnemyBase>()->Cone();
      // Every field that shapes the cone, so the recording does not hang on the template's values.
      cone.viewRadius = 4.5f + i;
      cone.viewAngle = 70.0f + 25.0f * i;
      cone.meshResolution = i == 1 ? 0.5f : 1.0f;
      cone.edgeResolveIterations = 4 + i;
      cone.edgeDstThreshold = 0.5f;
      cone.targetMask = engine::LayerMask(GameplayLayers::Bit(GameplayLayers::kSightTarget));
      cone.obstacleMask = engine::LayerMask(GameplayLayers::Bit(GameplayLayers::kWall));
      officers.push_back(&o);
      cones.push_back(&cone);
    }
    for (int i = 0; i < 4; ++i) {
      engine::SceneObject& m = rt.CreateObject("Target", level.LevelRoot().GetTransform());
      m.SetTag("Player");
      m.SetLayer(GameplayLayers::kSightTarget);
      auto* s = m.AddComponent<engine::SphereCollider>();
      s->radius = 0.12f;
      s->isTrigger = true;
      markers.push_back(&m);
    }
    Pose(0);
  }

  template <class Shape>
  Shape& Obstacle(const char* name, const Vec3& at, float yaw) {
    engine::SceneObject& o = rt.CreateObject(name, level.LevelRoot().GetTransform());
    o.SetLayer(GameplayLayers::kWall);
    o.GetTransform().SetPositionAndRotation(at, engine::Math::Euler(0, yaw, 0));
    return *o.AddComponent<Shape>();
  }

  // Where everything scripted stands before frame f.
  void Pose(int f) {
    const float t = static_cast<float>(f) / 60.0f;
    const Vec3 centres[] = {{-4, 0, -4}, {4, 0, 4}, {0, 0, 0.5f}};
    for (int i = 0; i < 3; ++i) {
      const float k = static_cast<float>(i);
      const Vec3 at =
          centres[i] + Vec3(std::sin(t * (0.7f + 0.2f * k)), 0, std::cos(t * (0.5f + 0.3f * k))) * 1.5f;
      officers[i]->GetTransform().SetPositionAndRotation(at,
                                                         engine::Math::Euler(0, 120.0f * k + 95.0f * t, 0));
    }
    for (int i = 0; i < 4; ++i) {
      const float k = static_cast<float>(i);
      const Vec3 at(6.5f * std::sin(t * (0.9f + 0.35f * k) + k), 0.5f,
                    6.5f * std::cos(t * (0.6f + 0.25f * k) + 2 * k));
      markers[i]->GetTransform().SetPosition(at);
    }
    slidingWall->GetTransform().SetPosition({3.0f * std::sin(t * 1.3f), 0.5f, -5});
    blinkingWall->SetActive((f / 45) % 2 == 0);
  }

  // One line per frame: each cone's seen targets and alert, each officer's catch state.
  std::string SightLine(int f) const {
    std::ostringstream s;
    s << "S " << f;
    for (size_t i = 0; i < cones.size(); ++i)
      s << ' ' << cones[i]->VisibleTargets().size() << (cones[i]->IsAlerted() ? 'a' : '-')
        << (officers[i]->GetComponent<EnemyBase>()->IsDeathPlayer() ? 'x' : '-');
    return s.str();
  }

  // The cone's mesh, built for a drawn frame: its vertices in the cone's own space.
  std::string MeshLine(int f, int i) const {
    cones[static_cast<size_t>(i)]->DrawFieldOfView();
    const engine::Mesh& mesh = *cones[static_cast<size_t>(i)]->ViewMesh();
    std::ostringstream s;
    s << "M " << f << ' ' << i << ' ' << mesh.VertexCount() << ' ' << mesh.TriangleCount();
    char buf[64];
    for (const Vec3& v : mesh.Vertices()) {
      std::snprintf(buf, sizeof buf, " %.4f %.4f %.4f", v.x, v.y, v.z);
      s << buf;
    }
    return s.str();
  }

  std::vector<std::string> Play() {
    std::vector<std::string> lines;
    for (int f = 1; f <= kFrames; ++f) {
      Pose(f);
      rt.Step();
      lines.push_back(SightLine(f));
      if (f % kMeshEvery == 0)
        for (int i = 0; i < static_cast<int>(cones.size()); ++i) lines.push_back(MeshLine(f, i));
    }
    return lines;
  }
};

std::vector<double> Numbers(const std::string& line) {
  std::istringstream in(line.substr(2));
  std::vector<double> out;
  double v;
  while (in >> v) out.push_back(v);
  return out;
}

TEST(ConeReference, DrawnMeshesAndSightAgreeWithTheRecording) {
  ConeRecording recording;
  const std::vector<std::string> lines = recording.Play();
  if (std::getenv("TIPTOE_RECORD_CONES")) {
    std::ofstream out(kReference);
    for (const std::string& l : lines) out << l << '\n';
    GTEST_SKIP() << "recorded " << lines.size() << " lines to " << kReference;
  }
  std::ifstream in(kReference);
  ASSERT_TRUE(in) << "no recording at " << kReference;
  std::vector<std::string> expected;
  for (std::string l; std::getline(in, l);) expected.push_back(l);
  ASSERT_EQ(lines.size(), expected.size());

  int seenFrames = 0, caught = 0, meshes = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    if (lines[n][0] == 'S') {
      EXPECT_EQ(lines[n], expected[n]);  // the sight rule and its timing are exact
      std::istringstream tokens(lines[n].substr(2));
      int frame;
      tokens >> frame;
      for (std::string t; tokens >> t;) {
        seenFrames += t[0] != '0' ? 1 : 0;
        caught += t.back() == 'x' ? 1 : 0;
      }
      continue;
    }
    ++meshes;
    const std::vector<double> got = Numbers(lines[n]), want = Numbers(expected[n]);
    ASSERT_EQ(got.size(), want.size())
        << "mesh line " << n << ": " << lines[n].substr(0, 24) << " vs " << expected[n].substr(0, 24);
    for (size_t k = 0; k < got.size(); ++k)
      ASSERT_NEAR(got[k], want[k], 2e-3) << "mesh line " << n << " value " << k;
  }
  // The recording is worth something: sight found targets, a catch happened, walls clipped cones.
  EXPECT_GT(seenFrames, 0);
  EXPECT_GT(caught, 0);
  EXPECT_EQ(meshes, 3 * (kFrames / kMeshEvery));
}

}  // namespace
