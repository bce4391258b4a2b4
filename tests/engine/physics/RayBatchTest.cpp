// A batch of rays from one origin answers as single rays do: the same collider, point, normal and
// distance for every ray of a fan over boxes (turned and not), spheres, capsules, triggers, bodies,
// a collider holding the origin and colliders out of reach.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/physics/RayBatch.h"

namespace {

using namespace physics_test;

class RayBatchTest : public ::testing::Test {
 protected:
  Runtime rt{OneStepPerFrame()};
  PhysicsWorld& world = PhysicsWorld::Of(rt);

  void SetUp() override {
    MakeBox(rt, "Wall", {0, 0, 3}, {4, 1, 0.5f});
    MakeBox(rt, "Turned", {-2.5f, 0, 1}, {2, 1, 0.4f}).GetTransform().SetRotation(Math::Euler(0, 35, 0));
    MakeSphere(rt, "Ball", {2, 0, 1.5f}, 0.6f);
    MakeSphere(rt, "Trigger", {0, 0, -2}, 0.8f, true);
    MakeBox(rt, "Body", {-1, 0, -3}, Vec3(1), false, Body::Dynamic);
    MakeBox(rt, "Around", {0, 0, 0}, {0.3f, 0.3f, 0.3f});  // holds the origin: never hit
    MakeBox(rt, "Far", {0, 0, 9}, Vec3(2));                // beyond the reach
    SceneObject& pill = rt.CreateObject("Pill");
    pill.GetTransform().SetPosition({3, 0, -1});
    pill.AddComponent<CapsuleCollider>();
    MakeBox(rt, "Twin", {0, 0, 3}, {4, 1, 0.5f});  // the same box again: ties go to the older one
    rt.Step();
  }
};

// Fans from the middle, from beside the walls (a level fan there looks along their faces and past
// their corners), from inside a turned box's bounds but outside the box, and from inside a box's
// footprint but above it; level rays (which a batch sorts by direction) and tilted ones; a batch
// for every direction and one for a fan, asked about rays inside and outside the fan.
TEST_F(RayBatchTest, EveryRayOfAFanHitsWhatASingleRayHits) {
  struct Case {
    Vec3 origin;
    float tilt;
    int minHits;
  };
  for (const Case c : {Case{Vec3(0.0f), 0.02f, 300}, Case{Vec3(0.0f), 0.0f, 300},
                       Case{Vec3(2.25f, 0.1f, 2.25f), 0.0f, 200}, Case{Vec3(-2.0f, 0, 3.0f), 0.0f, 200},
                       Case{Vec3(-2.5f, 0, 1.5f), 0.0f, 200}, Case{Vec3(0.5f, 0.7f, 3.0f), 0.0f, 0}}) {
    const Vec3 origin = c.origin;
    const float reach = 5.0f;
    for (int mode = 0; mode < 4; ++mode) {
      const QueryTriggers triggers = mode % 2 ? QueryTriggers::Ignore : QueryTriggers::Collide;
      RayBatch batch;
      // A fan from 20 to 130 degrees: its rays are answered by the batch, all others by the world.
      if (mode < 2)
        batch.Begin(world, origin, reach, LayerMask::All(), triggers);
      else
        batch.BeginFan(world, origin, reach, LayerMask::All(), Vec3(std::sin(0.35f), 0, std::cos(0.35f)),
                       Vec3(std::sin(2.27f), 0, std::cos(2.27f)), triggers);
      int hits = 0;
      // In fan order, and then scrambled, so that the last ray's wall (tried first) does not hide
      // a candidate the batch failed to offer.
      for (int n = 0; n <= 2 * 720 + 1; ++n) {
        const int i = n <= 720 ? n : (n * 337) % 721;
        const float a = static_cast<float>(i) * 0.5f * Math::kDeg2Rad;
        const Vec3 dir(std::sin(a), c.tilt * std::cos(3 * a), std::cos(a));
        RaycastHit single, batched;
        const bool s = world.Raycast(origin, dir, single, reach, LayerMask::All(), triggers);
        ASSERT_EQ(batch.Cast(dir, batched), s) << "ray " << i;
        if (!s) continue;
        ++hits;
        EXPECT_EQ(batched.collider, single.collider) << "ray " << i;
        EXPECT_EQ(batched.distance, single.distance) << "ray " << i;
        EXPECT_EQ(batched.point, single.point) << "ray " << i;
        EXPECT_EQ(batched.normal, single.normal) << "ray " << i;
        if (origin == Vec3(0.0f)) {
          EXPECT_NE(batched.collider->Name(), "Around");  // it holds the origin
        }
        EXPECT_NE(batched.collider->Name(), "Twin");
      }
      EXPECT_GE(hits, 2 * c.minHits) << "from " << origin.x << " " << origin.y << " " << origin.z;
    }
  }
}

TEST_F(RayBatchTest, AShorterRayAndTheMaskAreHonoured) {
  RayBatch batch;
  batch.Begin(world, Vec3(0.0f), 5.0f, LayerMask::All());
  RaycastHit hit;
  EXPECT_TRUE(batch.Cast({0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->Name(), "Wall");
  EXPECT_NEAR(hit.distance, 2.75f, 1e-5f);
  EXPECT_FALSE(batch.Cast({0, 0, 1}, hit, 2.5f));
  EXPECT_FALSE(batch.Cast({0, 0, 0}, hit));  // no direction

  batch.Begin(world, Vec3(0.0f), 5.0f, LayerMask::None());
  EXPECT_FALSE(batch.Cast({0, 0, 1}, hit));
  EXPECT_EQ(batch.CandidateCount(), 0);
}

}  // namespace
