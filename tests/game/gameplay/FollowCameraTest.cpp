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

  level.SetStick(1, 0);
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

}  // namespace
