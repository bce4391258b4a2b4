// Camera: projection of known points to pixels in the left-handed frame (y up, +z forward,
// +x right), rays back through pixels, field of view changes and which camera is main.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {
struct ProjectionCase {
  const char* what;
  Vec3 cameraEuler;
  Vec3 world;
  Vec2 pixel;  // on a 200 x 100 screen
};
void PrintTo(const ProjectionCase& c, std::ostream* os) { *os << c.what; }
class CameraProjection : public ::testing::TestWithParam<ProjectionCase> {};
}  // namespace

// Camera at (0, 0, -5), vertical field of view 90 (so the top edge is 45 degrees up), aspect 2.
INSTANTIATE_TEST_SUITE_P(
    Camera, CameraProjection,
    ::testing::Values(
        ProjectionCase{"AheadIsTheCentre", Vec3(0), Vec3(0, 0, 5), Vec2(100, 50)},
        ProjectionCase{"UpIsTheTopEdge", Vec3(0), Vec3(0, 10, 5), Vec2(100, 100)},
        ProjectionCase{"PlusXIsRight", Vec3(0), Vec3(10, 0, 5), Vec2(150, 50)},
        ProjectionCase{"MinusXIsLeft", Vec3(0), Vec3(-20, 0, 5), Vec2(0, 50)},
        // Yaw 90 turns +z toward +x: the camera looks along +x and its right is -z.
        ProjectionCase{"YawedCameraLooksAlongPlusX", Vec3(0, 90, 0), Vec3(10, 0, -5), Vec2(100, 50)},
        ProjectionCase{"YawedCameraHasMinusZOnItsRight", Vec3(0, 90, 0), Vec3(10, 0, -15), Vec2(150, 50)},
        // Pitch 45 looks down: a floor point 45 degrees below ahead is the centre.
        ProjectionCase{"PitchedCameraLooksDown", Vec3(45, 0, 0), Vec3(0, -10, 5), Vec2(100, 50)}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_P(CameraProjection, MapsTheWorldPointToItsPixelAndBack) {
  const ProjectionCase& c = GetParam();
  Runtime rt;
  SceneObject& o = rt.CreateObject("Camera");
  o.GetTransform().SetPosition(Vec3(0, 0, -5));
  o.GetTransform().SetEulerAngles(c.cameraEuler);
  auto* cam = o.AddComponent<Camera>();
  cam->SetFieldOfView(90);
  const Vec3 s = cam->WorldToScreenPoint(c.world, 200, 100);
  EXPECT_NEAR(s.x, c.pixel.x, 1e-3f);
  EXPECT_NEAR(s.y, c.pixel.y, 1e-3f);
  EXPECT_GT(s.z, 0);

  const Ray ray = cam->ScreenPointToRay(c.pixel, 200, 100);
  const Vec3 toPoint = glm::normalize(c.world - ray.origin);
  EXPECT_NEAR(glm::dot(ray.direction, toPoint), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
}

TEST(Camera, PointsBehindReadNegativeDistance) {
  Runtime rt;
  auto* cam = rt.CreateObject("Camera").AddComponent<Camera>();
  EXPECT_LT(cam->WorldToScreenPoint(Vec3(0, 0, -3), 100, 100).z, 0);
  EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(0, 0, 3), 100, 100).z, 3, 1e-5f);
}

TEST(Camera, FieldOfViewSetAtRunTimeChangesTheProjection) {
  Runtime rt;
  auto* cam = rt.CreateObject("Puzzle Camera").AddComponent<Camera>();
  cam->SetFieldOfView(60);
  const float narrow = cam->WorldToScreenPoint(Vec3(0, 1, 5), 100, 100).y;
  cam->SetFieldOfView(105);  // a wide board needs a wider view: the same point moves toward the centre
  EXPECT_EQ(cam->FieldOfView(), 105);
  EXPECT_LT(cam->WorldToScreenPoint(Vec3(0, 1, 5), 100, 100).y, narrow);
  cam->SetFieldOfView(500);
  EXPECT_EQ(cam->FieldOfView(), 179);
}

TEST(Camera, TheDefaultScreenIsTheRenderersHeadlessSize) {
  Runtime rt;
  rt.GetService<Renderer>().SetHeadlessScreenSize(300, 600);
  auto* cam = rt.CreateObject("Camera").AddComponent<Camera>();
  const Vec3 s = cam->WorldToScreenPoint(Vec3(0, 0, 10));
  EXPECT_NEAR(s.x, 150, 1e-3f);
  EXPECT_NEAR(s.y, 300, 1e-3f);
}

TEST(Camera, MainIsTheFirstEnabledCameraAndTheDeepestDraws) {
  Runtime rt;
  EXPECT_EQ(Camera::Main(rt), nullptr);
  auto* a = rt.CreateObject("A").AddComponent<Camera>();
  auto* b = rt.CreateObject("B").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(rt), a);
  EXPECT_EQ(Camera::Main(), a);
  EXPECT_EQ(Camera::Drawing(rt), a);
  b->SetDepth(1);  // an island camera shown over the level's
  EXPECT_EQ(Camera::Drawing(rt), b);
  a->SetEnabled(false);
  EXPECT_EQ(Camera::Main(rt), b);
  b->Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(rt), nullptr);
}
