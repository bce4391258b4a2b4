// Animator: parameters and triggers as game code writes and tests read them, the poses they
// drive on the model, and the named looping animation.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderTypes.h"

using namespace engine;

namespace {
// A pet: root with the animator, and its visible "Model" child resting at (0, 0.5, 0).
struct Pet {
  SceneObject* root;
  Transform* model;
  Animator* animator;
};
// The rest height of 0.5 is what later tests expect the model to return to, so changing it here
// means changing their numbers too.
Pet MakePet(Runtime& rt) {
  SceneObject& root = rt.CreateObject("Pet");
  SceneObject& model = rt.CreateObject("Model", root.GetTransform());
  model.GetTransform().SetLocalPosition(Vec3(0, 0.5f, 0));
  return {&root, &model.GetTransform(), root.AddComponent<Animator>()};
}
// The result is in degrees. A full turn reads as 0, just like no turn, so a spin has to be
// measured on its way as well as at its end.
float AngleFromRest(const Transform& t) { return Math::Angle(t.LocalRotation(), Quat(1, 0, 0, 0)); }
}  // namespace

TEST(Animator, ParametersReadBackWhatWasWrittenAndDefaultToZero) {
  Runtime rt;
  Animator* a = MakePet(rt).animator;
  EXPECT_EQ(a->GetFloat("MoveSpeed"), 0.0f);
  EXPECT_FALSE(a->GetBool("isCatch"));
  EXPECT_FALSE(a->GetTrigger("Teleport"));
  // The reads above must not create the parameter: a default value is returned without storing it.
  EXPECT_FALSE(a->HasParameter("MoveSpeed"));
  a->SetFloat("MoveSpeed", 3.5f);
  a->SetBool("isCatch", true);
  a->SetInteger("Level", 4);
  EXPECT_EQ(a->GetFloat("MoveSpeed"), 3.5f);
  EXPECT_TRUE(a->GetBool("isCatch"));
  EXPECT_EQ(a->GetInteger("Level"), 4);
  a->SetTrigger("Shoot");
  EXPECT_TRUE(a->GetTrigger("Shoot"));
  // Resetting withdraws the trigger at once, with no frame in between.
  a->ResetTrigger("Shoot");
  EXPECT_FALSE(a->GetTrigger("Shoot"));
}

TEST(Animator, ATriggerIsConsumedWhenItsPosePlaysAndOtherwiseStaysSet) {
  Runtime rt;
  Animator* a = MakePet(rt).animator;
  rt.StepFrames(1);
  a->SetTrigger("Teleport");
  a->SetTrigger("Dance");  // no pose listens to it
  // A single frame is enough for the pose to take its trigger.
  rt.StepFrames(1);
  EXPECT_FALSE(a->GetTrigger("Teleport"));
  EXPECT_TRUE(a->GetTrigger("Dance"));
}

TEST(Animator, TeleportSpinsTheModelOnceAndEndsWhereItStarted) {
  Runtime rt;
  Pet pet = MakePet(rt);
  rt.StepFrames(1);
  pet.animator->SetTrigger("Teleport");
  // This lands in the middle of the spin; the next step brings the total to 0.6 seconds, by which
  // time the turn is complete.
  rt.StepSeconds(0.25);
  EXPECT_GT(AngleFromRest(*pet.model), 90.0f);
  rt.StepSeconds(0.35);
  EXPECT_NEAR(AngleFromRest(*pet.model), 0.0f, 0.1f);
  EXPECT_EQ(pet.root->GetTransform().LocalRotation(), Quat(1, 0, 0, 0));  // the root is the game's
}

TEST(Animator, WalkingBobsTheModelAndStandingReturnsItToRest) {
  Runtime rt;
  Pet pet = MakePet(rt);
  pet.animator->SetFloat("MoveSpeed", 4);
  // The bob's height depends on the moment it is sampled, so the highest value over 60 frames is
  // kept. It has to rise more than 0.05 above the rest height of 0.5.
  float highest = 0;
  for (int i = 0; i < 60; ++i) {
    rt.StepFrames(1);
    highest = std::max(highest, pet.model->LocalPosition().y);
  }
  EXPECT_GT(highest, 0.55f);
  pet.animator->SetFloat("MoveSpeed", 0);
  rt.StepSeconds(0.5);
  EXPECT_NEAR(pet.model->LocalPosition().y, 0.5f, 1e-5f);
  EXPECT_NEAR(AngleFromRest(*pet.model), 0.0f, 0.05f);
}

TEST(Animator, CaughtSlumpsAndElectrizedShakes) {
  Runtime rt;
  Pet pet = MakePet(rt);
  pet.animator->SetBool("isCatch", true);
  rt.StepSeconds(1.0);
  // The slump shows in two ways, a model squashed in height and one tilted by more than 20
  // degrees.
  EXPECT_LT(pet.model->LocalScale().y, 0.8f);
  EXPECT_GT(AngleFromRest(*pet.model), 20.0f);
  pet.animator->SetBool("isCatch", false);
  rt.StepSeconds(1.0);
  EXPECT_NEAR(pet.model->LocalScale().y, 1.0f, 1e-5f);

  // Both spellings of the flag drive the shake. The first is switched off and checked for a return
  // to rest before the second is tried, so neither can pass on the other's effect.
  for (const char* flag : {"Electrized", "isElectrized"}) {
    pet.animator->SetBool(flag, true);
    Vec3 seen = pet.model->LocalPosition();
    float moved = 0;
    for (int i = 0; i < 10; ++i) {
      rt.StepFrames(1);
      // Keeps the largest step between neighbouring frames, measured from the last position seen
      // and not from rest.
      moved = std::max(moved, glm::length(pet.model->LocalPosition() - seen));
      seen = pet.model->LocalPosition();
    }
    EXPECT_GT(moved, 0.01f) << flag;
    pet.animator->SetBool(flag, false);
    // The shake ends within one frame, whereas the slump above is given a second to fade.
    rt.StepFrames(1);
    EXPECT_NEAR(glm::length(pet.model->LocalPosition() - Vec3(0, 0.5f, 0)), 0.0f, 1e-5f) << flag;
  }
}

TEST(Animator, GameCodeMovingTheModelIsKeptUnderThePose) {
  // A stunned officer's model is put down to the floor while it shakes; the shake must not undo it.
  Runtime rt;
  Pet pet = MakePet(rt);
  pet.animator->SetBool("isElectrized", true);
  rt.StepSeconds(0.3);
  Vec3 p = pet.model->LocalPosition();
  // The position read includes the current shake offset, so the animator has to separate the
  // game's change from its own. If the shake adds s to the rest height, y goes from 0.5 + s to s,
  // and the new rest height must come out as 0.
  pet.model->SetLocalPosition(Vec3(p.x, p.y - 0.5f, p.z));
  rt.StepSeconds(0.3);
  pet.animator->SetBool("isElectrized", false);
  rt.StepFrames(1);
  EXPECT_NEAR(pet.model->LocalPosition().y, 0.0f, 1e-5f);
  // The x written back carried a shake offset as well; it must not become part of the rest
  // position.
  EXPECT_NEAR(pet.model->LocalPosition().x, 0.0f, 1e-5f);
}

TEST(Animator, OpenSwingsTheLidOfTheModel) {
  Runtime rt;
  SceneObject& chest = rt.CreateObject("Chest");
  SceneObject& lid = rt.CreateObject("Lid", chest.GetTransform());
  auto* a = chest.AddComponent<Animator>();
  a->SetBool("isOpen", true);
  rt.StepSeconds(1.0);
  // This object has no "Model" child, so the swing shows on the lid while the chest itself stays
  // unturned.
  EXPECT_NEAR(Math::Angle(lid.GetTransform().LocalRotation(), Quat(1, 0, 0, 0)), 110.0f, 0.5f);
  EXPECT_EQ(chest.GetTransform().LocalRotation(), Quat(1, 0, 0, 0));
}

TEST(Animator, PlayLoopsANamedAnimationUntilStopped) {
  Runtime rt;
  SceneObject& button = rt.CreateObject("ButtonArea");
  auto* a = button.AddComponent<Animator>();
  // The values are name, kind, period in seconds and amplitude. An amplitude of 0.2 makes the
  // pulse peak at a scale of 1 + 0.2 = 1.2.
  a->AddClip({"Attention", "Pulse", 0.8f, 0.2f});
  a->Play("Attention");
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_EQ(a->PlayingName(), "Attention");
  float largest = 1;
  for (int i = 0; i < 120; ++i) {
    rt.StepFrames(1);
    largest = std::max(largest, button.GetTransform().LocalScale().x);
  }
  EXPECT_NEAR(largest, 1.2f, 0.01f);
  a->Stop();
  EXPECT_FALSE(a->IsPlaying());
  // Stop ends the playing state immediately, but the scale is checked only after another frame.
  rt.StepFrames(1);
  EXPECT_NEAR(button.GetTransform().LocalScale().x, 1.0f, 1e-5f);
}

TEST(Animator, KindNamesPlayWithoutAClipAndUnknownNamesWarn) {
  Runtime rt;
  auto* a = rt.CreateObject("Coin").AddComponent<Animator>();
  a->Play("Spin");
  EXPECT_TRUE(a->IsPlaying());
  // Without this stop, the check after "Wobble" could not tell a refused name from the spin still
  // running.
  a->Stop();
  LogCapture log;
  a->Play("Wobble");
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Wobble"));
}

TEST(Animator, DisablingPutsTheModelBackAtRest) {
  Runtime rt;
  Pet pet = MakePet(rt);
  pet.animator->SetBool("isCatch", true);
  rt.StepSeconds(0.5);
  // No frame is stepped after this, so disabling must itself undo the pose.
  pet.animator->SetEnabled(false);
  EXPECT_NEAR(pet.model->LocalPosition().y, 0.5f, 1e-5f);
  EXPECT_NEAR(pet.model->LocalScale().y, 1.0f, 1e-5f);
  EXPECT_TRUE(pet.animator->GetBool("isCatch"));  // parameters are kept
}

TEST(Animator, ClipsAndAutoPlayComeFromFiles) {
  // The component types have to be registered before Instantiate can build an "Animator" from the
  // file.
  RegisterRenderComponents();
  Runtime rt;
  rt.GetResources().Register("UI/Hint", nlohmann::json::parse(R"({"objects": [{"name": "Hand", "components": [
      {"type": "Animator", "clips": [{"name": "Tap", "kind": "Bounce", "period": 0.5, "amplitude": 10}],
       "playAutomatically": "Tap"}]}]})"));
  SceneObject* hand = rt.GetResources().Instantiate("UI/Hint");
  ASSERT_NE(hand, nullptr);
  auto* a = hand->GetComponent<Animator>();
  ASSERT_EQ(a->Clips().size(), 1u);
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_EQ(a->PlayingName(), "Tap");
  // Half of the 0.5 second period, where the bounce is at its top: the rest height of 0 plus the
  // amplitude of 10.
  rt.StepSeconds(0.25);
  EXPECT_NEAR(hand->GetTransform().LocalPosition().y, 10.0f, 0.5f);
}
