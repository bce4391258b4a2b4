// Axes, Euler conventions, vector helpers and text forms the game's arithmetic relies on (H1-H5).
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {
// Checks the math helpers and the transform hierarchy against poses and numbers worked out by
// hand. The math tests call stateless functions and compare results within a tolerance, because
// rotations pass through trigonometry and quaternions. The transform tests build a few objects in
// a local Runtime, write a pose on one side (world or local) and read it back on the other. Vector
// comparisons go through one helper that checks the axes separately, so a failure shows which axis
// is off.
void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, H1PositiveYawTurnsForwardTowardRight) {
  // At 0 degrees forward is +Z and at 90 it is +X; 30 gives (0.5, 0, 0.866). The 200 case makes
  // both components negative, which a sign slip in either one would not survive.
  for (float a : {0.0f, 30.0f, 90.0f, 200.0f}) {
    Vec3 f = Math::Euler(0, a, 0) * Math::kForward;
    ExpectVec(f, Vec3(std::sin(a * Math::kDeg2Rad), 0, std::cos(a * Math::kDeg2Rad)));
  }
}

TEST(Math, H2EulerRoundTripsIntoZeroTo360) {
  // Pitch 350 has to come back as 350, not as -10 or as an equivalent triple with the other two
  // angles flipped. Pitch 80 sits close to the pole at 90, where yaw and roll start to merge,
  // hence the loose 2e-2 tolerance below.
  const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 0}, {45, 135, 315}, {80, 10, 20}};
  for (const Vec3& e : cases) {
    Vec3 back = Math::ToEuler(Math::Euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Same rotation, whatever the representation.
    EXPECT_LT(Math::Angle(Math::Euler(back), Math::Euler(e)), 1e-2f) << e.x << "," << e.y << "," << e.z;
    ExpectVec(back, e, 2e-2f);
  }
  // Negative angles read back wrapped.
  EXPECT_NEAR(Math::ToEuler(Math::Euler(0, -90, 0)).y, 270.0f, 1e-3);
}

TEST(Math, H2ComposeOrderIsYawPitchRoll) {
  Quat q = Math::Euler(30, 60, 10);
  // A product applies its rightmost factor first, so a vector is rolled, then pitched, then yawed.
  // Swapping factors changes the result as soon as two angles are nonzero, so all three are
  // nonzero here.
  Quat expected = Math::AngleAxis(60, Math::kUp) * Math::AngleAxis(30, Math::kRight) *
                  Math::AngleAxis(10, Math::kForward);
  EXPECT_LT(Math::Angle(q, expected), 1e-3f);
}

TEST(Math, H2LookRotationTurnsForwardOntoDirection) {
  // The directions need not be unit length. The last one is almost parallel to the up axis, where
  // a sideways axis built from up and the direction nearly vanishes.
  for (Vec3 d : {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(1, 1, 1), Vec3(0, -1, 0.001f)}) {
    ExpectVec(Math::LookRotation(d) * Math::kForward, glm::normalize(d));
  }
  // A zero direction has no heading, so forward must stay where it is instead of turning into NaN.
  ExpectVec(Math::LookRotation(Vec3(0, 0, 0)) * Math::kForward, Math::kForward);
}

TEST(Math, H3VectorHelpers) {
  ExpectVec(Math::MoveTowards(Vec3(0), Vec3(10, 0, 0), 3), Vec3(3, 0, 0));
  ExpectVec(Math::MoveTowards(Vec3(0), Vec3(1, 0, 0), 3), Vec3(1, 0, 0));  // no overshoot
  EXPECT_NEAR(Math::Angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90.0f, 1e-4);
  // The angle limit is in radians and the last argument limits the change of length. The vectors
  // are 90 degrees apart, so a 45 degree limit stops halfway, and a length limit of 0 keeps 2
  // although the target has length 1.
  Vec3 r = Math::RotateTowards(Vec3(0, 0, 2), Vec3(1, 0, 0), 45 * Math::kDeg2Rad, 0);
  EXPECT_NEAR(glm::length(r), 2.0f, 1e-4);  // length kept
  EXPECT_NEAR(Math::Angle(r, Vec3(0, 0, 1)), 45.0f, 1e-3);
  Vec3 s = Math::Slerp(Vec3(0, 0, 1), Vec3(3, 0, 0), 0.5f);
  EXPECT_NEAR(glm::length(s), 2.0f, 1e-4);  // lengths blended linearly
  EXPECT_NEAR(Math::Angle(s, Vec3(0, 0, 1)), 45.0f, 1e-3);
  // The shorter way round is signed: 10 - 350 = -340, which wraps to +20.
  EXPECT_NEAR(Math::DeltaAngle(350, 10), 20.0f, 1e-4);
  EXPECT_NEAR(Math::DeltaAngle(10, 350), -20.0f, 1e-4);
}

TEST(Math, H5TextForms) {
  struct Case {
    float v;
    const char* text;
  };
  for (Case c : {Case{900, "900"}, Case{12.5f, "12.5"}, Case{0.1f, "0.1"}, Case{-3, "-3"}})
    EXPECT_EQ(Math::FormatFloat(c.v), c.text);
  EXPECT_STREQ(Math::FormatBool(true), "True");
  EXPECT_EQ(Math::FormatPadded(5, 2), "05");
  EXPECT_EQ(Math::FormatPadded(123, 2), "123");
  EXPECT_EQ(Math::FormatPadded(7, 3), "007");
  // Truncation goes toward zero, so -2.7 gives -2 where rounding down would give -3. A value
  // beyond the int range is held at the largest int.
  EXPECT_EQ(Math::TruncToInt(-2.7), -2);
  EXPECT_EQ(Math::TruncToInt(1e12), 2147483647);
}

TEST(Transform, WorldAndLocalPosesThroughAHierarchy) {
  Runtime rt;
  auto& parent = rt.CreateObject("P");
  parent.GetTransform().SetPosition(Vec3(10, 0, 0));
  parent.GetTransform().SetEulerAngles(Vec3(0, 90, 0));
  parent.GetTransform().SetLocalScale(Vec3(2));
  auto& child = rt.CreateObject("C", parent.GetTransform());
  child.GetTransform().SetLocalPosition(Vec3(0, 0, 1));
  // The child's local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by the 90 degree yaw to (2, 0,
  // 0), then moved by the parent's 10 to x = 12.
  ExpectVec(child.GetTransform().Position(), Vec3(12, 0, 0));
  ExpectVec(child.GetTransform().LossyScale(), Vec3(2));
  child.GetTransform().SetPosition(Vec3(10, 0, -4));
  // The inverse path: (10, 0, -4) minus the parent's position is (0, 0, -4), turning back by 90
  // degrees gives (4, 0, 0), and dividing by the scale 2 leaves (2, 0, 0).
  ExpectVec(child.GetTransform().LocalPosition(), Vec3(2, 0, 0));
  // Re-parenting keeps the world pose.
  child.GetTransform().SetParent(nullptr);
  ExpectVec(child.GetTransform().Position(), Vec3(10, 0, -4));
  EXPECT_NEAR(child.GetTransform().EulerAngles().y, 90.0f, 1e-3);
  ExpectVec(child.GetTransform().LocalScale(), Vec3(2));
}

TEST(Transform, SiblingOrder) {
  Runtime rt;
  auto& p = rt.CreateObject("P");
  auto& a = rt.CreateObject("A", p.GetTransform());
  auto& b = rt.CreateObject("B", p.GetTransform());
  auto& c = rt.CreateObject("C", p.GetTransform());
  // The order goes from A, B, C to B, C, A, and the later move of C to the front makes it C, B, A.
  a.GetTransform().SetAsLastSibling();
  EXPECT_EQ(p.GetTransform().GetChild(0).Name(), "B");
  EXPECT_EQ(a.GetTransform().SiblingIndex(), 2);
  c.GetTransform().SetAsFirstSibling();
  EXPECT_EQ(p.GetTransform().GetChild(0).Name(), "C");
  (void)b;
}

TEST(Transform, RefusesToBecomeItsOwnDescendant) {
  Runtime rt;
  auto& a = rt.CreateObject("A");
  auto& b = rt.CreateObject("B", a.GetTransform());
  // Accepting this would close a loop between the two parents, so the call must leave A a root.
  a.GetTransform().SetParent(&b.GetTransform());
  EXPECT_EQ(a.GetTransform().Parent(), nullptr);
}
