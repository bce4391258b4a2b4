// The view cone: the fan outline and its wall edges, the mesh built for drawn frames in the cone's
// own space, and the sight test's angle, walls and faults.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "GameplayEvents.h"
#include "GameplaySceneTest.h"
#include "GameplayTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/FieldOfView.h"

using engine::Vec3;

namespace {

using Cast = FieldOfView::ViewCastInfo;

// Rays in an open field of radius 5; with `wallFrom` set, every ray right of that yaw hits a wall
// at distance 2.
FieldOfView::ViewCaster Field(float wallFrom = 1000.0f) {
  return [wallFrom](float angle) {
    const float r = angle * engine::Math::kDeg2Rad;
    const Vec3 dir(std::sin(r), 0, std::cos(r));
    if (angle > wallFrom) return Cast{true, dir * 2.0f, 2.0f, angle};
    return Cast{false, dir * 5.0f, 5.0f, angle};
  };
}

TEST(FieldOfViewOutline, OneRayPerStepAcrossTheConeInTheOpen) {
  struct Case {
    float viewAngle, resolution, yaw;
    size_t points;
  };
  for (const Case c :
       {Case{90, 1, 0, 91}, Case{90, 0.5f, 30, 46}, Case{60, 0.1f, 0, 7}, Case{10, 0.1f, 0, 2}}) {
    std::vector<Vec3> out;
    FieldOfView::BuildOutline({c.yaw, c.viewAngle, c.resolution, 4, 0.5f}, Field(), out);
    ASSERT_EQ(out.size(), c.points) << c.viewAngle << " at " << c.resolution;
    // First and last rays lie on the cone's edges.
    const float first = std::atan2(out.front().x, out.front().z) * engine::Math::kRad2Deg;
    EXPECT_NEAR(first, c.yaw - c.viewAngle / 2, 1e-3f);
    for (const Vec3& p : out) EXPECT_NEAR(glm::length(p), 5.0f, 1e-4f);
  }
}

TEST(FieldOfViewOutline, AWallEdgeAddsRefinedPointsOnBothSides) {
  std::vector<Vec3> open, walled;
  FieldOfView::BuildOutline({0, 90, 1, 6, 0.5f}, Field(), open);
  FieldOfView::BuildOutline({0, 90, 1, 6, 0.5f}, Field(10.3f), walled);
  ASSERT_EQ(walled.size(), open.size() + 2);
  // The refined pair brackets the edge at 10.3 degrees, closer than the one-degree rays do.
  const auto yaw = [](const Vec3& p) { return std::atan2(p.x, p.z) * engine::Math::kRad2Deg; };
  const Vec3 a = walled[55 + 1], b = walled[55 + 2];  // after the rays at -45 .. 10
  EXPECT_NEAR(glm::length(a), 5.0f, 1e-4f);
  EXPECT_NEAR(glm::length(b), 2.0f, 1e-4f);
  EXPECT_LE(yaw(a), 10.3f);
  EXPECT_GE(yaw(b), 10.3f);
  EXPECT_LT(yaw(b) - yaw(a), 1.0f / 32.0f);
}

TEST(FieldOfViewOutline, RefinementWithoutIterationsAddsNothingAndNoRaysGiveAnEmptyOutline) {
  std::vector<Vec3> out;
  FieldOfView::BuildOutline({0, 90, 1, 0, 0.5f}, Field(10.3f), out);
  EXPECT_EQ(out.size(), 91u);
  FieldOfView::BuildOutline({0, 0, 1, 4, 0.5f}, Field(), out);
  EXPECT_TRUE(out.empty());
  FieldOfView::BuildOutline({0, 90, -1, 4, 0.5f}, Field(), out);
  EXPECT_TRUE(out.empty());
}

class FieldOfViewTest : public GameplaySceneTest<GameplayEvents> {
 protected:
  FieldOfViewTest() : GameplaySceneTest(0) {}

  void Room() {
    level.AddFloor(-6, -6, 6, 6);
    level.BuildNavMesh();
  }
  // A standing officer at the origin facing +z.
  FieldOfView& Cone(float heading = 0) {
    level.RegisterVariant("Prefabs/Police/Police", "Test/StillPolice", [](nlohmann::json& root) {
      for (auto& c : root["components"])
        if (c["type"] == "EnemyBase") c["staticRotate"] = true;
    });
    EnemyBase& officer = *level.Spawn("Test/StillPolice", {0, 0, 0}, heading).GetComponent<EnemyBase>();
    return *officer.Cone();
  }
  // A bare sight marker (what the cat's Target is) at a point on the cone's height.
  engine::SceneObject& Marker(const Vec3& at, const char* tag = "Player") {
    engine::SceneObject& m = rt.CreateObject("Target", level.LevelRoot().GetTransform());
    m.SetTag(tag);
    m.SetLayer(10);
    m.GetTransform().SetPosition(at);
    auto* s = m.AddComponent<engine::SphereCollider>();
    s->radius = 0.12f;
    s->isTrigger = true;
    return m;
  }
};

TEST_F(FieldOfViewTest, MeshIsAFanInTheConesOwnSpaceClippedByWalls) {
  Room();
  FieldOfView& cone = Cone(90);
  rt.Step();
  // A run without a window draws nothing, so the cone builds no mesh of its own accord.
  EXPECT_EQ(cone.ViewMesh()->VertexCount(), 0);
  cone.DrawFieldOfView();
  const engine::Mesh& mesh = *cone.ViewMesh();
  EXPECT_EQ(mesh.Name(), "View Mesh");
  ASSERT_EQ(mesh.VertexCount(), 92);  // origin + 91 rays
  EXPECT_EQ(mesh.TriangleCount(), 90);
  EXPECT_EQ(mesh.Vertices()[0], Vec3(0.0f));
  for (int i = 1; i < mesh.VertexCount(); ++i) {
    EXPECT_NEAR(glm::length(mesh.Vertices()[i]), cone.viewRadius, 1e-3f);
    EXPECT_NEAR(mesh.Vertices()[i].y, 0.0f, 1e-4f);
  }
  // Local space: the middle ray points along the cone's own forward whatever its heading.
  EXPECT_NEAR(mesh.Vertices()[46].z, cone.viewRadius, 1e-3f);
  // The fan faces up.
  for (const Vec3& n : mesh.Normals()) EXPECT_GT(n.y, 0.99f);

  // A wall block two units ahead clips the middle of the fan.
  level.AddWall(2, 0, 2, 0);
  rt.Step();
  cone.DrawFieldOfView();
  float nearest = 100;
  for (int i = 1; i < cone.ViewMesh()->VertexCount(); ++i)
    nearest = std::min(nearest, glm::length(cone.ViewMesh()->Vertices()[i]));
  EXPECT_NEAR(nearest, 1.5f, 0.05f);
  EXPECT_GT(cone.ViewMesh()->VertexCount(), 92);  // refined wall edges
}

TEST_F(FieldOfViewTest, TargetsInsideHalfTheAngleAreSeenOthersNot) {
  Room();
  struct Case {
    float yawOff;
    float distance;
    bool seen;
  };
  for (const Case c : {Case{0, 3, true}, Case{44, 3, true}, Case{46, 3, false}, Case{-44, 4.5f, true},
                       Case{-46, 3, false}, Case{0, 5.3f, false}, Case{180, 2, false}}) {
    FieldOfView& cone = Cone();
    const float r = c.yawOff * engine::Math::kDeg2Rad;
    const Vec3 origin = cone.GetTransform().Position();
    engine::SceneObject& m = Marker(origin + Vec3(std::sin(r), 0, std::cos(r)) * c.distance);
    cone.FindVisibleTargets();
    EXPECT_EQ(cone.VisibleTargets().size(), c.seen ? 1u : 0u) << c.yawOff << " at " << c.distance;
    EXPECT_EQ(cone.IsAlerted(), c.seen);
    rt.DestroyImmediate(m);
    rt.DestroyImmediate(*cone.Owner().Parent());
  }
}

TEST_F(FieldOfViewTest, SightSearchRunsFiveTimesASecondFromCreation) {
  Room();
  FieldOfView& cone = Cone();
  Marker(cone.GetTransform().Position() + Vec3(0, 0, 3));
  rt.StepSeconds(0.15);
  EXPECT_TRUE(events.endGames.empty());
  rt.StepSeconds(0.1);
  ASSERT_EQ(events.endGames.size(), 1u);
  EXPECT_FALSE(events.endGames[0].isWin);
}

TEST_F(FieldOfViewTest, AMarkerTaggedAsAPetWithoutPrincesIsIgnoredWithAWarning) {
  Room();
  FieldOfView& cone = Cone();
  Marker(cone.GetTransform().Position() + Vec3(0, 0, 3), "PetRescue");
  cone.FindVisibleTargets();
  EXPECT_TRUE(cone.VisibleTargets().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "carries no Princes"));
}

TEST_F(FieldOfViewTest, AConeWithNoRaysDrawsNothingAndSaysSoOnce) {
  Room();
  FieldOfView& cone = Cone();
  cone.viewAngle = 0;
  for (int i = 0; i < 3; ++i) cone.DrawFieldOfView();
  EXPECT_EQ(cone.ViewMesh()->VertexCount(), 1);
  EXPECT_EQ(cone.ViewMesh()->TriangleCount(), 0);
  int warnings = 0;
  for (const auto& e : log.Entries()) warnings += e.text.find("gives no rays") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
