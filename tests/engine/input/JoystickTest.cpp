// The floating joystick (F6): placed under the finger, axes with dead zone and snapping, reset
// on release, the touch-down hook, the keyboard fallback, and widgets that shield it.
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/input/Input.h"

using namespace engine;
using Action = EventSystem::PointerAction;

namespace {

// Builds a canvas with a touch area, a background and a handle, then drives the joystick in two
// ways. Events injected into the EventSystem act at once, so those cases read the stick straight
// after each call. Events injected into Input wait for the next frame, so the key and gamepad case
// steps the runtime first. A press moves the background under the finger, later moves are measured
// from there as a share of its 100-pixel radius, and a release sets everything back to zero.
class JoystickTest : public ::testing::Test {
 protected:
  JoystickTest() : events(runtime.GetService<EventSystem>()), input(runtime.GetService<Input>()) {
    runtime.SetActiveScene(runtime.CreateScene("Main"));
    // A 720 x 1280 phone: the canvas scale is 2/3, so the 300-unit background is 200 pixels wide.
    runtime.GetService<GuiSystem>().SetScreenSize(720, 1280);
    SceneObject& canvas = runtime.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>();
    SceneObject& area = runtime.CreateObject("Joystick", canvas.GetTransform());
    auto* areaRect = area.AddComponent<RectTransform>();
    areaRect->SetAnchors({0, 0}, {1, 0.6f});  // the lower part of the screen
    areaRect->SetSizeDelta({0, 0});
    // Fully transparent, but needed as the widget that takes presses anywhere in the area.
    area.AddComponent<Image>()->SetColor({0, 0, 0, 0});
    SceneObject& bg = runtime.CreateObject("Background", area.GetTransform());
    background = bg.AddComponent<RectTransform>();
    background->SetSizeDelta({300, 300});
    bg.AddComponent<Image>();
    // A child of the background, so its anchored position is the knob's offset from the
    // background's centre, in canvas units.
    SceneObject& knob = runtime.CreateObject("Handle", bg.GetTransform());
    handle = knob.AddComponent<RectTransform>();
    handle->SetSizeDelta({120, 120});
    knob.AddComponent<Image>();
    joystick = area.AddComponent<FloatingJoystick>();
    joystick->SetBackground(background);
    joystick->SetHandle(handle);
    // Hidden until a press shows it, which the touch-down case checks.
    bg.SetActive(false);
  }

  // Declared ahead of the two service references, which the constructor takes from it.
  Runtime runtime;
  EventSystem& events;
  Input& input;
  // These three point at components that belong to the runtime's scene objects; the fixture does
  // not delete them.
  RectTransform* background = nullptr;
  RectTransform* handle = nullptr;
  FloatingJoystick* joystick = nullptr;
};

TEST_F(JoystickTest, PlacedUnderTheFingerAndFollowsIt) {
  int hooks = 0;
  // Captured by reference, so that the second press below is checked against its own position.
  Vec2 finger(200, 300);
  joystick->OnTouchDown().AddListener([&] {
    // The hook comes after the background moved under the finger and was shown.
    ++hooks;
    EXPECT_TRUE(background->Owner().ActiveSelf());
    EXPECT_NEAR(background->GetTransform().Position().x, finger.x, 1e-3f);
    EXPECT_NEAR(background->GetTransform().Position().y, finger.y, 1e-3f);
  });
  events.InjectPointer(Action::Down, finger);
  EXPECT_EQ(hooks, 1);
  EXPECT_TRUE(joystick->Held());
  EXPECT_EQ(joystick->Direction(), Vec2(0, 0));

  events.InjectPointer(Action::Move, {250, 300});  // half the 100-pixel radius to the right
  // 50 pixels / 100 = 0.5.
  EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-4f);
  EXPECT_NEAR(joystick->Vertical(), 0.0f, 1e-4f);
  EXPECT_NEAR(handle->AnchoredPosition().x, 75.0f, 1e-3f);  // half of the 150-unit radius

  events.InjectPointer(Action::Move, {200, 100});  // twice the radius down: clamped to 1
  EXPECT_NEAR(joystick->Vertical(), -1.0f, 1e-4f);
  EXPECT_NEAR(handle->AnchoredPosition().y, -150.0f, 1e-3f);

  // A release has to undo all that the press did: the direction, the knob's offset and the visible
  // background.
  events.InjectPointer(Action::Up, {200, 100});
  EXPECT_FALSE(joystick->Held());
  EXPECT_EQ(joystick->Direction(), Vec2(0, 0));
  EXPECT_EQ(handle->AnchoredPosition(), Vec2(0, 0));
  EXPECT_FALSE(background->Owner().ActiveSelf());

  finger = Vec2(500, 400);
  events.InjectPointer(Action::Down, finger);
  EXPECT_EQ(hooks, 2);
}

TEST_F(JoystickTest, DeadZone) {
  // 0.3 of the 100-pixel radius is 30 pixels: an offset of 29 reads 0, and one of 40 reads 0.4.
  // The value past the edge is not stretched to start again from 0.
  joystick->SetDeadZone(0.3f);
  events.InjectPointer(Action::Down, {300, 300});
  struct Case {
    Vec2 offset;
    Vec2 expected;
  };
  for (const Case c :
       {Case{{20, 0}, {0, 0}}, Case{{0, -29}, {0, 0}}, Case{{40, 0}, {0.4f, 0}}, Case{{0, 90}, {0, 0.9f}}}) {
    events.InjectPointer(Action::Move, Vec2(300, 300) + c.offset);
    EXPECT_NEAR(joystick->Horizontal(), c.expected.x, 1e-4f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(joystick->Vertical(), c.expected.y, 1e-4f) << c.offset.x << "," << c.offset.y;
  }
}

TEST_F(JoystickTest, AxisSnapping) {
  joystick->SetSnapX(true);
  joystick->SetSnapY(true);
  struct Case {
    float degrees;  // direction of the finger, counter-clockwise from the right
    Vec2 expected;
  };
  // Near an axis the smaller part drops to 0, as at 10 and 80 degrees; from 30 to 60 degrees both
  // parts read 1. Snapped diagonals are (1, 1) and are not scaled back to length 1.
  const Case cases[] = {{0, {1, 0}},     {10, {1, 0}},   {30, {1, 1}},   {60, {1, 1}},
                        {80, {0, 1}},    {100, {0, 1}},  {135, {-1, 1}}, {180, {-1, 0}},
                        {225, {-1, -1}}, {270, {0, -1}}, {300, {1, -1}}, {350, {1, 0}}};
  events.InjectPointer(Action::Down, {300, 300});
  for (const Case& c : cases) {
    const float a = c.degrees * Math::kDeg2Rad;
    // A push of 60 pixels is 0.6 of the radius, yet snapping makes it read full.
    events.InjectPointer(Action::Move, Vec2(300, 300) + 60.0f * Vec2(std::cos(a), std::sin(a)));
    EXPECT_EQ(joystick->Direction(), c.expected) << c.degrees << " degrees";
  }
  // One axis only: any push reads full.
  joystick->SetAxisOptions(FloatingJoystick::AxisOptions::Horizontal);
  // The finger is mostly above the centre, but the vertical part is ignored and the 20 pixels to
  // the left still read as -1.
  events.InjectPointer(Action::Move, Vec2(300 - 20, 300 + 50));
  EXPECT_EQ(joystick->Direction(), Vec2(-1, 0));
}

TEST_F(JoystickTest, KeysAndGamepadDriveItWhenNoFingerIsDown) {
  input.InjectKey(KeyCode::D, true);
  runtime.StepFrames(1);
  EXPECT_EQ(joystick->Direction(), Vec2(1, 0));
  input.InjectKey(KeyCode::UpArrow, true);
  runtime.StepFrames(1);
  // D and UpArrow are both held now, and the diagonal keeps length 1.
  EXPECT_NEAR(joystick->Horizontal(), 1 / std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(joystick->Vertical(), 1 / std::sqrt(2.0f), 1e-5f);
  // A finger on the stick wins over the keys.
  input.InjectPointer(Action::Down, {300, 300});
  // 50 pixels down of a 100-pixel radius gives -0.5, although both keys are still held.
  input.InjectPointer(Action::Move, {300, 250});
  runtime.StepFrames(1);
  EXPECT_NEAR(joystick->Horizontal(), 0.0f, 1e-5f);
  EXPECT_NEAR(joystick->Vertical(), -0.5f, 1e-5f);
  input.InjectPointer(Action::Up, {300, 250});
  input.InjectKey(KeyCode::D, false);
  input.InjectKey(KeyCode::UpArrow, false);
  // The finger, both keys and the stick change within one frame, after which the gamepad is the
  // one source left.
  input.InjectGamepadStick({-0.5f, 0});
  runtime.StepFrames(1);
  EXPECT_EQ(joystick->Direction(), Vec2(-0.5f, 0));
  joystick->SetKeyboardFallback(false);
  // Takes effect without another frame: the gamepad is still tilted but no longer read.
  EXPECT_EQ(joystick->Direction(), Vec2(0, 0));
}

TEST_F(JoystickTest, ButtonsOverTheStickShieldIt) {
  SceneObject& canvas = *runtime.FindObject("Canvas");
  // Placed on the same canvas after the stick's area, so it lies in front where the two overlap.
  SceneObject& shop = runtime.CreateObject("Shop", canvas.GetTransform());
  auto* rt = shop.AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({300, 300});  // 200 x 200 pixels in the lower-left corner
  shop.AddComponent<Image>();
  int clicks = 0;
  shop.AddComponent<Button>()->OnClick().AddListener([&] { ++clicks; });
  int hooks = 0;
  joystick->OnTouchDown().AddListener([&] { ++hooks; });
  events.InjectPointer(Action::Down, {100, 100});
  events.InjectPointer(Action::Up, {100, 100});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(hooks, 0);
  // Right of the button's edge at x = 200, but still inside the stick's area.
  events.InjectPointer(Action::Down, {400, 100});
  EXPECT_EQ(hooks, 1);
  // Above the stick's area nothing takes the press.
  events.InjectPointer(Action::Up, {400, 100});
  // The area ends at 0.6 x 1280 = 768 pixels, below this press.
  events.InjectPointer(Action::Down, {400, 1000});
  EXPECT_EQ(hooks, 1);
}

TEST_F(JoystickTest, SwitchingTheStickOffReleasesIt) {
  events.InjectPointer(Action::Down, {300, 300});
  events.InjectPointer(Action::Move, {350, 300});
  // No release event follows, so the stick has to let go of the finger by itself when it is
  // switched off.
  joystick->Owner().SetActive(false);
  EXPECT_FALSE(joystick->Held());
  EXPECT_EQ(joystick->Direction(), Vec2(0, 0));
}

// The player's stick settings, through the input service as a finger gives them: sensitivity
// scales the drag before it is cut to the radius; a fixed stick stays where the first press put it.
TEST_F(JoystickTest, SensitivityScalesTheDragAndAFixedStickStaysWhereFirstPlaced) {
  auto press = [&](Action a, Vec2 p) {
    input.InjectPointer(a, p);
    runtime.StepFrames(1);
  };
  struct Case {
    float sensitivity;
    float drag;  // pixels right of the press (the radius is 100)
    float expected;
  };
  for (const Case c : {Case{1.0f, 50, 0.5f}, Case{1.5f, 50, 0.75f}, Case{2.0f, 50, 1.0f},
                       Case{2.0f, 25, 0.5f}, Case{2.0f, 90, 1.0f}}) {
    joystick->SetSensitivity(c.sensitivity);
    press(Action::Down, {300, 300});
    press(Action::Move, {300 + c.drag, 300});
    EXPECT_NEAR(joystick->Horizontal(), c.expected, 1e-4f) << c.sensitivity << " x " << c.drag;
    press(Action::Up, {300 + c.drag, 300});
  }

  joystick->SetSensitivity(1.0f);
  joystick->SetFixed(true);
  press(Action::Down, {200, 300});
  press(Action::Up, {200, 300});
  EXPECT_TRUE(background->Owner().ActiveSelf()) << "a fixed stick stays shown between presses";
  // A later press elsewhere steers from where the stick stands.
  press(Action::Down, {450, 300});
  EXPECT_NEAR(background->GetTransform().Position().x, 200.0f, 1e-3f);
  EXPECT_NEAR(joystick->Horizontal(), 1.0f, 1e-4f);
  press(Action::Move, {250, 300});
  EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-4f);
  press(Action::Up, {250, 300});
  EXPECT_EQ(joystick->Direction(), Vec2(0, 0));
  // Back to floating: hidden, and the next press places it afresh.
  joystick->SetFixed(false);
  EXPECT_FALSE(background->Owner().ActiveSelf());
  press(Action::Down, {450, 300});
  EXPECT_NEAR(background->GetTransform().Position().x, 450.0f, 1e-3f);
}

}  // namespace
