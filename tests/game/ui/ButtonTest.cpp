// Buttons: the press growth step by step, the release snap, the one-tap and interactable rules,
// the coming-soon mark and the click sound, on a button of a real screen.
#include "UiFixture.h"
#include "game/ui/popups/ComingSoon.h"
#include "game/ui/popups/EnoughGoldPopup.h"
#include "game/ui/widgets/RippleButton.h"

namespace {

using Action = engine::EventSystem::PointerAction;

// The fixture boots the UI, shows the gold popup and drives its button with injected pointer
// events at the button's centre. A test reads the growth from the object's local scale and the
// accepted taps from clicks, which a listener raises beside the popup's own closing action. A
// click therefore also closes the popup, and a test that needs another working tap has to show it
// again first.
class ButtonTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Boot(false);
    popup = hud->Show<EnoughGoldPopup>();
    Frames(1);  // the button takes its rest scale when it starts
    button = popup->button.Get();
    ASSERT_NE(button, nullptr);
    button->OnClick().AddListener([this] { ++clicks; });
  }
  void Down() { Events().InjectPointer(Action::Down, CentreOf(button->Owner())); }
  void Up() { Events().InjectPointer(Action::Up, CentreOf(button->Owner())); }
  float ScaleX() const { return button->GetTransform().LocalScale().x; }

  EnoughGoldPopup* popup = nullptr;
  ButtonBase* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, HoldingGrowsTheButtonFrameByFrameToItsPressedScaleAndReleaseSnapsBack) {
  // The growth is linear, 0.05 over 0.1 s. With frames of 1/60 s, the press alone gives about
  // 1.0083, and the press plus two frames makes three steps, 1.025.
  const float dt = runtime->DeltaTime();
  Down();
  // The first step runs at the press with the frame's time, then one step per frame.
  EXPECT_NEAR(ScaleX(), 1.0f + 0.05f * (dt / 0.1f), 1e-5f);
  Frames(2);
  EXPECT_NEAR(ScaleX(), 1.0f + 0.05f * (3 * dt / 0.1f), 1e-5f);
  Frames(10);
  EXPECT_FLOAT_EQ(ScaleX(), 1.05f) << "held past 0.1 s it stays at 1.05";
  Up();
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
  EXPECT_EQ(clicks, 1);
  popup->Owner().SetActive(true);
}

TEST_F(ButtonTest, AQuickTapGrowsPartlyAndSnapsBack) {
  Down();
  // Press and frame make two steps, about 1.017 at 1/60 s, well short of the full 1.05.
  Frames(1);
  EXPECT_GT(ScaleX(), 1.0f);
  EXPECT_LT(ScaleX(), 1.05f);
  Up();
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
  Frames(3);
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f) << "the growth stopped at the release";
}

TEST_F(ButtonTest, AButtonThatIsNotInteractableNeitherGrowsNorSoundsNorActs) {
  button->interactable = false;
  Down();
  Frames(3);
  EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
  Up();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(sound->buttonSound->IsPlaying());
  EXPECT_TRUE(popup->IsShown());
}

TEST_F(ButtonTest, AOneTapButtonIgnoresASecondTapUntilItsPanelIsShownAgain) {
  button->invokeOnce = true;
  Tap(button->Owner());
  Tap(button->Owner());
  EXPECT_EQ(clicks, 1);
  hud->Show<EnoughGoldPopup>();
  Tap(button->Owner());
  EXPECT_EQ(clicks, 2);
  button->ResetInvokeState();
  // The second click used the button up again, so the third counts only after the reset and the
  // new showing.
  hud->Show<EnoughGoldPopup>();
  Tap(button->Owner());
  EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, AComingSoonButtonSoundsAndOpensThePopupInsteadOfActing) {
  button->isComingSoon = true;
  Tap(button->Owner());
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(popup->IsShown()) << "its own action (closing) did not run";
  EXPECT_TRUE(sound->buttonSound->IsPlaying());
  EXPECT_TRUE(Shown<ComingSoon>());
}

TEST_F(ButtonTest, ATapPlaysTheClickSoundUnlessTheButtonIsSilent) {
  // The silent case has to come first: a click sound still playing from a loud tap would make the
  // check for silence fail.
  button->playSoundClick = false;
  Tap(button->Owner());
  EXPECT_FALSE(sound->buttonSound->IsPlaying());
  EXPECT_EQ(clicks, 1);
  hud->Show<EnoughGoldPopup>();
  button->playSoundClick = true;
  Tap(button->Owner());
  EXPECT_TRUE(sound->buttonSound->IsPlaying());
}

TEST_F(ButtonTest, ARippleButtonGrowsMoreAndActsSilently) {
  // The owner is kept by reference because button dangles once the component is destroyed. Down,
  // Up and ScaleX all go through button, so this test injects its own events.
  engine::SceneObject& o = button->Owner();
  runtime->DestroyImmediate(*button);
  auto* ripple = o.AddComponent<RippleButton>();
  int rippleClicks = 0;
  ripple->OnClick().AddListener([&] { ++rippleClicks; });
  Frames(1);
  Events().InjectPointer(Action::Down, CentreOf(o));
  // Nine steps with the press, enough to reach the ripple's larger limit of 1.2.
  Frames(8);
  EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 1.2f);
  Events().InjectPointer(Action::Up, CentreOf(o));
  EXPECT_EQ(rippleClicks, 1);
  EXPECT_FALSE(sound->buttonSound->IsPlaying());
}

}  // namespace
