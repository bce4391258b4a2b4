// The level camera: a fixed three-quarter view that finds the cat, starts at rest and follows it
// smoothly, and frames the level so its whole width is in view at every window shape, with the cat
// (and a level that fits, all of it) clear of the top bar and the bottom controls.
#include <gtest/gtest.h>

#include <string>

#include "GameplayTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/gameplay/FollowCamera.h"

using engine::Vec3;

namespace {

struct Rig {
  engine::LogCapture log;
  engine::Runtime rt{GameplayTestScene::Options()};
  GameplayTestScene level{rt};
  engine::SceneObject* cat = nullptr;
  engine::SceneObject* cameraObject = nullptr;
  engine::Camera* camera = nullptr;
  FollowCamera* follow = nullptr;

  // A level floor from (x0, z0) to (x1, z1), cell centres, with the cat at `catAt`.
  Rig(float x0, float z0, float x1, float z1, const Vec3& catAt) {
    level.AddFloor(x0, z0, x1, z1);
    cat = &level.Spawn("Prefabs/Cat/Cat", catAt);
    cameraObject = &rt.CreateObject("Camera", level.LevelRoot().GetTransform());
    camera = cameraObject->AddComponent<engine::Camera>();
    follow = cameraObject->AddComponent<FollowCamera>();
  }
  // The pixel at which a floor point shows with the camera resting for the cat, on a screen.
  Vec3 Pixel(const Vec3& world, int w, int h) {
    cameraObject->GetTransform().SetPositionAndRotation(
        follow->RestPosition(cat->GetTransform().Position(), w, h),
        engine::Math::Euler(follow->PitchFor(w, h), 0.0f, 0.0f));
    return camera->WorldToScreenPoint(world, w, h);
  }
};

TEST(FollowCameraTest, FindsTheCatStartsAtRestAndCatchesUpAfterItMoves) {
  // A level deeper than the view, so the camera follows the cat up it.
  Rig r(-5, -30, 5, 30, {0, 0, -20});
  EXPECT_NEAR(r.camera->FieldOfView(), 40.0f, 1e-4f);
  r.rt.Step();
  ASSERT_TRUE(r.follow->HasLevelBounds());
  auto fromRest = [&] {
    return glm::distance(r.cameraObject->GetTransform().Position(),
                         r.follow->RestPosition(r.cat->GetTransform().Position()));
  };
  EXPECT_NEAR(fromRest(), 0.0f, 1e-3f);
  EXPECT_NEAR(r.cameraObject->GetTransform().EulerAngles().x, 55.0f, 1e-2f);
  EXPECT_GT(r.cameraObject->GetTransform().Position().y, 10.0f);

  const float z0 = r.cameraObject->GetTransform().Position().z;
  r.level.SetStick(0, 1);
  r.rt.StepFrames(40);
  r.level.SetStick(0, 0);
  r.rt.Step();
  EXPECT_GT(fromRest(), 0.05f);  // it trails the cat while it runs
  r.rt.StepFrames(120);
  EXPECT_NEAR(fromRest(), 0.0f, 0.01f);
  EXPECT_GT(r.cameraObject->GetTransform().Position().z, z0 + 2.0f);
}

TEST(FollowCameraTest, TheWholeWidthAndTheCatStayInViewAndClearOfTheControlsAtEveryScreenShape) {
  struct Screen {
    int w, h;
  };
  struct Level {
    const char* name;
    float x0, z0, x1, z1;
    bool fitsInDepth;  // on the portrait screens below
  };
  const Screen screens[] = {{540, 960}, {1080, 1920}, {1080, 2400}, {1920, 1080}, {2400, 1080}, {1024, 1024}};
  const Level levels[] = {
      {"narrow", 0, 0, 8, 12, true}, {"wide", 0, 0, 16, 20, false}, {"long", 0, 0, 10, 40, false}};
  for (const Level& l : levels) {
    for (const Screen& s : screens) {
      // The cat at the start, in the middle and in the far corner.
      for (const Vec3& catAt : {Vec3(l.x0 + 1, 0, l.z0 + 1), Vec3((l.x0 + l.x1) / 2, 0, (l.z0 + l.z1) / 2),
                                Vec3(l.x1 - 1, 0, l.z1 - 1)}) {
        SCOPED_TRACE(std::string(l.name) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                     ", cat z " + std::to_string(catAt.z));
        Rig r(l.x0, l.z0, l.x1, l.z1, catAt);
        r.rt.Step();
        const engine::Vec2 insets = r.follow->InsetPixels(s.w, s.h);
        const float bottom = insets.x, top = static_cast<float>(s.h) - insets.y;
        // The cat between the controls.
        const Vec3 cat = r.Pixel(catAt, s.w, s.h);
        EXPECT_GE(cat.y, bottom);
        EXPECT_LE(cat.y, top);
        // Both side edges of the level, on the cat's row and on the band's bottom row, on screen.
        for (float x : {l.x0 - 0.5f, l.x1 + 0.5f}) {
          const Vec3 edge = r.Pixel({x, 0, catAt.z}, s.w, s.h);
          EXPECT_GE(edge.x, -0.5f);
          EXPECT_LE(edge.x, s.w + 0.5f);
          const engine::Ray low = r.camera->ScreenPointToRay({s.w * 0.5f, bottom}, s.w, s.h);
          const Vec3 lowCentre = low.GetPoint(-low.origin.y / low.direction.y);
          const Vec3 lowEdge = r.Pixel({x, 0, lowCentre.z}, s.w, s.h);
          EXPECT_GE(lowEdge.x, -0.5f);
          EXPECT_LE(lowEdge.x, s.w + 0.5f);
        }
        // A level that fits in depth shows entirely between the controls.
        if (l.fitsInDepth && s.h > s.w) {
          for (float z : {l.z0 - 0.5f, l.z1 + 0.5f}) {
            const Vec3 end = r.Pixel({l.x0, 0, z}, s.w, s.h);
            EXPECT_GE(end.y, bottom - 0.5f);
            EXPECT_LE(end.y, top + 0.5f);
          }
        }
      }
    }
  }
}

}  // namespace
