// NavMesh: building from boxes (floors, obstacles, turned and scaled boxes, bad input) and the queries.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "NavTestLevel.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

using namespace engine;
using namespace navtest;

namespace {

// Every point of a segment, sampled finely, keeps at least `clearance` from the block and the edges.
void ExpectSegmentClear(const Vec3& a, const Vec3& b, float clearance) {
  // Both ends are included: i = 0 gives a and i = 100 gives b, 101 samples in all.
  for (int i = 0; i <= 100; ++i) {
    Vec3 p = glm::mix(a, b, i / 100.0f);
    EXPECT_GE(Clearance(p), clearance) << "at (" << p.x << ", " << p.z << ")";
  }
}

// A thin 4 x 4 slab centred on the origin and turned about the x axis, so the angle is the slope
// of its top.
NavBox Tilted(float degrees) {
  NavBox b;
  b.transform = glm::rotate(Mat4(1.0f), glm::radians(degrees), Vec3(1, 0, 0));
  b.size = {4, 0.1f, 4};
  return b;
}

}  // namespace

TEST(NavMeshBuild, FloorWithBlockKeepsTheAgentRadiusFromEveryEdge) {
  auto mesh = NavMesh::Build(LBoxes());
  ASSERT_FALSE(mesh->Empty());
  EXPECT_GT(mesh->Stats().polygons, 0);
  const auto tris = mesh->Triangles();
  ASSERT_FALSE(tris.empty());
  ASSERT_EQ(tris.size() % 3, 0u);
  for (const Vec3& v : tris) {
    // The floor's centre is at -0.05 and it is 0.1 thick, so its top is at 0. The comparison is
    // exact: the height must not be rounded to a cell.
    EXPECT_EQ(v.y, 0.0f) << "the walkable surface lies exactly on the floor's top";
    EXPECT_GE(Clearance(v), kRadius) << "vertex (" << v.x << ", " << v.z << ")";
  }
  // The corridor is 2 wide and keeps the clearance on both sides.
  auto low = mesh->NearestPoint({5, 0, -1});
  auto high = mesh->NearestPoint({5, 0, 3});
  ASSERT_TRUE(low && high);
  // The two queries lie on either side of the corridor and snap to its borders, z = 0.375 and z =
  // 1.625. That leaves 1.25 of the 2 units.
  EXPECT_NEAR(high->z - low->z, 2.0f - 2 * kClearance, 1e-4f);
}

TEST(NavMeshBuild, NothingWalkableGivesAnEmptyMeshAndOneWarning) {
  struct Case {
    const char* what;
    std::vector<NavBox> boxes;
  };
  // The narrow floor is 0.4 wide where an agent of radius 0.3 needs 0.6. In the last case the
  // obstacle overhangs the floor by 0.5 on each side, so no rim is left to walk on.
  const Case cases[] = {
      {"no boxes", {}},
      {"only obstacles", {Box({0, 0.5f, 0}, {4, 1, 4}, NavArea::Obstacle)}},
      {"a floor too narrow for the agent", {Box({0, -0.05f, 0}, {0.4f, 0.1f, 5}, NavArea::Walkable)}},
      {"a floor tilted steeper than the slope limit", {Tilted(60)}},
      {"a floor covered by an obstacle",
       {Box({0, -0.05f, 0}, {4, 0.1f, 4}, NavArea::Walkable),
        Box({0, 0.5f, 0}, {5, 1, 5}, NavArea::Obstacle)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The capture is made anew for each case, so the count of one warning below is per mesh and
    // not a running total.
    LogCapture log;
    auto mesh = NavMesh::Build(c.boxes, {}, "Level 7");
    // A build with nothing to walk on still returns a mesh object. Callers may query it without a
    // null check and get no point, no corners, no hit and no triangles.
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->Empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Level 7'"));
    EXPECT_FALSE(mesh->NearestPoint({0, 0, 0}));
    EXPECT_TRUE(mesh->FindPath({0, 0, 0}, {1, 0, 1}).corners.empty());
    EXPECT_FALSE(mesh->Raycast({0, 0, 0}, {1, 0, 1}).hit);
    EXPECT_TRUE(mesh->Triangles().empty());
  }
}

TEST(NavMeshBuild, BoxesWithNonFiniteValuesAreLeftOutWithAWarning) {
  auto boxes = LBoxes();
  NavBox bad = Box({20, 0, 20}, {4, 0.1f, 4}, NavArea::Walkable);
  // Column 3 of a glm matrix is the translation, so this makes the box's x position not a number.
  bad.transform[3][0] = std::numeric_limits<float>::quiet_NaN();
  boxes.push_back(bad);
  LogCapture log;
  auto mesh = NavMesh::Build(boxes, {}, "Level");
  EXPECT_FALSE(mesh->Empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "non-finite"));
  // One bad box must not cost the level its good ones: the corridor's floor is still there.
  EXPECT_TRUE(mesh->NearestPoint(kStart));
}

TEST(NavMeshBuild, TurnedScaledAndRaisedBoxesPlaceTheirFloorWhereTheyAre) {
  // A 4 x 4 square turned 45 degrees reaches 2.83 along x; unturned it would end at 2.
  NavBox diamond;
  diamond.transform = glm::rotate(Mat4(1.0f), glm::radians(45.0f), Vec3(0, 1, 0));
  diamond.center = {0, -0.05f, 0};
  diamond.size = {4, 0.1f, 4};
  auto turned = NavMesh::Build({diamond});
  // The point lies past the unturned edge at 2, yet about 0.52 from the diamond's slanted sides,
  // more than the clearance of 0.375. The search reaches only 0.05 sideways, so the hit cannot be
  // snapped in from further inside.
  auto p = turned->NearestPoint({2.1f, 0, 0}, {0.05f, 1, 0.05f});
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->x, 2.1f, 1e-4f);

  // A unit box scaled by its matrix into a 6 x 1 run raised to y = 1.5.
  NavBox run;
  // The scale applies first, then the move. With the centre half a unit down, the unit box has its
  // top at local y = 0, which lands on y = 1.5. The run reaches x = 3, or 2.625 after the
  // clearance, so the query at 2.5 is still on it.
  run.transform = glm::scale(glm::translate(Mat4(1.0f), {0, 1.5f, 0}), {6, 0.2f, 1});
  run.center = {0, -0.5f, 0};
  auto scaled = NavMesh::Build({run});
  auto q = scaled->NearestPoint({2.5f, 1.5f, 0}, {0.05f, 1, 0.05f});
  ASSERT_TRUE(q);
  EXPECT_NEAR(q->x, 2.5f, 1e-4f);
  EXPECT_FLOAT_EQ(q->y, 1.5f);
  EXPECT_FALSE(scaled->NearestPoint({0, 1.5f, 0.9f}, {0.05f, 1, 0.05f})) << "the run is only 1 deep";

  // Mirrored (negative scale) boxes still have their floor on top.
  NavBox mirrored = Box({0, -0.05f, 0}, {4, 0.1f, 4}, NavArea::Walkable);
  // With y negated, the box's own top face ends up underneath, at y = -0.1. The floor has to come
  // from the face that is uppermost in the world, at y = 0.
  mirrored.transform = glm::scale(mirrored.transform, {-1, -1, 1});
  auto flipped = NavMesh::Build({mirrored});
  auto r = flipped->NearestPoint({0, 1, 0});
  ASSERT_TRUE(r);
  EXPECT_FLOAT_EQ(r->y, 0.0f);
}

TEST(NavMeshQuery, NearestPointSnapsToTheWalkableSurface) {
  auto mesh = NavMesh::Build(LBoxes());
  struct Case {
    const char* what;
    Vec3 query;
    bool found;
    Vec3 expect;
    float tolerance;
  };
  // The default search has to reach 1.375, from z = 3 to the border at z = 1.625, but not as far
  // as 5.375, which is what the point (3, 0, 7) would need to get out of the block.
  const Case cases[] = {
      {"a point on the floor stays", {5, 0, 1}, true, {5, 0, 1}, 1e-4f},
      {"a point above the floor drops onto it", {5, 1.5f, 1}, true, {5, 0, 1}, 1e-4f},
      {"a point inside the block comes out beside it", {4, 0, 3}, true, {4, 0, 2 - kClearance}, 1e-4f},
      {"a point past the floor's edge comes in by the clearance",
       {5, 0, -1},
       true,
       {5, 0, kClearance},
       1e-4f},
      {"a point far away has none", {50, 0, 50}, false, {}, 0},
      {"a point deep inside the block has none near", {3, 0, 7}, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = mesh->NearestPoint(c.query);
    ASSERT_EQ(p.has_value(), c.found);
    // Without a point there is nothing to compare, and an empty optional must not be dereferenced.
    if (!c.found) continue;
    EXPECT_NEAR(p->x, c.expect.x, c.tolerance);
    EXPECT_NEAR(p->z, c.expect.z, c.tolerance);
    EXPECT_EQ(p->y, 0.0f);
  }
  // A query that is not a number gives no point.
  EXPECT_FALSE(mesh->NearestPoint({std::numeric_limits<float>::quiet_NaN(), 0, 0}));
}

TEST(NavMeshQuery, PathGoesRoundTheBlockOnTheMesh) {
  auto mesh = NavMesh::Build(LBoxes());
  NavPath path = mesh->FindPath(kStart, kEnd);
  ASSERT_GE(path.corners.size(), 3u) << "the path turns at least once";
  EXPECT_TRUE(path.complete);
  EXPECT_NEAR(glm::distance(path.corners.front(), kStart), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(path.corners.back(), kEnd), 0.0f, 1e-4f);
  for (size_t i = 1; i < path.corners.size(); ++i)
    ExpectSegmentClear(path.corners[i - 1], path.corners[i], kRadius);
  // Round the corner of the block's clearance, near enough (the mesh bevels that corner).
  const Vec3 corner(8 + kClearance, 0, 2 - kClearance);
  // Each leg, to the corner at (8.375, 1.625) and on from it, is about 7.40 long, so the path
  // should measure about 14.80. The straight line through the block would be 11.31, which the next
  // check rules out.
  EXPECT_NEAR(path.Length(), glm::distance(kStart, corner) + glm::distance(corner, kEnd), 0.2f);
  EXPECT_GT(path.Length(), glm::distance(kStart, kEnd) + 2.0f);
}

TEST(NavMeshQuery, PathToAnIslandIsPartialAndEndsNearestTheGoal) {
  auto boxes = LBoxes();
  boxes.push_back(Box({15, -0.05f, 1}, {2, 0.1f, 2}, NavArea::Walkable));  // apart from the level by 4
  auto mesh = NavMesh::Build(boxes);
  NavPath path = mesh->FindPath(kStart, {15, 0, 1});
  ASSERT_FALSE(path.corners.empty());
  EXPECT_FALSE(path.complete);
  // The path ends on the level's own side of the gap, at its right border: 10 - 0.375 = 9.625.
  EXPECT_NEAR(path.corners.back().x, 10 - kClearance, 1e-4f);
}

TEST(NavMeshQuery, RaycastStopsAtTheBlockAndRunsFreeAlongTheCorridor) {
  auto mesh = NavMesh::Build(LBoxes());
  NavRaycastHit across = mesh->Raycast(kStart, kEnd);
  EXPECT_TRUE(across.hit);
  // The ray runs diagonally from (1, 1) and leaves the mesh at z = 1.625, after about 0.88 of its
  // 11.31 units.
  EXPECT_NEAR(across.position.z, 2 - kClearance, 1e-3f);
  EXPECT_LT(across.distance, glm::distance(kStart, kEnd));
  EXPECT_GT(glm::length(across.normal), 0.9f);

  NavRaycastHit along = mesh->Raycast(kStart, {9, 0, 1});
  EXPECT_FALSE(along.hit);
  // A ray that meets nothing reports its full length and its target, so callers can use the
  // position whether or not it hit.
  EXPECT_NEAR(along.distance, 8.0f, 1e-3f);
  EXPECT_NEAR(along.position.x, 9.0f, 1e-4f);
  EXPECT_EQ(along.position.y, 0.0f);
}

TEST(NavMeshBuild, ObstaclesCarveTheFloorUnderThemUnlessAnAgentFitsBeneath) {
  struct Case {
    const char* what;
    // Height of the obstacle's underside above the floor. The box is 1 high, so its centre goes at
    // bottom + 0.5.
    float bottom;
    bool floorUnderIt;
  };
  const Case cases[] = {
      {"standing on the floor", 0.0f, false},
      {"sunk into the floor", -0.5f, false},
      {"hanging lower than an agent", 1.0f, false},
      {"hanging higher than an agent", 2.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto mesh = NavMesh::Build({Box({0, -0.05f, 0}, {10, 0.1f, 10}, NavArea::Walkable),
                                Box({0, c.bottom + 0.5f, 0}, {2, 1, 2}, NavArea::Obstacle)});
    // The obstacle reaches 1 from the middle, so a search of 0.05 finds floor here only if the
    // floor under it was kept.
    auto p = mesh->NearestPoint({0, 0, 0}, {0.05f, 0.5f, 0.05f});
    EXPECT_EQ(p.has_value(), c.floorUnderIt);
  }
}

TEST(NavMeshBuild, AnObstacleThinnerThanACellStillCutsTheWay) {
  auto boxes = LBoxes();
  boxes.push_back(Box({5.03f, 0.5f, 1}, {0.02f, 1, 2}, NavArea::Obstacle));  // a fence across the bottom leg
  auto mesh = NavMesh::Build(boxes);
  NavPath path = mesh->FindPath(kStart, kEnd);
  // The fence spans x from 5.02 to 5.04, less than a sixth of a 0.125 cell, and the whole depth of
  // the leg. It has to block every cell it touches, however little of the cell it fills.
  EXPECT_FALSE(path.complete);
  ASSERT_FALSE(path.corners.empty());
  EXPECT_LT(path.corners.back().x, 5.0f - kRadius);
}
