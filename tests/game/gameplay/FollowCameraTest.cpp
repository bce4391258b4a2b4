// The level camera: a fixed three-quarter view that finds the cat, starts over it and follows it
// smoothly.
#include <gtest/gtest.h>

#include "GameplayTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/gameplay/FollowCamera.h"

using engine::Vec3;

namespace {

TEST(FollowCameraTest, FindsTheCatStartsOverItAndCatchesUpAfterItMoves) {
  engine::LogCapture log;
  engine::Runtime rt{GameplayTestScene::Options()};
  GameplayTestScene level{rt};
  level.AddFloor(-6, -6, 6, 6);
  engine::SceneObject& cat = level.Spawn("Prefabs/Cat/Cat", {0, 0, 0});
  engine::SceneObject& cameraObject = rt.CreateObject("Camera", level.LevelRoot().GetTransform());
  engine::Camera& camera = *cameraObject.AddComponent<engine::Camera>();
  FollowCamera& follow = *cameraObject.AddComponent<FollowCamera>();
  EXPECT_NEAR(camera.FieldOfView(), 40.0f, 1e-4f);

  rt.Step();
  const Vec3 rest = follow.RestPosition(cat.GetTransform().Position());
  EXPECT_NEAR(glm::distance(cameraObject.GetTransform().Position(), rest), 0.0f, 1e-3f);
  EXPECT_NEAR(cameraObject.GetTransform().EulerAngles().x, 55.0f, 1e-2f);
  // Looking down at the cat from behind and above.
  const Vec3 toCat = glm::normalize(cat.GetTransform().Position() + follow.lookOffset - rest);
  EXPECT_NEAR(glm::dot(toCat, cameraObject.GetTransform().Forward()), 1.0f, 1e-4f);
  EXPECT_GT(rest.y, 10.0f);

  // Up the level: a level this narrow stays centred sideways, so only the depth follows.
  level.SetStick(0, 1);
  rt.StepFrames(40);
  level.SetStick(0, 0);
  rt.Step();
  const float lag = glm::distance(cameraObject.GetTransform().Position(),
                                  follow.RestPosition(cat.GetTransform().Position()));
  EXPECT_GT(lag, 0.05f);  // it trails the cat while it runs
  rt.StepFrames(120);
  EXPECT_NEAR(glm::distance(cameraObject.GetTransform().Position(),
                            follow.RestPosition(cat.GetTransform().Position())),
              0.0f, 0.01f);
}

TEST(FollowCameraTest, KeepsANarrowLevelCentredAndFollowsAcrossAWideOne) {
  for (float halfWidth : {3.0f, 30.0f}) {
    engine::Runtime rt{GameplayTestScene::Options()};
    GameplayTestScene level{rt};
    level.AddFloor(-halfWidth, -6, halfWidth, 6);
    engine::SceneObject& cat = level.Spawn("Prefabs/Cat/Cat", {0, 0, 0});
    engine::SceneObject& cameraObject = rt.CreateObject("Camera", level.LevelRoot().GetTransform());
    cameraObject.AddComponent<engine::Camera>();
    cameraObject.AddComponent<FollowCamera>();
    level.SetStick(1, 0);
    rt.StepFrames(60);
    level.SetStick(0, 0);
    rt.StepFrames(120);
    const float catX = cat.GetTransform().Position().x;
    const float cameraX = cameraObject.GetTransform().Position().x;
    ASSERT_GT(catX, 1.0f) << "half width " << halfWidth;
    if (halfWidth < 10) EXPECT_NEAR(cameraX, 0.0f, 1e-3f) << "a narrow level stays centred";
    else EXPECT_NEAR(cameraX, catX, 0.01f) << "a wide level follows the cat sideways";
  }
}

}  // namespace
