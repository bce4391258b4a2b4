// Cabinets: open for the cat or a pet, closed by the first body to leave, on layer 0 from the start.
#include <gtest/gtest.h>

#include "GameplaySceneTest.h"
#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "game/gameplay/CabinetTrigger.h"

using engine::Vec3;

namespace {
class CabinetTriggerTest : public GameplaySceneTest<HazardEvents> {
 protected:
  CabinetTriggerTest() : GameplaySceneTest(5) {}
};
}  // namespace

TEST_F(CabinetTriggerTest, OpensForTheCatOrAPetAndTheFirstToLeaveClosesIt) {
  engine::SceneObject& o = level.Spawn("Prefabs/Props/CabinetTrigger", {0, 0, 0});
  o.SetLayer(9);
  CabinetTrigger& cabinet = *o.GetComponent<CabinetTrigger>();
  engine::Animator& anim = *cabinet.Anim();
  rt.StepFrames(2);
  EXPECT_EQ(o.Layer(), 0);
  EXPECT_FALSE(anim.GetBool("isOpen"));

  // An officer does not open it.
  engine::SceneObject& officer = level.Spawn("Prefabs/Police/Police", {0, 0, -0.9f}, 0);
  rt.StepFrames(2);
  EXPECT_FALSE(anim.GetBool("isOpen"));
  rt.DestroyImmediate(officer);

  engine::SceneObject& pet = level.Spawn("Prefabs/Pet/Pet", {0.6f, 0, -0.9f});
  rt.StepFrames(2);
  EXPECT_TRUE(anim.GetBool("isOpen")) << "pet arrives";
  level.Spawn("Prefabs/Cat/Cat", {-0.6f, 0, -1.0f});
  rt.StepFrames(2);
  EXPECT_TRUE(anim.GetBool("isOpen")) << "cat arrives too";
  // The pet walks away: the cabinet closes though the cat is still there.
  pet.GetTransform().SetPosition({4, 0, 4});
  rt.StepFrames(2);
  EXPECT_FALSE(anim.GetBool("isOpen"));
}
