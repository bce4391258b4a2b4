// Bodies (C6): velocities, kinematic pushing, frozen rotation, gravity, transforms moved by code, scaled
// colliders, bad input, and the physics components as scene files name them.
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RegistryBuilder.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsComponents.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace physics_test;

namespace {

// Sets its body's velocity every frame, as the cat does from the joystick, and counts fixed steps.
class Driver : public Component {
 public:
  // World velocity in units per second, handed unchanged to the Rigidbody at each Update, so a
  // test may change it between frames.
  Vec3 velocity{0.0f};
  // Fixed steps since the component was added. Tests multiply this by the fixed step length
  // instead of assuming a step count from the frame count, because frames and fixed steps run at
  // different rates.
  int steps = 0;
  // Overwrites whatever contact or friction did to the velocity since the last frame. It looks the
  // Rigidbody up at each call and dereferences it unchecked, so the object must have one.
  void Update() override { GetComponent<Rigidbody>()->SetVelocity(velocity); }
  void FixedUpdate() override { ++steps; }
};

// False as soon as one component is NaN or infinite.
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The default centre and height put the top face at y = 0, so a shape placed with its centre at
// half its height starts exactly resting on it.
SceneObject& MakeFloor(Runtime& rt, Vec3 position = Vec3(0, -0.5f, 0), Vec3 size = Vec3(100, 1, 100)) {
  return MakeBox(rt, "Floor", position, size);
}

// ---------------------------------------------------------------- velocity

enum class Shape { Box, Sphere, Capsule };

// One run of DriveOnFloor; name becomes the suffix of the generated test name, so it must be
// unique and hold only letters, digits or underscores.
struct DriveCase {
  const char* name;
  Vec3 velocity;
  Shape shape;
  bool rowFloor;  // the floor as the level compiler writes it: one box per map row, seams along z
};

class DriveOnFloor : public ::testing::TestWithParam<DriveCase> {};

// Drives a body for 120 frames and compares the distance with speed times the fixed time that
// really passed, then uses the contact journal to check that the body stayed on the floor
// throughout.
TEST_P(DriveOnFloor, C6AVelocitySetEachFrameCoversSpeedTimesTime) {
  const DriveCase& c = GetParam();
  Runtime rt;  // the game's own frame rhythm: 60 frames and 50 fixed steps a second
  if (c.rowFloor) {
    // Rows one unit deep centred on z = -3 to 19 cover -3.5 to 19.5 without gaps. The fastest row
    // case goes 3 units/s for 2 s, so it ends near z = 6, well inside. All rows share the name
    // "Floor", which lets the journal counts below add them up.
    for (int z = -3; z < 20; ++z) MakeFloor(rt, Vec3(0, -0.5f, static_cast<float>(z)), Vec3(40, 1, 1));
  } else {
    MakeFloor(rt);
  }
  SceneObject* cat = nullptr;
  switch (c.shape) {
    case Shape::Box:
      cat = &MakeBox(rt, "Cat", Vec3(0, 0.4f, 0), Vec3(0.8f));
      break;
    case Shape::Sphere:
      cat = &MakeSphere(rt, "Cat", Vec3(0, 0.4f, 0), 0.4f);
      break;
    case Shape::Capsule: {
      cat = &rt.CreateObject("Cat");
      // Half the 1.6 height, so the capsule starts upright with its lower end on the floor.
      cat->GetTransform().SetPosition(Vec3(0, 0.8f, 0));
      auto* capsule = cat->AddComponent<CapsuleCollider>();
      capsule->radius = 0.3f;
      capsule->height = 1.6f;
      break;
    }
  }
  auto* rb = cat->AddComponent<Rigidbody>();
  // Keeps the shape sliding upright: friction on a driven body could otherwise roll the sphere or
  // tip the capsule, and the distance would no longer follow from the velocity alone.
  rb->freezeRotation = true;
  std::vector<std::string> journal;
  // Recording starts before the body settles, so the first contact with the floor is in the
  // journal and the counts below include it.
  Record(*cat, journal);
  rt.StepFrames(10);  // settle on the floor
  // Added after settling, so its step counter covers just the measured stretch.
  auto* driver = cat->AddComponent<Driver>();
  driver->velocity = c.velocity;
  // Set by hand as well, so the measured stretch starts at full speed even if a fixed step comes
  // before the driver's first Update.
  rb->SetVelocity(c.velocity);
  const Vec3 start = cat->GetTransform().Position();
  rt.StepFrames(120);
  const Vec3 moved = cat->GetTransform().Position() - start;
  // About 100 steps of 0.02 s fit into 120 frames. The BonusSpeedBox case thus covers about 18 * 2
  // = 36 units, still on a floor that reaches 50 units from the centre.
  const Vec3 expected = c.velocity * (driver->steps * rt.FixedDeltaTime());
  // A fixed allowance plus a share of the distance: at 36 units the limit is 0.001 + 0.0036 =
  // 0.0046.
  EXPECT_NEAR(moved.x, expected.x, 1e-3f + 1e-4f * std::abs(expected.x));
  EXPECT_NEAR(moved.z, expected.z, 1e-3f + 1e-4f * std::abs(expected.z));
  EXPECT_NEAR(moved.y, 0.0f, 0.01f) << "stays on the floor";
  EXPECT_EQ(rb->Velocity(), c.velocity) << "reads back what was set";
  // Resting contact does not flicker: one begin per floor box met, an end for each box left.
  const auto enters = std::count(journal.begin(), journal.end(), "Cat CollisionEnter Floor");
  const auto exits = std::count(journal.begin(), journal.end(), "Cat CollisionExit Floor");
  // Upper bound on the floor boxes met: 6 units of travel give 6 + 2 = 8, the extra two allowing
  // for the row under the start and one reached ahead of the centre. A higher count would mean
  // that contacts end and begin again on the same box.
  const long boxesCrossed = c.rowFloor ? std::lround(std::abs(moved.z)) + 2 : 1;
  EXPECT_GE(enters, 1);
  EXPECT_LE(enters, boxesCrossed);
  // Begins minus ends is the number of boxes still touched. The shapes are less than one row deep,
  // so they rest on one row, or on two while over a seam.
  EXPECT_GE(enters - exits, 1) << "still on the floor";
  EXPECT_LE(enters - exits, 2);
}

// The cases on the row floor move along z, across the seams, where a body could catch on the edge
// between two boxes. The lambda turns each case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    C6, DriveOnFloor,
    ::testing::Values(DriveCase{"SlowBoxAlongX", Vec3(0.5f, 0, 0), Shape::Box, false},
                      DriveCase{"BoxBackwardsAlongZ", Vec3(0, 0, -3), Shape::Box, false},
                      DriveCase{"DiagonalSphere", Vec3(2, 0, 2), Shape::Sphere, false},
                      DriveCase{"BonusSpeedBox", Vec3(18, 0, 0), Shape::Box, false},
                      DriveCase{"BoxAcrossRowSeams", Vec3(0, 0, 3), Shape::Box, true},
                      DriveCase{"SphereAcrossRowSeams", Vec3(0, 0, 3), Shape::Sphere, true},
                      DriveCase{"CapsuleAcrossRowSeams", Vec3(1, 0, 3), Shape::Capsule, true},
                      DriveCase{"SlowCapsuleAcrossRowSeams", Vec3(0, 0, 0.5f), Shape::Capsule, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one body through its setters: the velocity reads back right after each call, while the
// position waits for the next step.
TEST(Velocity, C6SettingReplacesAtOnceAndTheBodyMovesByItInTheNextStep) {
  Runtime rt(OneStepPerFrame());
  SceneObject& o = MakeSphere(rt, "Ball", Vec3(0.0f), 0.5f, false, Body::Dynamic);
  auto* rb = o.GetComponent<Rigidbody>();
  rb->SetVelocity(Vec3(1, 2, 3));
  EXPECT_EQ(rb->Velocity(), Vec3(1, 2, 3));
  rb->SetVelocity(Vec3(5, 0, 0));
  EXPECT_EQ(rb->Velocity(), Vec3(5, 0, 0));
  rt.StepFrames(1);
  // One step at 5 units/s moves 0.1. Had the first SetVelocity been added to instead of replaced,
  // x would be 0.12.
  EXPECT_NEAR(o.GetTransform().Position().x, 5 * 0.02f, 1e-6f);
  rb->AddVelocityChange(Vec3(0, 0, 1));
  EXPECT_EQ(rb->Velocity(), Vec3(5, 0, 1));
  rb->mass = 2;
  // An impulse is divided by the mass and shows without a step: 2 / 2 = 1 on top of the 5 already
  // there gives 6.
  rb->AddForce(Vec3(2, 0, 0), ForceMode::Impulse);
  EXPECT_NEAR(rb->Velocity().x, 6.0f, 1e-6f);
}

// Unlike the impulse above, a force or acceleration is gathered first and becomes velocity when
// the step runs, then is used up.
TEST(Velocity, ForcesActOverTheNextStep) {
  Runtime rt(OneStepPerFrame());
  SceneObject& o = MakeSphere(rt, "Ball", Vec3(0.0f), 0.5f, false, Body::Dynamic);
  auto* rb = o.GetComponent<Rigidbody>();
  rb->mass = 2;
  rb->AddForce(Vec3(10, 0, 0));                          // 5 units/s² for one step
  rb->AddForce(Vec3(0, 0, 3), ForceMode::Acceleration);  // 3 units/s² for one step
  rt.StepFrames(1);
  // 10 / 2 = 5 units/s² over 0.02 s gives 0.1. The acceleration below ignores the mass: 3 * 0.02 =
  // 0.06, where dividing by 2 would give 0.03.
  EXPECT_NEAR(rb->Velocity().x, 5 * 0.02f, 1e-5f);
  EXPECT_NEAR(rb->Velocity().z, 3 * 0.02f, 1e-5f);
  rt.StepFrames(1);
  EXPECT_NEAR(rb->Velocity().x, 5 * 0.02f, 1e-5f) << "a force lasts one step";
}

// ---------------------------------------------------------------- gravity

struct FallCase {
  // One run of Falling; name is the test's suffix.
  const char* name;
  bool useGravity;
  Vec3 gravity;
};
class Falling : public ::testing::TestWithParam<FallCase> {};

// Lets a ball fall freely for 25 steps, half a second, and compares both height and speed with the
// closed formula, so a change of integration method fails here.
TEST_P(Falling, BodiesFallUnderTheWorldGravityUnlessTheyOptOut) {
  const FallCase& c = GetParam();
  Runtime rt(OneStepPerFrame());
  PhysicsWorld::Of(rt).SetGravity(c.gravity);
  SceneObject& o = MakeSphere(rt, "Ball", Vec3(0, 10, 0), 0.5f, false, Body::Dynamic);
  o.GetComponent<Rigidbody>()->useGravity = c.useGravity;
  rt.StepFrames(25);
  // An opted-out body is expected to stay at rest even though the world's gravity is not zero.
  const Vec3 g = c.useGravity ? c.gravity : Vec3(0.0f);
  // Semi-implicit Euler: after n steps of dt the fall is g·dt²·n(n+1)/2.
  const float n = 25, dt = 0.02f;
  // With -9.81 the drop is 9.81 * 0.0004 * 325 = 1.2753, so y ends near 8.7247. Moving before
  // updating the velocity would use n(n-1)/2 = 300 and drop 1.1772, far outside the 0.001
  // tolerance.
  EXPECT_NEAR(o.GetTransform().Position().y, 10 + g.y * dt * dt * n * (n + 1) / 2, 1e-3f);
  EXPECT_NEAR(o.GetComponent<Rigidbody>()->Velocity().y, g.y * dt * n, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Gravity, Falling,
                         ::testing::Values(FallCase{"Default", true, Vec3(0, -9.81f, 0)},
                                           FallCase{"Stronger", true, Vec3(0, -20, 0)},
                                           FallCase{"OptedOut", false, Vec3(0, -9.81f, 0)},
                                           FallCase{"None", true, Vec3(0.0f)}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- kinematic bodies

// Moves its kinematic body along +x at one unit a second, by MovePosition or by the transform.
class Pusher : public Component {
 public:
  // Picks the way of moving; both must push other bodies alike.
  bool byTransform = false;
  // Steps from the position reached so far, adding 1 * 0.02 per fixed step. It belongs in
  // FixedUpdate because the distance is scaled by the fixed step length.
  void FixedUpdate() override {
    Vec3 p = GetTransform().Position() + Vec3(1, 0, 0) * Time::FixedDeltaTime();
    if (byTransform)
      GetTransform().SetPosition(p);
    else
      GetComponent<Rigidbody>()->MovePosition(p);
  }
};

class KinematicPush : public ::testing::TestWithParam<bool> {};

// Runs the same push once for each way of moving the kinematic body.
TEST_P(KinematicPush, C6AKinematicBodyMovedByCodePushesADynamicOne) {
  std::vector<std::string> journal;
  Runtime rt(OneStepPerFrame());
  SceneObject& pusher = MakeBox(rt, "Pusher", Vec3(0.0f), Vec3(1.0f), false, Body::Kinematic);
  pusher.AddComponent<Pusher>()->byTransform = GetParam();
  // Both boxes are one unit wide, so centres 1.5 apart leave a gap of 0.5 between the faces.
  SceneObject& crate = MakeBox(rt, "Crate", Vec3(1.5f, 0, 0), Vec3(1.0f), false, Body::Dynamic);
  // Keeps the crate square to the pusher, so the distance between centres below stays meaningful.
  crate.GetComponent<Rigidbody>()->freezeRotation = true;
  Record(crate, journal);
  rt.StepFrames(100);  // 2 s: the pusher travels 2 units and meets the crate after 0.5
  const float pusherX = pusher.GetTransform().Position().x;
  EXPECT_NEAR(pusherX, 2.0f, 1e-3f) << "the kinematic body goes exactly where code sends it";
  // Touching boxes have centres 1 apart; 0.9 allows for a slight overlap while pushing. Without a
  // push the crate would still be at 1.5, short of 2.9.
  EXPECT_GT(crate.GetTransform().Position().x, pusherX + 0.9f);
  ASSERT_FALSE(journal.empty());
  // The crate's first event must be the pusher, so nothing else touched it before.
  EXPECT_EQ(journal.front(), "Crate CollisionEnter Pusher");
}

INSTANTIATE_TEST_SUITE_P(C6, KinematicPush, ::testing::Values(false, true), [](const auto& info) {
  return std::string(info.param ? "ByTransform" : "ByMovePosition");
});

// Turns on gravity and sets a velocity, then requires the exact starting position after 20 steps:
// neither may leak into a kinematic body.
TEST(Kinematic, KinematicBodiesIgnoreGravityAndVelocity) {
  Runtime rt(OneStepPerFrame());
  SceneObject& o = MakeBox(rt, "Lift", Vec3(0, 3, 0), Vec3(1.0f), false, Body::Kinematic);
  o.GetComponent<Rigidbody>()->useGravity = true;
  o.GetComponent<Rigidbody>()->SetVelocity(Vec3(4, 0, 0));
  rt.StepFrames(20);
  EXPECT_EQ(o.GetTransform().Position(), Vec3(0, 3, 0));
}

TEST(Kinematic, MoveRotationTurnsAKinematicBodyInTheNextStepAndMovePositionLeavesItsRotation) {
  Runtime rt(OneStepPerFrame());
  SceneObject& o = MakeBox(rt, "Door", Vec3(0.0f), Vec3(1.0f), false, Body::Kinematic);
  // A start away from the identity rotation, so that a MovePosition which reset the rotation would
  // be noticed.
  o.GetTransform().SetEulerAngles(Vec3(0, 10, 0));
  const Quat start = o.GetTransform().Rotation();
  auto* rb = o.GetComponent<Rigidbody>();
  rb->MovePosition(Vec3(1, 0, 0));
  rt.StepFrames(1);
  EXPECT_EQ(o.GetTransform().Rotation(), start);
  // Asked for in a separate step from the move, so the last check also shows that turning leaves
  // the position reached earlier as it was.
  rb->MoveRotation(Math::Euler(0, 40, 0));
  rt.StepFrames(1);
  EXPECT_NEAR(Math::Angle(o.GetTransform().Rotation(), Math::Euler(0, 40, 0)), 0.0f, 0.05f);
  EXPECT_EQ(o.GetTransform().Position(), Vec3(1, 0, 0));
}

TEST(Kinematic, SwitchingADynamicBodyToKinematicStopsTheSimulationMovingIt) {
  // An electrocuted officer: made kinematic with its rotation frozen.
  Runtime rt(OneStepPerFrame());
  SceneObject& o = MakeSphere(rt, "Officer", Vec3(0.0f), 0.5f, false, Body::Dynamic);
  auto* rb = o.GetComponent<Rigidbody>();
  // The body has to be falling when it is switched, so the test also covers speed left over from
  // its dynamic time.
  rb->useGravity = true;
  rt.StepFrames(5);
  const float y = o.GetTransform().Position().y;
  EXPECT_LT(y, 0.0f);
  rb->isKinematic = true;
  rb->freezeRotation = true;
  rt.StepFrames(5);
  // Exact equality: neither gravity nor the earlier downward velocity may move it by even a
  // rounding error.
  EXPECT_EQ(o.GetTransform().Position().y, y);
}

// ---------------------------------------------------------------- frozen rotation

class FrozenRotation : public ::testing::TestWithParam<bool> {};

// Strikes the same box with rotation frozen and free. The free run is the control: it proves that
// the blow is strong enough to turn the box.
TEST_P(FrozenRotation, C6TheSimulationNeverTurnsAFrozenBody) {
  const bool frozen = GetParam();
  Runtime rt(OneStepPerFrame());
  SceneObject& target = MakeBox(rt, "Target", Vec3(0.0f), Vec3(2, 1, 1), false, Body::Dynamic);
  auto* rb = target.GetComponent<Rigidbody>();
  rb->freezeRotation = frozen;
  // Turned by code before the first step, so "frozen" has to mean keeping the current rotation and
  // not going back to none.
  target.GetTransform().SetEulerAngles(Vec3(0, 30, 0));
  const Quat start = target.GetTransform().Rotation();
  // A ball strikes one end, off the centre of mass.
  SceneObject& ball = MakeSphere(rt, "Ball", Vec3(0.8f, 0, -3), 0.25f, false, Body::Dynamic);
  // 10 units/s is 0.2 a step, so the 3 units to the target's centre line take at most 15 of the 40
  // steps, leaving time for a turn to show.
  ball.GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 10));
  rt.StepFrames(40);
  const Quat end = target.GetTransform().Rotation();
  if (frozen)
    EXPECT_EQ(end, start) << "exactly: the transform keeps its own rotation";
  else
    EXPECT_GT(Math::Angle(start, end), 1.0f);
  // Freezing the rotation must not stop the target from being moved; this also shows that the ball
  // did hit.
  EXPECT_NE(target.GetTransform().Position(), Vec3(0.0f)) << "it was pushed either way";
}

INSTANTIATE_TEST_SUITE_P(C6, FrozenRotation, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Frozen" : "Free"); });

// The freeze holds against the simulation, not against code that sets the transform.
TEST(FrozenRotation, CodeStillTurnsAFrozenBody) {
  Runtime rt(OneStepPerFrame());
  SceneObject& cat = MakeBox(rt, "Cat", Vec3(0.0f), Vec3(1.0f), false, Body::Dynamic);
  cat.GetComponent<Rigidbody>()->freezeRotation = true;
  // A step first, so the body is already simulated with its old rotation and the new one has to be
  // carried over to it.
  rt.StepFrames(1);
  cat.GetTransform().SetEulerAngles(Vec3(0, 90, 0));
  rt.StepFrames(1);
  EXPECT_NEAR(cat.GetTransform().EulerAngles().y, 90.0f, 1e-3f);
  // Asks the body itself, since the transform alone could show 90 degrees while the body kept its
  // old rotation.
  EXPECT_NEAR(Math::Angle(cat.GetComponent<Rigidbody>()->Rotation(), Math::Euler(0, 90, 0)), 0.0f, 0.05f);
}

// ---------------------------------------------------------------- transforms moved by code

TEST(Teleport, C6ATransformMovedByCodeMovesItsBodyAndColliders) {
  Runtime rt(OneStepPerFrame());
  SceneObject& cat = MakeBox(rt, "Cat", Vec3(0.0f), Vec3(1.0f), false, Body::Dynamic);
  auto* rb = cat.GetComponent<Rigidbody>();
  rb->SetVelocity(Vec3(1, 0, 0));
  rt.StepFrames(1);
  cat.GetTransform().SetPosition(Vec3(20, 0, 5));  // the teleport pad
  rt.StepFrames(1);
  // The step takes over the new position before it moves the body: 20 + 1 * 0.02 = 20.02. A body
  // that ignored the teleport would end near 0.04.
  EXPECT_NEAR(cat.GetTransform().Position().x, 20.02f, 1e-5f) << "velocity kept through the teleport";
  EXPECT_NEAR(rb->Position().z, 5.0f, 1e-6f);
}

TEST(Teleport, MovePositionPlacesADynamicBodyInTheNextStep) {
  Runtime rt(OneStepPerFrame());
  SceneObject& o = MakeBox(rt, "Crate", Vec3(0.0f), Vec3(1.0f), false, Body::Dynamic);
  o.GetComponent<Rigidbody>()->MovePosition(Vec3(3, 0, 0));
  // The request waits for the step; the transform does not change at the call.
  EXPECT_EQ(o.GetTransform().Position(), Vec3(0.0f));
  rt.StepFrames(1);
  EXPECT_NEAR(o.GetTransform().Position().x, 3.0f, 1e-6f);
}

// The collider sits on a child with no Rigidbody above it, and just the parent is turned, so the
// change has to reach the collider through the hierarchy.
TEST(Teleport, AColliderOnAMovingChildFollowsIt) {
  Runtime rt(OneStepPerFrame());
  PhysicsWorld& world = PhysicsWorld::Of(rt);
  SceneObject& tile = rt.CreateObject("Tile");
  SceneObject& face = rt.CreateObject("Face", tile.GetTransform());
  face.GetTransform().SetLocalPosition(Vec3(2, 0, 0));
  face.AddComponent<BoxCollider>();
  // No step has run yet: a query finds a collider as soon as it has been added.
  EXPECT_EQ(world.OverlapSphere(Vec3(2, 0, 0), 0.1f).size(), 1u);
  tile.GetTransform().SetEulerAngles(Vec3(0, 90, 0));  // the face swings round to -z
  // The step carries the parent's turn over to the physics world before the two queries look at
  // the old and new places.
  rt.StepFrames(1);
  EXPECT_TRUE(world.OverlapSphere(Vec3(2, 0, 0), 0.1f).empty());
  EXPECT_EQ(world.OverlapSphere(Vec3(0, 0, -2), 0.1f).size(), 1u);
}

// ---------------------------------------------------------------- scale

TEST(Scale, CollidersGrowWithTheirObjectsWorldScale) {
  // The cat after cat food: its local scale times 1.2 grows the root box and the child sphere.
  Runtime rt(OneStepPerFrame());
  PhysicsWorld& world = PhysicsWorld::Of(rt);
  SceneObject& cat = MakeBox(rt, "Cat", Vec3(0.0f), Vec3(1.0f), false, Body::Dynamic);
  SceneObject& child = rt.CreateObject("CoinCollect", cat.GetTransform());
  // At scale 1 the sphere spans x from 1.5 to 2.5 and the box ends at 0.5, so the probes at 2.95
  // and 0.55 both miss.
  child.GetTransform().SetLocalPosition(Vec3(2, 0, 0));
  auto* sphere = child.AddComponent<SphereCollider>();
  sphere->radius = 0.5f;
  sphere->isTrigger = true;
  rt.StepFrames(1);
  EXPECT_TRUE(world.OverlapSphere(Vec3(2.95f, 0, 0), 0.01f).empty());
  EXPECT_TRUE(world.OverlapSphere(Vec3(0.55f, 0, 0), 0.01f).empty());

  cat.GetTransform().SetLocalScale(cat.GetTransform().LocalScale() * 1.2f);
  // Brings the new scale into the physics world without running a step, so the queries below see
  // it at once.
  world.SyncTransforms();
  auto hits = world.OverlapSphere(Vec3(2.95f, 0, 0), 0.01f);
  ASSERT_EQ(hits.size(), 1u);
  // The sphere is a trigger, so this also shows that OverlapSphere reports triggers by default.
  EXPECT_EQ(hits[0], sphere);
  EXPECT_EQ(world.OverlapSphere(Vec3(0.55f, 0, 0), 0.01f).size(), 1u);
  Bounds b = sphere->WorldBounds();
  // The child's offset scales with its parent: 2 * 1.2 = 2.4. The radius becomes 0.5 * 1.2 = 0.6,
  // so the sphere now reaches 3.0 and takes in the probe at 2.95.
  EXPECT_NEAR(b.center.x, 2.4f, 1e-5f);
  EXPECT_NEAR(b.extents.x, 0.6f, 1e-5f);
  rt.StepFrames(2);
  EXPECT_EQ(world.OverlapSphere(Vec3(2.95f, 0, 0), 0.01f).size(), 1u) << "and stays so through steps";
}

// ---------------------------------------------------------------- bad input

TEST(BadInput, ZeroOrNegativeSizesAreClampedWithOneWarningNamingTheObject) {
  // Made before the colliders, so that warnings given while they are being created are caught as
  // well.
  LogCapture log;
  Runtime rt(OneStepPerFrame());
  // Two bad axes on one box, which still count as one warning.
  MakeBox(rt, "FlatBox", Vec3(0.0f), Vec3(0, 1, -2));
  MakeSphere(rt, "NoBall", Vec3(5, 0, 0), -1.0f);
  // Several steps, so a warning repeated at each step would raise the count.
  rt.StepFrames(3);
  int warnings = 0;
  for (const auto& e : log.Entries()) warnings += e.level == LogLevel::Warning ? 1 : 0;
  EXPECT_EQ(warnings, 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'FlatBox'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'NoBall'"));
  // Still there, tiny.
  PhysicsWorld& world = PhysicsWorld::Of(rt);
  EXPECT_EQ(world.OverlapSphere(Vec3(0.0f), 0.01f).size(), 1u);
  EXPECT_EQ(world.OverlapSphere(Vec3(5, 0, 0), 0.01f).size(), 1u);
  // The probe covers z from 0.3 to 0.5. A depth of -2 read as 2 would reach 1 and be hit, so a
  // negative size is clamped and not mirrored.
  EXPECT_TRUE(world.OverlapSphere(Vec3(0, 0, 0.4f), 0.1f).empty());
}

TEST(BadInput, ABodyWithoutAColliderMovesButTouchesNothing) {
  LogCapture log;
  std::vector<std::string> journal;
  Runtime rt(OneStepPerFrame());
  // The wall spans x from 0.9 to 1.1, right across the ghost's path from 0 to 2.
  SceneObject& wall = MakeBox(rt, "Wall", Vec3(1, 0, 0), Vec3(0.2f, 5, 5));
  Record(wall, journal);
  SceneObject& ghost = rt.CreateObject("Ghost");
  auto* rb = ghost.AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->SetVelocity(Vec3(2, 0, 0));
  // A body whose only collider the game switches off later (a stunned officer's) is not warned of.
  SceneObject& stunned = rt.CreateObject("Stunned");
  stunned.GetTransform().SetPosition(Vec3(0, 0, 10));
  stunned.AddComponent<Rigidbody>()->useGravity = false;
  auto* box = stunned.AddComponent<BoxCollider>();
  rt.StepFrames(2);
  // Switched off after two steps in which the body did have a collider; losing it now must not
  // bring the warning.
  box->SetEnabled(false);
  rt.StepFrames(48);
  // 2 + 48 steps of 0.02 s make one second at 2 units/s. The full distance shows that the wall did
  // not slow the ghost.
  EXPECT_NEAR(ghost.GetTransform().Position().x, 2.0f, 1e-4f);
  EXPECT_TRUE(journal.empty());
  int warnings = 0;
  for (const auto& e : log.Entries()) warnings += e.level == LogLevel::Warning ? 1 : 0;
  // The one warning is the ghost's, as the next check shows, so the stunned body gave none.
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Ghost'"));
}

TEST(BadInput, NotANumberNeverReachesATransform) {
  LogCapture log;
  Runtime rt(OneStepPerFrame());
  SceneObject& o = MakeSphere(rt, "Cat", Vec3(1, 2, 3), 0.5f, false, Body::Dynamic);
  auto* rb = o.GetComponent<Rigidbody>();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  rb->SetVelocity(Vec3(nan, 0, 0));
  // Infinity is tried as well as NaN: once integrated, it would spoil the velocity and then the
  // position.
  rb->AddForce(Vec3(0, std::numeric_limits<float>::infinity(), 0));
  rb->MovePosition(Vec3(nan));
  rt.StepFrames(2);
  // Exactly the start: the bad values are dropped whole, and no valid component of them moves the
  // body either.
  EXPECT_EQ(o.GetTransform().Position(), Vec3(1, 2, 3));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Cat'"));
  // A transform that code itself broke is put back where the body is.
  o.GetTransform().SetPosition(Vec3(nan, 0, 0));
  // The step finds the broken transform and restores it from the body, which still holds the last
  // good position.
  rt.StepFrames(1);
  EXPECT_TRUE(Finite(o.GetTransform().Position()));
  EXPECT_EQ(o.GetTransform().Position(), Vec3(1, 2, 3));
}

TEST(BadInput, AMassOfZeroIsClampedWithAWarning) {
  LogCapture log;
  Runtime rt(OneStepPerFrame());
  SceneObject& o = MakeSphere(rt, "Feather", Vec3(0.0f), 0.5f, false, Body::Dynamic);
  o.GetComponent<Rigidbody>()->mass = 0;
  rt.StepFrames(2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Feather'"));
  // An impulse is divided by the mass, so an unclamped zero would give an infinite velocity here.
  o.GetComponent<Rigidbody>()->AddForce(Vec3(1, 0, 0), ForceMode::Impulse);
  EXPECT_TRUE(Finite(o.GetComponent<Rigidbody>()->Velocity()));
}

// ---------------------------------------------------------------- determinism

// Runs a busy little scene (bodies colliding, a trigger, one body destroyed and one made midway)
// and returns every body's final pose.
std::vector<float> RunBusyScene() {
  // A fresh Runtime per call, so nothing is carried over from one run to the next.
  Runtime rt(OneStepPerFrame());
  MakeBox(rt, "Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  MakeBox(rt, "Pad", Vec3(0, 0.5f, 0), Vec3(2.0f), true);
  // Weak handles rather than pointers: one body is destroyed midway, and its Ref then gives null.
  std::vector<Ref<SceneObject>> bodies;
  for (int i = 0; i < 12; ++i) {
    // Odd numbers are spheres, set higher as i grows, and even ones are boxes. Their z offsets go
    // to opposite sides, so the bodies start spread out.
    SceneObject& o = i % 2 ? MakeSphere(rt, "Ball", Vec3(i - 6.0f, 0.5f + 0.3f * i, 0.1f * i), 0.4f)
                           : MakeBox(rt, "Crate", Vec3(i - 6.0f, 0.5f, -0.2f * i), Vec3(0.8f));
    auto* rb = o.AddComponent<Rigidbody>();
    // x cycles through -1, 0, 1 and z through -1.5, -0.5, 0.5, 1.5. The pair repeats after 3 * 4 =
    // 12, so all twelve bodies start with different velocities.
    rb->SetVelocity(Vec3(i % 3 - 1.0f, 0, (i % 4) - 1.5f));
    bodies.emplace_back(&o);
  }
  rt.StepFrames(40);
  rt.DestroyImmediate(*bodies[3]);
  // Not added to bodies: it affects the result through what it strikes, not through its own pose.
  MakeSphere(rt, "Late", Vec3(0, 3, 0), 0.5f, false, Body::Dynamic).GetComponent<Rigidbody>()->useGravity =
      true;
  rt.StepFrames(40);
  std::vector<float> out;
  for (auto& ref : bodies)
    if (SceneObject* o = ref.Get()) {
      Vec3 p = o->GetTransform().Position();
      Quat q = o->GetTransform().Rotation();
      // Seven floats per surviving body, in order of creation, so equal positions in two results
      // belong to the same body.
      out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
  return out;
}

TEST(Determinism, TheSameSceneAndInputsGiveTheSamePosesBitForBit) {
  std::vector<float> first = RunBusyScene();
  std::vector<float> second = RunBusyScene();
  // 12 bodies less the destroyed one, at 7 floats each, make 77. This also keeps two empty results
  // from passing as equal.
  ASSERT_EQ(first.size(), 11u * 7u);
  // Compares floats exactly, with no tolerance; a NaN in a pose would fail too, as it never equals
  // itself.
  EXPECT_EQ(first, second);
}

// ---------------------------------------------------------------- scene files

struct Sight : Component {
  // Filled from the scene file through the fields registered in the tests below.
  LayerMask targetMask;
  LayerMask obstacleMask;
};

TEST(SceneFiles, PhysicsComponentsAndLayerMasksLoadFromFiles) {
  RegisterPhysicsComponents();
  RegisterPhysicsComponents();  // harmless
  // Layer 12 gets a name, yet the file below still refers to it by number.
  LayerMask::SetLayerName(12, "CatBody");
  // The name given here is the one a file uses as "type"; it need not match the C++ name.
  RegisterComponent<Sight>("TestSight")
      .Field("targetMask", &Sight::targetMask)
      .Field("obstacleMask", &Sight::obstacleMask);
  Runtime rt(OneStepPerFrame());
  auto doc = nlohmann::json::parse(R"({"objects": [
    {"name": "Cat", "layer": 12, "position": [0, 0.5, 0], "components": [
      {"type": "Rigidbody", "mass": 2, "freezeRotation": true, "useGravity": false, "constraints": 4},
      {"type": "BoxCollider", "size": [1, 1, 2], "center": [0, 0.5, 0]},
      {"type": "TestSight", "targetMask": [12, "Default"], "obstacleMask": 256}],
     "children": [{"name": "Coin", "components": [{"type": "SphereCollider", "radius": 0.25, "isTrigger": true},
                                                  {"type": "CapsuleCollider", "height": 3, "direction": 2, "enabled": false}]}]}
  ]})");
  Scene& scene = rt.CreateScene("Level");
  // The last argument is the name used for the file; the scene itself comes from the parsed
  // document.
  ASSERT_TRUE(SceneFile::LoadScene(rt, scene, doc, "Level.json"));
  SceneObject* cat = rt.FindObject("Cat");
  ASSERT_NE(cat, nullptr);
  auto* rb = cat->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->mass, 2.0f);
  EXPECT_TRUE(rb->freezeRotation);
  // The file's constraints value 4 is read as the flag's raw bits.
  EXPECT_EQ(rb->constraints, RigidbodyConstraints::kFreezePositionY);
  auto* box = cat->GetComponent<BoxCollider>();
  EXPECT_EQ(box->size, Vec3(1, 1, 2));
  EXPECT_EQ(box->center, Vec3(0, 0.5f, 0));
  EXPECT_EQ(box->TypeName(), "BoxCollider");
  auto* sight = cat->GetComponent<Sight>();
  // A list holds layers, by number or by name: 12 and "Default", which is layer 0.
  EXPECT_EQ(sight->targetMask, LayerMask::FromLayers({0, 12}));
  // A plain number is the mask itself and not a layer: 256 = 1 << 8, so layer 8.
  EXPECT_EQ(sight->obstacleMask, LayerMask::Layer(8));
  SceneObject* coin = rt.FindObject("Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_TRUE(coin->GetComponent<SphereCollider>()->isTrigger);
  // The coin has no Rigidbody of its own, so its collider belongs to the nearest one above it, the
  // cat's.
  EXPECT_EQ(coin->GetComponent<SphereCollider>()->AttachedRigidbody(), rb);
  EXPECT_FALSE(coin->GetComponent<CapsuleCollider>()->InWorld());
  // The cat's box and the coin's sphere; the disabled capsule is loaded but not counted.
  EXPECT_EQ(PhysicsWorld::Of(rt).ColliderCount(), 2);
  EXPECT_EQ(PhysicsWorld::Of(rt).BodyCount(), 1);
  // The box sits half a unit up on its object: its top is at 1.5.
  EXPECT_EQ(PhysicsWorld::Of(rt).OverlapSphere(Vec3(0, 1.45f, 0), 0.01f, LayerMask::Layer(12)).size(), 1u);
  // Object at 0.5 plus centre 0.5 plus half height 0.5 gives 1.5; the probes lie 0.05 below and
  // above that.
  EXPECT_TRUE(PhysicsWorld::Of(rt).OverlapSphere(Vec3(0, 1.55f, 0), 0.01f, LayerMask::Layer(12)).empty());
}

// A name that matches no layer fails the load instead of giving an empty mask, and the logged
// error has to hold both the unknown name and the field it stood in.
TEST(SceneFiles, ABadLayerMaskNamesTheFileAndField) {
  LogCapture log;
  RegisterComponent<Sight>("TestSight").Field("targetMask", &Sight::targetMask);
  Runtime rt;
  auto doc = nlohmann::json::parse(R"({"objects": [
    {"name": "Cone", "components": [{"type": "TestSight", "targetMask": ["NoSuchLayer"]}]}]})");
  Scene& scene = rt.CreateScene("Level");
  EXPECT_FALSE(SceneFile::LoadScene(rt, scene, doc, "Level.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchLayer"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "targetMask"));
}

}  // namespace
