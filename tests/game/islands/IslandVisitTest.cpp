// The island visit: the orbit camera driven by the pointer and its tutorial lock, on the real main
// scene, and a wandering pet's walk, wait and idle on a small scene of its own.
#include "IslandsFixture.h"
#include "engine/render/Animator.h"
#include "game/islands/PetAreaPatrol.h"

namespace {

using islandstest::IslandsTest;
using Vantrel::EventKey;

class IslandVisitTest : public IslandsTest {
 protected:
  // A visit of island 1 (no lesson there), with the camera settled.
  AreaCamera& VisitSecondIsland() {
    OwnIsland(1);
    BootMain();
    OpenFromIngame();
    Visit(1);
    return *IslandCamera().GetComponent<AreaCamera>();
  }
  engine::Vec3 Focus(AreaCamera& camera) { return camera.PlayerTransform->Position(); }
  float Yaw(AreaCamera& camera) {
    const engine::Vec3 offset = camera.GetTransform().Position() - Focus(camera);
    return glm::degrees(std::atan2(offset.x, offset.z));
  }
  bool LooksAtFocus(AreaCamera& camera) {
    const engine::Vec3 toFocus = glm::normalize(Focus(camera) - camera.GetTransform().Position());
    return glm::dot(toFocus, camera.GetTransform().Forward()) > 0.999f;
  }
};

TEST_F(IslandVisitTest, DraggingTurnsTheCameraAroundTheIslandAndItKeepsLookingAtIt) {
  AreaCamera& camera = VisitSecondIsland();
  EXPECT_FALSE(camera.lockRotate);
  const float distance = glm::distance(camera.GetTransform().Position(), Focus(camera));
  const float yaw = Yaw(camera);
  Drag({540, 1200}, {200, 0});
  Frames(30);  // the camera eases the rest of the way
  // 200 pixels are 20 units of "Mouse X", 5 degrees each: a tenth of a turn... and more, to the right.
  EXPECT_GT(std::abs(Yaw(camera) - yaw), 60.0f);
  EXPECT_NEAR(glm::distance(camera.GetTransform().Position(), Focus(camera)), distance, 0.5f);
  EXPECT_TRUE(LooksAtFocus(camera));
}

// Up and down drags tilt the camera, but it always looks at the island from above: never from
// under it (its underside) and never from straight overhead.
TEST_F(IslandVisitTest, UpAndDownDragsTiltTheCameraOnlyWithinAViewFromAbove) {
  AreaCamera& camera = VisitSecondIsland();
  auto pitch = [&] {
    const engine::Vec3 offset = camera.GetTransform().Position() - Focus(camera);
    return glm::degrees(std::atan2(offset.y, glm::length(engine::Vec2(offset.x, offset.z))));
  };
  const float start = pitch();
  ASSERT_GT(start, AreaCamera::kMinPitch);
  ASSERT_LT(start, AreaCamera::kMaxPitch);
  const float distance = glm::distance(camera.GetTransform().Position(), Focus(camera));
  for (float dy : {200.0f, 200.0f, -200.0f, -200.0f, -200.0f, 400.0f}) {
    SCOPED_TRACE("a drag of " + std::to_string(dy) + " px");
    Drag({540, 1000}, {0, dy});
    Frames(30);
    EXPECT_GE(pitch(), AreaCamera::kMinPitch - 0.5f);
    EXPECT_LE(pitch(), AreaCamera::kMaxPitch + 0.5f);
    EXPECT_NEAR(glm::distance(camera.GetTransform().Position(), Focus(camera)), distance, 0.5f);
    EXPECT_TRUE(LooksAtFocus(camera));
  }
  // Within the bounds a short drag still tilts it, whichever bound it stands at.
  const float p0 = pitch();
  Drag({540, 1000}, {0, -40});
  Frames(30);
  const float p1 = pitch();
  Drag({540, 1000}, {0, 40});
  Frames(30);
  EXPECT_GT(std::max(std::abs(p1 - p0), std::abs(pitch() - p1)), 1.0f);
}

TEST_F(IslandVisitTest, TheTutorialCueLocksTheCameraForFiveSeconds) {
  AreaCamera& camera = VisitSecondIsland();
  Raise(EventKey::TutArea{});
  const engine::Vec3 before = camera.GetTransform().Position();
  Drag({540, 1200}, {200, 0});
  Frames(10);
  EXPECT_EQ(camera.GetTransform().Position(), before) << "a drag during the lock neither moves";
  Seconds(5.0);
  EXPECT_FALSE(camera.lockRotate);
  Drag({540, 1200}, {200, 0});
  Frames(30);
  EXPECT_GT(glm::distance(camera.GetTransform().Position(), before), 1.0f) << "free again after five seconds";
  EXPECT_TRUE(LooksAtFocus(camera));
}

// --- A wandering pet ---

class PetAreaPatrolTest : public uitest::UiTest {
 protected:
  // A pet at the origin and its spots; the animator on the pet poses its "Model", as on the islands.
  PetAreaPatrol& MakePet(std::vector<engine::Vec3> spots, float speed, float wait) {
    Boot(false);
    engine::SceneObject& pet = runtime->CreateObject("Pet");
    runtime->CreateObject("Model", pet.GetTransform());
    pet.SetActive(false);
    auto* patrol = pet.AddComponent<PetAreaPatrol>();
    patrol->anim = pet.AddComponent<engine::Animator>();
    patrol->speedMove = speed;
    patrol->startWaitTime = wait;
    for (size_t i = 0; i < spots.size(); ++i) {
      engine::SceneObject& spot = runtime->CreateObject("Spot " + std::to_string(i));
      spot.GetTransform().SetPosition(spots[i]);
      patrol->moveSpots.emplace_back(&spot.GetTransform());
    }
    pet.SetActive(true);
    return *patrol;
  }
  static float Speed(PetAreaPatrol& p) { return p.anim->GetFloat("MoveSpeed"); }
};

TEST_F(PetAreaPatrolTest, APetWithOneSpotWalksThereThenWaitsThereAgainAndAgain) {
  PetAreaPatrol& pet = MakePet({{0, 0, 2}}, 1.0f, 1.0f);
  EXPECT_EQ(pet.randomSpot, 0);
  EXPECT_FLOAT_EQ(Speed(pet), 1.0f) << "starts walking";
  Seconds(1.0);
  EXPECT_NEAR(pet.GetTransform().Position().z, 1.0f, 0.05f) << "a unit a second, straight at it";
  Seconds(1.0);
  EXPECT_LT(glm::distance(pet.GetTransform().Position(), engine::Vec3(0, 0, 2)), 0.2f);
  int stops = 0, electrized = 0;
  bool wasIdle = false;
  for (int i = 0; i < 60 * 40; ++i) {
    Frames(1);
    const bool idle = Speed(pet) == 0.0f;
    if (idle && !wasIdle) ++stops;
    if (pet.anim->GetBool("Electrized")) ++electrized;
    wasIdle = idle;
  }
  EXPECT_GE(stops, 15) << "each wait at the same spot draws its idle again";
  EXPECT_GT(electrized, 0) << "some stops show the shaken idle";
  EXPECT_LT(glm::distance(pet.GetTransform().Position(), engine::Vec3(0, 0, 2)), 0.2f);
}

TEST_F(PetAreaPatrolTest, ArrivedWithinTheLastFifthItStopsTurningButClosesTheDistance) {
  PetAreaPatrol& pet = MakePet({{0, 0, 1}}, 0.6f, 5.0f);
  Seconds(1.4);  // 0.84 on the way: inside 0.2 of the spot
  const engine::Quat facing = pet.GetTransform().Rotation();
  const float z = pet.GetTransform().Position().z;
  ASSERT_GT(z, 0.8f);
  ASSERT_LT(z, 1.0f);
  Seconds(0.5);
  EXPECT_NEAR(pet.GetTransform().Position().z, 1.0f, 1e-4f) << "it keeps closing in while it waits";
  EXPECT_EQ(pet.GetTransform().Rotation(), facing) << "no more turning";
  EXPECT_FLOAT_EQ(Speed(pet), 0.0f);
}

}  // namespace
