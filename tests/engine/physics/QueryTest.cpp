// Queries (C7) against a known layout: sphere overlaps, rays (nearest, all, from inside a collider),
// layer masks, triggers, closest points and bounds, and when queries see code's moves.
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace physics_test;

namespace {

// Every collider of the layout gets one of these layers, so a mask can pick out a group or leave
// it out. The wall, the pillar and the turned box share kObstacle, which is why masking that layer
// off lets a forward ray run through to the body.
constexpr int kObstacle = 8;
constexpr int kCapsuleLayer = 9;
constexpr int kTriggerLayer = 10;
constexpr int kBodyLayer = 11;

// Wall ahead (+z), a pillar to the right, a capsule to the left, a trigger behind, a body far ahead,
// and a box turned 45 degrees.
class Layout : public ::testing::Test {
 protected:
  // No frame is stepped here, so tests that query straight away rely on colliders being findable
  // as soon as they are made.
  Layout() : rt(OneStepPerFrame()), world(PhysicsWorld::Of(rt)) {
    // Position is the centre and the size is full length, so the wall spans x -5 to 5, y -1 to 1
    // and z 4.5 to 5.5. The expected distances and closest points below are worked out from these
    // faces.
    MakeBox(rt, "Wall", Vec3(0, 0, 5), Vec3(10, 2, 1)).SetLayer(kObstacle);
    MakeSphere(rt, "Pillar", Vec3(3, 0, 0), 0.5f).SetLayer(kObstacle);
    SceneObject& cap = rt.CreateObject("Capsule");
    cap.GetTransform().SetPosition(Vec3(-3, 0, 0));
    auto* c = cap.AddComponent<CapsuleCollider>();
    c->radius = 0.5f;
    // The height includes both caps: 2.0 puts the top at y = 1, and the straight side runs from y
    // = -0.5 to 0.5.
    c->height = 2.0f;
    cap.SetLayer(kCapsuleLayer);
    MakeBox(rt, "Trigger", Vec3(0, 0, -3), Vec3(2.0f), true).SetLayer(kTriggerLayer);
    MakeBox(rt, "Body", Vec3(0, 0, 10), Vec3(1.0f), false, Body::Dynamic).SetLayer(kBodyLayer);
    SceneObject& turned = MakeBox(rt, "Turned", Vec3(6, 0, -3));
    turned.GetTransform().SetEulerAngles(Vec3(0, 45, 0));
    turned.SetLayer(kObstacle);
  }
  // Must stay above world: members are initialised in declaration order, and world is obtained
  // from a runtime that has to exist already.
  Runtime rt;
  PhysicsWorld& world;
};

// One ray and the answer it should get. When hit is nullptr the test returns early, so distance
// and normal are then just fillers.
struct RayCase {
  const char* name;
  Vec3 origin, direction;
  float maxDistance;
  LayerMask mask;
  QueryTriggers triggers;
  const char* hit;  // nullptr: nothing
  float distance;
  Vec3 normal;
};

// Sine and cosine of 45 degrees, about 0.7071. It serves both as a component of the turned box's
// face normals and as the half width of that unit box along x and z.
const float kDiag = std::sqrt(0.5f);
// Distances run from the origin to the first surface entered. A collider that holds the origin is
// passed over: from z = 5 inside the wall, a forward ray reports the body's face at 9.5, hence
// 4.5. For the turned box, the ray runs 0.2 beside the centre, where the slanted face stands
// 0.7071 - 0.2 = 0.5071 in front of z = -3, so the distance is 3 - 0.5071 = 2.4929.
const RayCase kRays[] = {
    {"ToTheWall", Vec3(0.0f), Vec3(0, 0, 1), PhysicsWorld::kInfinity, LayerMask::All(),
     QueryTriggers::Collide, "Wall", 4.5f, Vec3(0, 0, -1)},
    {"DirectionNeedNotBeUnit", Vec3(0.0f), Vec3(0, 0, 7), PhysicsWorld::kInfinity, LayerMask::All(),
     QueryTriggers::Collide, "Wall", 4.5f, Vec3(0, 0, -1)},
    {"ShortOfTheWall", Vec3(0.0f), Vec3(0, 0, 1), 4.4f, LayerMask::All(), QueryTriggers::Collide, nullptr, 0,
     Vec3(0)},
    {"MaskSkipsTheWall", Vec3(0.0f), Vec3(0, 0, 1), PhysicsWorld::kInfinity, ~LayerMask::Layer(kObstacle),
     QueryTriggers::Collide, "Body", 9.5f, Vec3(0, 0, -1)},
    {"FromInsideTheWall", Vec3(0, 0, 5), Vec3(0, 0, 1), PhysicsWorld::kInfinity, LayerMask::All(),
     QueryTriggers::Collide, "Body", 4.5f, Vec3(0, 0, -1)},
    {"FromInsideTheWallBackToTheTrigger", Vec3(0, 0, 5), Vec3(0, 0, -1), PhysicsWorld::kInfinity,
     LayerMask::All(), QueryTriggers::Collide, "Trigger", 7.0f, Vec3(0, 0, 1)},
    {"TriggersLeftOut", Vec3(0, 0, 5), Vec3(0, 0, -1), PhysicsWorld::kInfinity, LayerMask::All(),
     QueryTriggers::Ignore, nullptr, 0, Vec3(0)},
    {"FromInsideTheTrigger", Vec3(0, 0, -3), Vec3(0, 0, 1), PhysicsWorld::kInfinity, LayerMask::All(),
     QueryTriggers::Collide, "Wall", 7.5f, Vec3(0, 0, -1)},
    {"ToThePillar", Vec3(0.0f), Vec3(1, 0, 0), PhysicsWorld::kInfinity, LayerMask::All(),
     QueryTriggers::Collide, "Pillar", 2.5f, Vec3(-1, 0, 0)},
    {"DownOntoTheCapsuleCap", Vec3(-3, 5, 0), Vec3(0, -1, 0), PhysicsWorld::kInfinity, LayerMask::All(),
     QueryTriggers::Collide, "Capsule", 4.0f, Vec3(0, 1, 0)},
    {"IntoTheCapsuleSide", Vec3(0, 0.25f, 0), Vec3(-1, 0, 0), PhysicsWorld::kInfinity, LayerMask::All(),
     QueryTriggers::Collide, "Capsule", 2.5f, Vec3(1, 0, 0)},
    {"OntoTheTurnedBoxFace", Vec3(6.2f, 0, 0), Vec3(0, 0, -1), PhysicsWorld::kInfinity, LayerMask::All(),
     QueryTriggers::Collide, "Turned", 3.0f - (0.5f / kDiag - 0.2f), Vec3(kDiag, 0, kDiag)},
    {"PastEverything", Vec3(0, 10, 0), Vec3(1, 0, 0), PhysicsWorld::kInfinity, LayerMask::All(),
     QueryTriggers::Collide, nullptr, 0, Vec3(0)},
    {"EmptyMask", Vec3(0.0f), Vec3(0, 0, 1), PhysicsWorld::kInfinity, LayerMask::None(),
     QueryTriggers::Collide, nullptr, 0, Vec3(0)},
    {"ZeroDirection", Vec3(0.0f), Vec3(0.0f), PhysicsWorld::kInfinity, LayerMask::All(),
     QueryTriggers::Collide, nullptr, 0, Vec3(0)},
};

// Joins the shared layout with a parameter, so each case runs in a freshly built world.
class Rays : public Layout, public ::testing::WithParamInterface<RayCase> {};

// Checks both Raycast overloads against the table, then the hit's fields against each other: the
// point must lie at the stated distance along the ray.
TEST_P(Rays, C7TheNearestColliderTheRayEnters) {
  const RayCase& c = GetParam();
  RaycastHit hit;
  bool any = world.Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
  EXPECT_EQ(any, world.Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers));
  if (!c.hit) {
    // The collider is read only when something was hit, so an unexpected hit is named in the
    // message and an expected miss touches no collider.
    EXPECT_FALSE(any) << (any ? hit.collider->Name() : "");
    return;
  }
  ASSERT_TRUE(any);
  EXPECT_EQ(hit.collider->Name(), c.hit);
  EXPECT_EQ(hit.Object(), &hit.collider->Owner());
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  // Distance is in world units, not multiples of the direction given, so the expected point needs
  // a unit vector. The zero direction case never gets here, as it expects no hit.
  const Vec3 unit = glm::normalize(c.direction);
  EXPECT_NEAR(glm::distance(hit.point, c.origin + unit * c.distance), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, 1e-4f);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(C7, Rays, ::testing::ValuesIn(kRays),
                         [](const auto& info) { return std::string(info.param.name); });

// From z = -10 the near faces are at z = -4, 4.5 and 9.5, giving distances 6, 14.5 and 19.5. Only
// entries count, so a box adds one hit although the ray also leaves it.
TEST_F(Layout, C7RaycastAllReturnsEveryEntryNearestFirst) {
  auto hits = world.RaycastAll(Vec3(0, 0, -10), Vec3(0, 0, 1));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->Name(), "Trigger");
  EXPECT_NEAR(hits[0].distance, 6.0f, 1e-4f);
  EXPECT_EQ(hits[1].collider->Name(), "Wall");
  EXPECT_NEAR(hits[1].distance, 14.5f, 1e-4f);
  EXPECT_EQ(hits[2].collider->Name(), "Body");
  EXPECT_EQ(hits[2].AttachedRigidbody(), hits[2].collider->AttachedRigidbody());
  EXPECT_NE(hits[2].AttachedRigidbody(), nullptr);
  // A reach of 10 keeps the trigger at 6 and cuts off the wall at 14.5.
  EXPECT_EQ(world.RaycastAll(Vec3(0, 0, -10), Vec3(0, 0, 1), 10.0f).size(), 1u);
}

// One sphere and the names it should find. The vectors are compared element by element, so the
// order matters as well as the set.
struct OverlapCase {
  const char* name;
  Vec3 center;
  float radius;
  LayerMask mask;
  QueryTriggers triggers;
  std::vector<std::string> found;  // in creation order
};

// From the middle the trigger is 2 away, the pillar and the capsule 2.5, the wall 4.5. That makes
// 1.99 find nothing and 2.5 touch exactly. The missed corner at offset (0.6, 0.6) lies within the
// turned box's bounds of 0.7071, but 0.8485 - 0.5 = 0.3485 from its face, so a test against bounds
// alone would wrongly find it. The touched edge is only 0.0657 away.
const OverlapCase kOverlaps[] = {
    {"AroundTheMiddle",
     Vec3(0.0f),
     2.6f,
     LayerMask::All(),
     QueryTriggers::Collide,
     {"Pillar", "Capsule", "Trigger"}},
    {"TouchingCountsExactly",
     Vec3(0.0f),
     2.5f,
     LayerMask::All(),
     QueryTriggers::Collide,
     {"Pillar", "Capsule", "Trigger"}},
    {"JustShort", Vec3(0.0f), 1.99f, LayerMask::All(), QueryTriggers::Collide, {}},
    {"TriggersLeftOut", Vec3(0.0f), 2.6f, LayerMask::All(), QueryTriggers::Ignore, {"Pillar", "Capsule"}},
    {"ObstaclesOnly", Vec3(0.0f), 2.6f, LayerMask::Layer(kObstacle), QueryTriggers::Collide, {"Pillar"}},
    {"TwoLayers",
     Vec3(0.0f),
     2.6f,
     LayerMask::FromLayers({kCapsuleLayer, kTriggerLayer}),
     QueryTriggers::Collide,
     {"Capsule", "Trigger"}},
    {"InsideTheWall", Vec3(0, 0, 5), 0.1f, LayerMask::All(), QueryTriggers::Collide, {"Wall"}},
    {"PointInsideTheTrigger", Vec3(0, 0, -3), 0.0f, LayerMask::All(), QueryTriggers::Collide, {"Trigger"}},
    {"TurnedBoxCornerMissed", Vec3(6.6f, 0, -2.4f), 0.1f, LayerMask::All(), QueryTriggers::Collide, {}},
    {"TurnedBoxEdgeTouched",
     Vec3(6.3f, 0, -2.5f),
     0.2f,
     LayerMask::All(),
     QueryTriggers::Collide,
     {"Turned"}},
    {"Everything",
     Vec3(0.0f),
     100.0f,
     LayerMask::All(),
     QueryTriggers::Collide,
     {"Wall", "Pillar", "Capsule", "Trigger", "Body", "Turned"}},
};

class Overlaps : public Layout, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(Overlaps, C7EveryColliderTouchingOrInsideTheSphere) {
  const OverlapCase& c = GetParam();
  std::vector<std::string> names;
  for (Collider* col : world.OverlapSphere(c.center, c.radius, c.mask, c.triggers))
    names.push_back(col->Name());
  EXPECT_EQ(names, c.found);
}

INSTANTIATE_TEST_SUITE_P(C7, Overlaps, ::testing::ValuesIn(kOverlaps),
                         [](const auto& info) { return std::string(info.param.name); });

// Collision between layers is switched off for the obstacles' own layer and for layer 0, yet the
// pillar and the wall are still found: only the mask passed to a query filters by layer.
TEST_F(Layout, C7QueriesIgnoreTheLayerMatrix) {
  world.SetLayerCollision(kObstacle, kObstacle, false);
  world.SetLayerCollision(0, kObstacle, false);
  EXPECT_EQ(world.OverlapSphere(Vec3(3, 0, 0), 0.1f).size(), 1u);
  RaycastHit hit;
  EXPECT_TRUE(world.Raycast(Vec3(0.0f), Vec3(0, 0, 1), hit));
}

// Ten steps at speed 5 covering 1 unit means a step of 0.02 seconds, which moves the body's centre
// from z = 10 to 11.
TEST_F(Layout, QueriesSeeBodiesWhereTheStepLeftThem) {
  SceneObject* body = rt.FindObject("Body");
  body->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 5));
  rt.StepFrames(10);  // 1 unit further
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(Vec3(0, 0, 20), Vec3(0, 0, -1), hit, PhysicsWorld::kInfinity,
                            LayerMask::Layer(kBodyLayer)));
  // The ray comes back from z = 20, so it meets the body's far face at 11 + 0.5.
  EXPECT_NEAR(hit.distance, 20 - 11.5f, 1e-3f);
}

// Walks one pillar through the three ways a moved transform reaches queries: an explicit sync, a
// step, and auto-sync. The small probe at (3, 0, 0) tells whether the pillar is still seen there.
TEST_F(Layout, QueriesSeeCodesMovesAfterTheStepOrASync) {
  rt.StepFrames(1);
  EXPECT_FALSE(world.AutoSyncTransforms());
  SceneObject* pillar = rt.FindObject("Pillar");
  pillar->GetTransform().SetPosition(Vec3(3, 0, 3));
  EXPECT_EQ(world.OverlapSphere(Vec3(3, 0, 0), 0.1f).size(), 1u) << "the pose of the last step";
  world.SyncTransforms();
  EXPECT_TRUE(world.OverlapSphere(Vec3(3, 0, 0), 0.1f).empty());
  pillar->GetTransform().SetPosition(Vec3(3, 0, 0));
  rt.StepFrames(1);
  EXPECT_EQ(world.OverlapSphere(Vec3(3, 0, 0), 0.1f).size(), 1u);
  // A collider made now is found at once, where it was made.
  MakeBox(rt, "Fresh", Vec3(0, 20, 0));
  EXPECT_EQ(world.OverlapSphere(Vec3(0, 20, 0), 0.1f).size(), 1u);
  // With auto-sync every query catches up first: moves, sizes and trigger flags alike.
  world.SetAutoSyncTransforms(true);
  pillar->GetTransform().SetPosition(Vec3(3, 0, 3));
  EXPECT_TRUE(world.OverlapSphere(Vec3(3, 0, 0), 0.1f).empty());
  // The pillar's centre is now 3 units from the probe, so it is found again only if the new radius
  // of 4 has been taken over.
  pillar->GetComponent<SphereCollider>()->radius = 4.0f;
  pillar->GetComponent<SphereCollider>()->isTrigger = true;
  EXPECT_EQ(world.OverlapSphere(Vec3(3, 0, 0), 0.1f).size(), 1u);
  // The sphere still covers the probe, so an empty result shows that the new trigger flag was
  // picked up too.
  EXPECT_TRUE(world.OverlapSphere(Vec3(3, 0, 0), 0.1f, LayerMask::All(), QueryTriggers::Ignore).empty());
}

// Enabling and disabling take effect without a step or a sync, unlike moves. The collider is found
// only while both it and its object are on.
TEST_F(Layout, DisabledCollidersAreNotFound) {
  SceneObject* pillar = rt.FindObject("Pillar");
  pillar->GetComponent<SphereCollider>()->SetEnabled(false);
  EXPECT_TRUE(world.OverlapSphere(Vec3(3, 0, 0), 0.1f).empty());
  EXPECT_FALSE(world.Raycast(Vec3(0.0f), Vec3(1, 0, 0), 5.0f));
  // The object is switched off before the collider is switched back on, so the next query sees an
  // enabled collider on an inactive object.
  pillar->SetActive(false);
  pillar->GetComponent<SphereCollider>()->SetEnabled(true);
  EXPECT_TRUE(world.OverlapSphere(Vec3(3, 0, 0), 0.1f).empty());
  pillar->SetActive(true);
  EXPECT_EQ(world.OverlapSphere(Vec3(3, 0, 0), 0.1f).size(), 1u);
}

// The static calls take no runtime, so matching the layout's own answers shows that they reach the
// fixture's world.
TEST_F(Layout, ShortcutsUseTheRunningRuntime) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), Vec3(1, 0, 0), hit));
  EXPECT_EQ(hit.collider->Name(), "Pillar");
  EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 0, 5), 0.1f).size(), 1u);
  EXPECT_EQ(Physics::RaycastAll(Vec3(0, 0, -10), Vec3(0, 0, 1)).size(), 3u);
  Physics::IgnoreLayerCollision(3, 4);
  // Set as (3, 4) and read as (4, 3): the layer matrix is symmetric.
  EXPECT_FALSE(world.LayerCollision(4, 3));
}

struct ClosestCase {
  const char* name;
  Vec3 point;
  Vec3 closest;
};
class ClosestPoints : public Layout, public ::testing::WithParamInterface<ClosestCase> {};

// The nearest point is found by limiting each coordinate to the box: (7, 3, 7) becomes (5, 1,
// 5.5). A point already inside comes back unchanged instead of being pushed to the surface.
TEST_P(ClosestPoints, TheNearestPointOfTheWall) {
  Collider* wall = rt.FindObject("Wall")->GetComponent<BoxCollider>();
  EXPECT_NEAR(glm::distance(wall->ClosestPoint(GetParam().point), GetParam().closest), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Colliders, ClosestPoints,
                         ::testing::Values(ClosestCase{"InFront", Vec3(0.0f), Vec3(0, 0, 4.5f)},
                                           ClosestCase{"PastTheCorner", Vec3(7, 3, 7), Vec3(5, 1, 5.5f)},
                                           ClosestCase{"InsideIsItself", Vec3(1, 0.5f, 5), Vec3(1, 0.5f, 5)}),
                         [](const auto& info) { return std::string(info.param.name); });

// World bounds are aligned to the axes, so they grow when the box turns: along x and z the half
// size becomes 0.5 * 0.7071 + 0.5 * 0.7071 = 0.7071. A turn about y leaves the height at 0.5.
TEST_F(Layout, BoundsOfATurnedBox) {
  Bounds b = rt.FindObject("Turned")->GetComponent<BoxCollider>()->WorldBounds();
  EXPECT_NEAR(b.center.x, 6.0f, 1e-5f);
  EXPECT_NEAR(b.extents.x, kDiag, 1e-5f);
  EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
  EXPECT_NEAR(b.extents.z, kDiag, 1e-5f);
}

}  // namespace

// ---------------------------------------------------------------- static colliders moved by code

// A collider with no body is only looked at again when a transform on its way to the root
// changes; every way code can move one must still move it by the next step.
TEST(StaticColliders, FollowEveryWayCodeMovesThem) {
  // The names may hold spaces because they appear only in failure messages, not in test names.
  // Each move gets the whole chain of objects, and the runtime for cases that need steps of their
  // own.
  struct Case {
    const char* name;
    std::function<void(SceneObject& root, SceneObject& parent, SceneObject& post, Runtime& rt)> move;
    Vec3 expected;  // where the collider's centre ends up
  };
  // root at the origin, parent at (1, 0, 0) below it, the collider's post at (1, 0, 0) below that:
  // the collider stands at (2, 0, 0).
  const Case cases[] = {
      {"its own object",
       [](SceneObject&, SceneObject&, SceneObject& post, Runtime&) {
         post.GetTransform().SetPosition(Vec3(2, 0, 4));
       },
       Vec3(2, 0, 4)},
      {"its parent",
       [](SceneObject&, SceneObject& parent, SceneObject&, Runtime&) {
         parent.GetTransform().SetPosition(Vec3(1, 0, -3));
       },
       Vec3(2, 0, -3)},
      {"the root turned",
       [](SceneObject& root, SceneObject&, SceneObject&, Runtime&) {
         // A yaw of -90 turns +x to +z, so the offset (2, 0, 0) from the root becomes (0, 0, 2).
         root.GetTransform().SetEulerAngles(Vec3(0, -90, 0));
       },
       Vec3(0, 0, 2)},
      {"the parent scaled",
       [](SceneObject&, SceneObject& parent, SceneObject&, Runtime&) {
         // The post's local offset of 1 is scaled to 3, so it lands at 1 + 3 = 4.
         parent.GetTransform().SetLocalScale(Vec3(3.0f));
       },
       Vec3(4, 0, 0)},
      {"re-parented, then its new parent moved",
       [](SceneObject&, SceneObject&, SceneObject& post, Runtime& rt) {
         SceneObject& other = rt.CreateObject("Other");
         other.GetTransform().SetPosition(Vec3(-5, 0, 0));
         // Passing false keeps the local position (1, 0, 0), so the post jumps to (-4, 0, 0) under
         // its new parent.
         post.GetTransform().SetParent(&other.GetTransform(), false);
         // Lets the world take in the new parent first, so the later move must be noticed through
         // the new chain.
         rt.StepFrames(1);
         other.GetTransform().SetPosition(Vec3(-5, 0, 6));
       },
       Vec3(-4, 0, 6)},
      {"re-parented, then its old parent moved",
       [](SceneObject&, SceneObject& parent, SceneObject& post, Runtime&) {
         // Without the false argument the world position is kept, so the post stays at (2, 0, 0)
         // and must ignore its old parent's move.
         post.GetTransform().SetParent(nullptr);
         parent.GetTransform().SetPosition(Vec3(1, 0, 8));
       },
       Vec3(2, 0, 0)},
      {"carried by a body for a while",
       [](SceneObject&, SceneObject& parent, SceneObject&, Runtime& rt) {
         // The parent's body takes the collider over. Once it is destroyed the collider must be
         // static again and follow plain transform moves, which the last SetPosition checks.
         Rigidbody* body = AddBody(parent, Body::Kinematic);
         rt.StepFrames(1);
         parent.GetTransform().SetPosition(Vec3(1, 0, 2));
         rt.StepFrames(1);
         rt.DestroyImmediate(*body);
         rt.StepFrames(1);
         parent.GetTransform().SetPosition(Vec3(1, 0, -2));
       },
       Vec3(2, 0, -2)},
  };
  for (const Case& c : cases) {
    Runtime rt(OneStepPerFrame());
    PhysicsWorld& world = PhysicsWorld::Of(rt);
    SceneObject& root = rt.CreateObject("Root");
    SceneObject& parent = rt.CreateObject("Parent", root.GetTransform());
    parent.GetTransform().SetLocalPosition(Vec3(1, 0, 0));
    SceneObject& post = MakeSphere(rt, "Post", Vec3(2, 0, 0), 0.25f);
    // Keeps the world position, which leaves the post at local (1, 0, 0) under the parent.
    post.GetTransform().SetParent(&parent.GetTransform());
    rt.StepFrames(2);
    // Confirms the starting place, so that a later miss can be blamed on the move.
    ASSERT_EQ(world.OverlapSphere(Vec3(2, 0, 0), 0.05f).size(), 1u) << c.name;

    c.move(root, parent, post, rt);
    rt.StepFrames(1);
    // With a post radius of at least 0.25 and a probe of 0.05, a hit places the centre near the
    // expected spot, not exactly on it. The moves are far larger than that margin.
    const auto found = world.OverlapSphere(c.expected, 0.05f);
    ASSERT_EQ(found.size(), 1u) << c.name;
    EXPECT_EQ(found[0]->Name(), "Post") << c.name;
    // The case that leaves the post where it stood is exempt, since there the old place is the
    // right answer.
    if (c.expected != Vec3(2, 0, 0)) {
      EXPECT_TRUE(world.OverlapSphere(Vec3(2, 0, 0), 0.05f).empty()) << c.name << ": still where it stood";
    }
    EXPECT_EQ(found[0]->AttachedRigidbody(), nullptr) << c.name;
  }
}

// Only the parent is destroyed; the post hangs below it and its collider must leave the world as
// well.
TEST(StaticColliders, ADestroyedParentTakesItsCollidersAlong) {
  Runtime rt(OneStepPerFrame());
  PhysicsWorld& world = PhysicsWorld::Of(rt);
  SceneObject& parent = rt.CreateObject("Parent");
  SceneObject& post = MakeSphere(rt, "Post", Vec3(2, 0, 0), 0.25f);
  post.GetTransform().SetParent(&parent.GetTransform());
  rt.StepFrames(1);
  rt.Destroy(parent);
  rt.StepFrames(2);
  EXPECT_TRUE(world.OverlapSphere(Vec3(2, 0, 0), 0.05f).empty());
}
