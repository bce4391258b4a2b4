// ShapeGeometry: the exact shape tests under the queries, at their edges: rays starting on or in a
// surface, grazing rays, turned and long shapes, and touching spheres.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/detail/ShapeGeometry.h"

using namespace engine;
using namespace engine::detail;

namespace {

// The sizes are half extents, so Vec3(1) gives a box from -1 to 1 on each axis, two units wide.
// The default rotation is the identity, with w written first.
ShapeGeometry Box(Vec3 position, Vec3 half, Quat rotation = Quat(1, 0, 0, 0)) {
  ShapeGeometry g;
  g.kind = ShapeKind::Box;
  g.position = position;
  g.halfExtents = half;
  g.rotation = rotation;
  return g;
}
ShapeGeometry Sphere(Vec3 position, float r) {
  ShapeGeometry g;
  g.kind = ShapeKind::Sphere;
  g.position = position;
  g.radius = r;
  return g;
}
// halfSegment measures only the core line and leaves out the round caps. With r 0.5, halfSegment 2
// and axis 2 the shape runs along z from -2.5 to 2.5. Axis 0, 1 or 2 selects x, y or z.
ShapeGeometry Capsule(Vec3 position, float r, float halfSegment, int axis) {
  ShapeGeometry g;
  g.kind = ShapeKind::Capsule;
  g.position = position;
  g.radius = r;
  g.halfSegment = halfSegment;
  g.axis = axis;
  return g;
}

struct RayEdgeCase {
  const char* name;
  ShapeGeometry shape;
  Vec3 origin, direction;
  bool hits;
  // Read only when hits is true; the 0 in the missing cases is a filler.
  float distance;
};

const RayEdgeCase kRayEdges[] = {
    {"BoxFromOutside", Box(Vec3(0.0f), Vec3(1.0f)), Vec3(-3, 0, 0), Vec3(1, 0, 0), true, 2.0f},
    {"BoxFromInside", Box(Vec3(0.0f), Vec3(1.0f)), Vec3(0.5f, 0, 0), Vec3(1, 0, 0), false, 0},
    {"BoxFromTheSurfaceInward", Box(Vec3(0.0f), Vec3(1.0f)), Vec3(-1, 0, 0), Vec3(1, 0, 0), true, 0.0f},
    {"BoxFromTheSurfaceOutward", Box(Vec3(0.0f), Vec3(1.0f)), Vec3(-1, 0, 0), Vec3(-1, 0, 0), false, 0},
    {"BoxBehindTheRay", Box(Vec3(0.0f), Vec3(1.0f)), Vec3(3, 0, 0), Vec3(1, 0, 0), false, 0},
    {"BoxParallelOutside", Box(Vec3(0.0f), Vec3(1.0f)), Vec3(-3, 1.5f, 0), Vec3(1, 0, 0), false, 0},
    {"BoxTurned45", Box(Vec3(0.0f), Vec3(1.0f), glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0))),
     Vec3(-5, 0, 0), Vec3(1, 0, 0), true, 5.0f - std::sqrt(2.0f)},
    {"SphereFromInside", Sphere(Vec3(0.0f), 1), Vec3(0.2f, 0, 0), Vec3(1, 0, 0), false, 0},
    {"SphereBehind", Sphere(Vec3(0.0f), 1), Vec3(3, 0, 0), Vec3(1, 0, 0), false, 0},
    {"SphereMissedSideways", Sphere(Vec3(0.0f), 1), Vec3(-3, 1.01f, 0), Vec3(1, 0, 0), false, 0},
    {"CapsuleAlongItsAxis", Capsule(Vec3(0.0f), 0.5f, 2.0f, 2), Vec3(0, 0, -5), Vec3(0, 0, 1), true, 2.5f},
    {"CapsuleSideAcross", Capsule(Vec3(0.0f), 0.5f, 2.0f, 2), Vec3(-5, 0, 1.5f), Vec3(1, 0, 0), true, 4.5f},
    {"CapsuleCapCorner", Capsule(Vec3(0.0f), 0.5f, 2.0f, 2), Vec3(-5, 0, 2.3f), Vec3(1, 0, 0), true,
     5.0f - 0.4f},
    {"CapsuleFromInsideTheCap", Capsule(Vec3(0.0f), 0.5f, 2.0f, 2), Vec3(0, 0, 2.3f), Vec3(1, 0, 0), false,
     0},
};

class RayEdges : public ::testing::TestWithParam<RayEdgeCase> {};

TEST_P(RayEdges, EntryDistance) {
  const RayEdgeCase& c = GetParam();
  // No case expects a negative distance, so a hit that left d unwritten would fail the check
  // below.
  float d = -1;
  Vec3 n;
  bool hit = RayEntry(c.shape, c.origin, glm::normalize(c.direction), 100.0f, d, n);
  ASSERT_EQ(hit, c.hits);
  if (!hit) return;
  EXPECT_NEAR(d, c.distance, 1e-5f);
  EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
  EXPECT_LE(glm::dot(n, c.direction), 1e-6f) << "the normal faces the ray";
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, RayEdges, ::testing::ValuesIn(kRayEdges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SphereOverlap, TouchingInsideAndApart) {
  const ShapeGeometry box = Box(Vec3(0.0f), Vec3(1.0f));
  EXPECT_TRUE(OverlapsSphere(box, Vec3(2, 0, 0), 1.0f)) << "touching a face";
  EXPECT_TRUE(OverlapsSphere(box, Vec3(0.0f), 0.1f)) << "inside";
  EXPECT_TRUE(OverlapsSphere(box, Vec3(0.0f), 10.0f)) << "around";
  // The box is nearest at (1, 1, 0). The gap is only 1 on x and on y, so comparing the axes one by
  // one with 1.4 would wrongly report an overlap.
  EXPECT_FALSE(OverlapsSphere(box, Vec3(2, 2, 0), 1.4f)) << "short of the edge, which is sqrt(2) away";
  EXPECT_TRUE(OverlapsSphere(box, Vec3(2, 2, 0), 1.415f));
  const ShapeGeometry cap = Capsule(Vec3(0.0f), 0.5f, 1.0f, 1);
  // The capsule's tip is at y 1 + 0.5 = 1.5, just where the sphere's lowest point lies; contact
  // counts as overlap.
  EXPECT_TRUE(OverlapsSphere(cap, Vec3(0, 2.0f, 0), 0.5f));
  EXPECT_FALSE(OverlapsSphere(cap, Vec3(0, 2.01f, 0), 0.5f));
  EXPECT_TRUE(OverlapsSphere(cap, Vec3(1.0f, 0.9f, 0), 0.5f));
}

TEST(Containment, SurfacePointsAreNotInside) {
  // Containment is strict, unlike the sphere overlap above, where contact is enough.
  EXPECT_FALSE(ContainsPoint(Box(Vec3(0.0f), Vec3(1.0f)), Vec3(1, 0, 0)));
  EXPECT_TRUE(ContainsPoint(Box(Vec3(0.0f), Vec3(1.0f)), Vec3(0.999f, 0, 0)));
  EXPECT_FALSE(ContainsPoint(Sphere(Vec3(0.0f), 1), Vec3(0, 1, 0)));
  // x 1.4 is past the segment end at 1 but inside the cap, which reaches 1.5.
  EXPECT_TRUE(ContainsPoint(Capsule(Vec3(0.0f), 0.5f, 1.0f, 0), Vec3(1.4f, 0, 0)));
  EXPECT_FALSE(ContainsPoint(Capsule(Vec3(0.0f), 0.5f, 1.0f, 0), Vec3(0, 0.6f, 0)));
}

TEST(ShapeBounds, BoundsOfEachShape) {
  Bounds b = BoundsOf(Capsule(Vec3(1, 2, 3), 0.5f, 1.0f, 0));
  EXPECT_EQ(b.center, Vec3(1, 2, 3));
  EXPECT_NEAR(b.extents.x, 1.5f, 1e-6f);
  EXPECT_NEAR(b.extents.y, 0.5f, 1e-6f);
  b = BoundsOf(Sphere(Vec3(0.0f), 2));
  EXPECT_EQ(b.extents, Vec3(2.0f));
  // This corner is outside the sphere but on the boundary of its bounds, which counts as
  // contained.
  EXPECT_TRUE(b.Contains(Vec3(2, 2, 2)));
  // The second bounds start at x 2.5 - 0.5 = 2, exactly where the first end; at 2.6 they leave a
  // gap of 0.1.
  EXPECT_TRUE(b.Intersects(Bounds{Vec3(2.5f, 0, 0), Vec3(0.5f)}));
  EXPECT_FALSE(b.Intersects(Bounds{Vec3(2.6f, 0, 0), Vec3(0.5f)}));
}

}  // namespace
