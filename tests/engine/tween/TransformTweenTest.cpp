// Transform tweens: world and local moves, single axes, scales, rotations in each mode (E7),
// fades, and the generic getter/setter tweens of vectors and rotations.
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Plays each kind of transform tween on a live Runtime and compares the result with values worked
// out by hand. A test builds objects, starts tweens through Tweens, steps the clock by frames or
// seconds, then reads the transforms back. Checks fall at the midpoint as well as the end, since a
// wrong path or a wrong space can still finish at the right place. Frames last 1/60 s, so 30 of
// them are half of a one-second tween.
void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Compares by the angle between the two rotations in degrees, not by component, so an expectation
// can use whichever Euler angles are handiest, such as 0 for a whole turn.
void ExpectRotation(const Quat& actual, const Quat& expected, float degrees = 0.05f) {
  EXPECT_LT(Math::Angle(actual, expected), degrees);
}

class TransformTweenTest : public ::testing::Test {
 protected:
  Runtime runtime;
  // The runtime keeps the object; callers get just its transform and can find the object again by
  // name.
  Transform& Make(const char* name) { return runtime.CreateObject(name).GetTransform(); }
};

}  // namespace

TEST_F(TransformTweenTest, MoveIsInWorldSpaceAndMoveLocalInTheParentsSpace) {
  Transform& parent = Make("parent");
  // The parent sits off the origin so that world and local targets give different results.
  parent.SetPosition({10, 0, 0});
  Transform& a = runtime.CreateObject("a", parent).GetTransform();
  Transform& b = runtime.CreateObject("b", parent).GetTransform();
  Tweens::Move(a, {0, 2, 0}, 0.5f);
  Tweens::MoveLocal(b, {0, 2, 0}, 0.5f);
  runtime.StepSeconds(0.5);
  // The same target lands in two places: a ends at world (0, 2, 0) whatever its parent, while b
  // ends at (10, 0, 0) + (0, 2, 0).
  ExpectVec(a.Position(), {0, 2, 0});
  ExpectVec(b.Position(), {10, 2, 0});
}

TEST_F(TransformTweenTest, SingleAxisTweensKeepTheOtherAxesAsTheyAreAtEachStep) {
  Transform& tile = Make("tile");
  tile.SetLocalPosition({1, 0, 3});
  // 0.1 s is six frames, so the change of x below falls exactly halfway.
  Tweens::MoveLocalY(tile, 0.1f, 0.1f).SetEase(Ease::Flash);
  runtime.StepFrames(3);
  // The tween has to read x and z afresh at each write. If it kept the whole vector from its
  // start, x would jump back from 5 to 1.
  tile.SetLocalPosition({5, tile.LocalPosition().y, 3});  // something else moves it on x meanwhile
  runtime.StepFrames(3);
  ExpectVec(tile.LocalPosition(), {5, 0.1f, 3});

  Transform& panel = Make("panel");
  // An x scale of 2 shows whether the y tween disturbs its neighbours.
  panel.SetLocalScale({2, 1, 1});
  Tweens::ScaleY(panel, 0, 0.2f).SetEase(Ease::InBack);
  Transform& mover = Make("mover");
  Tweens::MoveZ(mover, -4, 0.2f);
  runtime.StepSeconds(0.2);
  ExpectVec(panel.LocalScale(), {2, 0, 1});
  ExpectVec(mover.Position(), {0, 0, -4});
}

TEST_F(TransformTweenTest, ScaleUniformAndByVector) {
  Transform& coin = Make("coin");
  Transform& card = Make("card");
  Tweens::Scale(coin, 0.0f, 0.25f).SetEase(Ease::Linear);
  // One way takes 12 frames, so frame 6 is halfway up (1.1) and frame 15 is a quarter of the way
  // back (1.2 - 0.05). The z scale starts and ends at 1 and must stay there.
  Tweens::Scale(card, Vec3(1.2f, 1.2f, 1), 0.2f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  runtime.StepFrames(6);  // 0.1 s
  // 0.1 s of 0.25 s is 0.4 of the way from 1 to 0, which leaves 0.6.
  ExpectVec(coin.LocalScale(), Vec3(0.6f), 1e-3f);
  ExpectVec(card.LocalScale(), {1.1f, 1.1f, 1}, 1e-3f);
  runtime.StepFrames(9);  // 0.25 s
  ExpectVec(coin.LocalScale(), Vec3(0.0f));
  ExpectVec(card.LocalScale(), {1.15f, 1.15f, 1}, 1e-3f);  // 0.05 s back down from 1.2
}

TEST_F(TransformTweenTest, E7_RotationModes) {
  struct Row {
    const char* what;
    Vec3 start;
    // A target orientation in the Fast and FastBeyond360 rows, but an amount to add in the two
    // axis-add rows.
    Vec3 angles;
    RotateMode mode;
    Quat atHalf;
    Quat atEnd;
  };
  // Multiplying on the left of this turns about the world's axes, on the right about the object's
  // own. Without the pitch both orders would give the same yaw.
  const Quat pitched = Math::Euler(30, 0, 0);
  // In the two-axis Fast row each angle takes its own short way: 10 to 350 is -20 and 300 to 20 is
  // +80, so halfway is (0, 340, 0).
  const std::vector<Row> rows = {
      // The short way: 350 -> 10 passes through 0, not 180.
      {"fast", {0, 350, 0}, {0, 10, 0}, RotateMode::Fast, Math::Euler(0, 0, 0), Math::Euler(0, 10, 0)},
      {"fast on two axes",
       {10, 300, 0},
       {350, 20, 0},
       RotateMode::Fast,
       Math::Euler(0, 340, 0),
       Math::Euler(350, 20, 0)},
      // Beyond 360: a whole turn, half of it at the midpoint.
      {"beyond 360",
       {0, 0, 0},
       {0, 360, 0},
       RotateMode::FastBeyond360,
       Math::Euler(0, 180, 0),
       Math::Euler(0, 0, 0)},
      {"beyond 360 from the coin's tilt",
       {90, 0, 0},
       {90, -360, 0},
       RotateMode::FastBeyond360,
       Math::Euler(90, -180, 0),
       Math::Euler(90, 0, 0)},
      // Adding about the world's up axis vs the object's own up axis, from a pitched start.
      {"world axis add",
       {30, 0, 0},
       {0, 90, 0},
       RotateMode::WorldAxisAdd,
       Math::Euler(0, 45, 0) * pitched,
       Math::Euler(0, 90, 0) * pitched},
      {"local axis add",
       {30, 0, 0},
       {0, 90, 0},
       RotateMode::LocalAxisAdd,
       pitched * Math::Euler(0, 45, 0),
       pitched * Math::Euler(0, 90, 0)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Transform& t = Make(r.what);
    // The start must be in place before the first step, because the tween reads it there.
    t.SetRotation(Math::Euler(r.start));
    Tweens::Rotate(t, r.angles, 1.0f, r.mode).SetEase(Ease::Linear);
    runtime.StepFrames(30);
    ExpectRotation(t.Rotation(), r.atHalf);
    runtime.StepFrames(30);
    ExpectRotation(t.Rotation(), r.atEnd);
  }
}

TEST_F(TransformTweenTest, E7_CoinSpinRestartsFromItsStartEachCycle) {
  Transform& coin = Make("coin");
  coin.SetLocalRotation(Math::Euler(90, 0, 0));
  // The target repeats the pitch of 90 because it is a full orientation, not an amount to add;
  // only the yaw travels.
  Tween spin =
      Tweens::Rotate(coin, {90, 360, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Flash).SetLoops(-1);
  runtime.StepFrames(15);
  // Flash without settings is linear here, so a quarter of a second gives a quarter of 360.
  ExpectRotation(coin.Rotation(), Math::Euler(90, 90, 0));
  runtime.StepFrames(60);  // one cycle later: the same point of the next cycle
  // 75 frames are 1.25 s. A yoyo would be on its way back at yaw 270 here.
  ExpectRotation(coin.Rotation(), Math::Euler(90, 90, 0));
  EXPECT_TRUE(spin.IsActive());
  EXPECT_EQ(spin.CompletedLoops(), 1);
}

TEST_F(TransformTweenTest, E7_TileTurnAddsAQuarterOfYawEachTime) {
  Transform& tile = Make("tile");
  std::vector<float> yaws;
  for (int turn = 0; turn < 5; ++turn) {
    Tweens::Rotate(tile, {0, 90, 0}, 0.2f, RotateMode::WorldAxisAdd).SetEase(Ease::InFlash);
    // Each turn has to finish before the next is made, since the next adds its 90 degrees to the
    // rotation it finds at its start.
    runtime.StepSeconds(0.2);
    yaws.push_back(tile.EulerAngles().y);
  }
  const float expected[] = {90, 180, 270, 0, 90};
  // The difference is taken around the circle because the fourth turn ends at a whole revolution,
  // where a yaw of 359.999 is as right as 0.
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(Math::DeltaAngle(yaws[i], expected[i]), 0.0f, 1e-3f) << "turn " << i;
}

TEST_F(TransformTweenTest, LocalRotateWorksInTheParentsFrame) {
  Transform& parent = Make("parent");
  parent.SetRotation(Math::Euler(0, 90, 0));
  Transform& world = runtime.CreateObject("world", parent).GetTransform();
  Transform& local = runtime.CreateObject("local", parent).GetTransform();
  // Under a parent turned by 90, a world yaw of 180 is a local yaw of 90, while a local yaw of 180
  // is a world yaw of 270.
  Tweens::Rotate(world, {0, 180, 0}, 0.5f);
  Tweens::LocalRotate(local, {0, 180, 0}, 0.5f);
  Tweens::RotateQuaternion(Make("q"), Math::Euler(0, 0, 90), 0.5f);
  runtime.StepSeconds(0.5);
  ExpectRotation(world.Rotation(), Math::Euler(0, 180, 0));
  ExpectRotation(world.LocalRotation(), Math::Euler(0, 90, 0));
  ExpectRotation(local.Rotation(), Math::Euler(0, 270, 0));
  ExpectRotation(runtime.FindObject("q")->GetTransform().Rotation(), Math::Euler(0, 0, 90));
}

TEST_F(TransformTweenTest, QuaternionTweenTakesTheShortWay) {
  Quat q = Math::Euler(0, 350, 0);
  // From 350 to 30 the short way is +40, so the midpoint is 10; the long way, -320, would pass
  // 190. The lambdas hold q by reference, so the runtime must not be stepped once q is gone.
  Tweens::To([&] { return q; }, [&](Quat v) { q = v; }, Math::Euler(0, 30, 0), 1.0f).SetEase(Ease::Linear);
  runtime.StepFrames(30);
  ExpectRotation(q, Math::Euler(0, 10, 0));
}

TEST_F(TransformTweenTest, FadesChangeOnlyTheAlpha) {
  Color logo(1, 0.5f, 0.25f, 10.0f / 255);
  float textAlpha = 1;
  // The setter receives a whole colour, so the fade must fetch the current one at each step and
  // replace its alpha alone. Writing back the colour seen at the start would undo the tint made
  // below.
  Tweens::FadeColor([&] { return logo; }, [&](Color c) { logo = c; }, 1.0f, 1.0f);
  Tweens::Fade([&] { return textAlpha; }, [&](float a) { textAlpha = a; }, 0.0f, 1.0f).SetEase(Ease::Linear);
  runtime.StepFrames(30);
  logo.r = 0.2f;  // the picture is tinted meanwhile: the fade keeps the new tint
  runtime.StepFrames(30);
  EXPECT_FLOAT_EQ(logo.a, 1.0f);
  EXPECT_FLOAT_EQ(logo.r, 0.2f);
  EXPECT_FLOAT_EQ(logo.g, 0.5f);
  EXPECT_FLOAT_EQ(textAlpha, 0.0f);
}

TEST_F(TransformTweenTest, GenericVectorTweens) {
  Vec2 anchor(0, 0);
  Vec4 tint(0, 0, 0, 0);
  Vec3 offset(1, 1, 1);
  Tweens::To([&] { return anchor; }, [&](Vec2 v) { anchor = v; }, Vec2(4, -2), 1.0f).SetEase(Ease::Linear);
  // InQuad sets this tween apart from its linear neighbours: at one half it gives 0.5 * 0.5 =
  // 0.25.
  Tweens::To([&] { return tint; }, [&](Vec4 v) { tint = v; }, Vec4(1, 1, 1, 1), 1.0f).SetEase(Ease::InQuad);
  Tweens::To([&] { return offset; }, [&](Vec3 v) { offset = v; }, Vec3(3, 3, 3), 1.0f).SetEase(Ease::Linear);
  // Half a second puts anchor at (2, -1) and offset midway between 1 and 3.
  runtime.StepFrames(30);
  EXPECT_NEAR(anchor.x, 2, 1e-3f);
  EXPECT_NEAR(anchor.y, -1, 1e-3f);
  EXPECT_NEAR(tint.w, 0.25f, 1e-3f);
  ExpectVec(offset, Vec3(2), 1e-3f);
}
