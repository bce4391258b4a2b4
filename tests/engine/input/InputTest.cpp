// Input service: keys and pointer buttons by frame, movement axes, injected events reaching the
// widgets, quitting and resizing, and a headless run that leaves SDL video alone.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/Input.h"

using namespace engine;
using Action = Input::PointerAction;

namespace {

// Each test gets its own Runtime with an empty active scene. The input reference is taken from
// that runtime, so runtime has to stay declared before it: members are built in declaration order.
// Tests inject events and then step a frame, because an injected event shows in the service's
// answers only once a frame has started.
class InputTest : public ::testing::Test {
 protected:
  InputTest() : input(runtime.GetService<Input>()) { runtime.SetActiveScene(runtime.CreateScene("Main")); }
  Runtime runtime;
  Input& input;
};

// Follows one key through a full press: the down and up answers hold for a single frame each,
// while GetKey stays true from the press frame until the release frame, where it is already false.
TEST_F(InputTest, KeysReadByFrame) {
  input.InjectKey(KeyCode::C, true);
  EXPECT_FALSE(input.GetKey(KeyCode::C));  // not before the next frame starts
  runtime.StepFrames(1);
  EXPECT_TRUE(input.GetKey(KeyCode::C));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::C));
  EXPECT_TRUE(input.GetKeyDown("c"));
  runtime.StepFrames(1);
  EXPECT_TRUE(input.GetKey(KeyCode::C));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::C));
  input.InjectKey(KeyCode::C, false);
  runtime.StepFrames(1);
  EXPECT_FALSE(input.GetKey(KeyCode::C));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::C));
  runtime.StepFrames(1);
  EXPECT_FALSE(input.GetKeyUp(KeyCode::C));

  // Pressed and let go between two frames: the frame still sees the press.
  input.InjectKey(KeyCode::T, true);
  input.InjectKey(KeyCode::T, false);
  runtime.StepFrames(1);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::T));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::T));
  // Both edges of the frame are kept, but the held state is that of the last event, so the key
  // counts as up.
  EXPECT_FALSE(input.GetKey(KeyCode::T));
}

TEST_F(InputTest, KeyNames) {
  struct Case {
    const char* name;
    KeyCode key;
  };
  // Letters match in either case ("a", "S") and a digit gives the Alpha key. An unknown name gives
  // KeyCode::None, and asking for it by name below reads as not pressed.
  for (const Case c : {Case{"a", KeyCode::A}, Case{"S", KeyCode::S}, Case{"left", KeyCode::LeftArrow},
                       Case{"space", KeyCode::Space}, Case{"F5", KeyCode::F5}, Case{"7", KeyCode::Alpha7},
                       Case{"return", KeyCode::Return}, Case{"no such key", KeyCode::None}})
    EXPECT_EQ(Input::KeyFromName(c.name), c.key) << c.name;
  EXPECT_FALSE(input.GetKey("no such key"));
}

TEST_F(InputTest, PointerButtonsAndMovementAxes) {
  input.InjectPointer(Action::Down, {100, 100});
  runtime.StepFrames(1);
  EXPECT_TRUE(input.GetPointerButtonDown(0));
  EXPECT_TRUE(input.GetPointerButton(0));
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);  // a press is no movement
  input.InjectPointer(Action::Move, {130, 80});
  input.InjectPointer(Action::Move, {150, 60});
  runtime.StepFrames(1);
  EXPECT_FALSE(input.GetPointerButtonDown(0));
  EXPECT_EQ(input.PointerPosition(), Vec2(150, 60));
  // The delta covers the whole frame, from the press at (100, 100) to the last move at (150, 60);
  // the stop at (130, 80) does not show.
  EXPECT_EQ(input.PointerDelta(), Vec2(50, -40));
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 50 * Input::kPointerAxisScale);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -40 * Input::kPointerAxisScale);
  runtime.StepFrames(1);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
  input.InjectPointer(Action::Up, {150, 60});
  // The third argument is the button, 0 when left out, so in this frame one button goes up while
  // another goes down.
  input.InjectPointer(Action::Down, {10, 10}, 1);
  runtime.StepFrames(1);
  EXPECT_TRUE(input.GetPointerButtonUp(0));
  EXPECT_FALSE(input.GetPointerButton(0));
  EXPECT_TRUE(input.GetPointerButtonDown(1));
  EXPECT_FALSE(input.GetPointerButton(7));
}

TEST_F(InputTest, MoveAxesFromKeysAndStick) {
  struct Case {
    std::vector<KeyCode> keys;
    Vec2 stick;
    Vec2 expected;
  };
  // W and D together would give (1, 1), which is 1.414 long; the axes are cut to length 1, so each
  // reads about 0.707. Keys and stick add up: the up arrow with the stick at -1 gives 0.
  const float d = 1.0f / std::sqrt(2.0f);
  const Case cases[] = {
      {{KeyCode::RightArrow}, {0, 0}, {1, 0}},
      {{KeyCode::A}, {0, 0}, {-1, 0}},
      {{KeyCode::W, KeyCode::D}, {0, 0}, {d, d}},  // diagonals are no faster
      {{KeyCode::LeftArrow, KeyCode::RightArrow}, {0, 0}, {0, 0}},
      {{}, {0.5f, -0.25f}, {0.5f, -0.25f}},
      {{KeyCode::UpArrow}, {0, -1}, {0, 0}},
  };
  for (const Case& c : cases) {
    for (KeyCode k : c.keys) input.InjectKey(k, true);
    input.InjectGamepadStick(c.stick);
    runtime.StepFrames(1);
    EXPECT_NEAR(input.GetAxis("Horizontal"), c.expected.x, 1e-5f);
    EXPECT_NEAR(input.GetAxis("Vertical"), c.expected.y, 1e-5f);
    // These releases are applied in the next case's step, ahead of that case's presses, so no key
    // carries over into its axes.
    for (KeyCode k : c.keys) input.InjectKey(k, false);
  }
}

TEST_F(InputTest, InjectedPointerReachesWidgets) {
  SceneObject& canvas = runtime.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& buttonObject = runtime.CreateObject("Play", canvas.GetTransform());
  buttonObject.AddComponent<RectTransform>()->SetSizeDelta({300, 140});
  buttonObject.AddComponent<Image>();
  int clicks = 0;
  buttonObject.AddComponent<Button>()->OnClick().AddListener([&] { ++clicks; });
  // The point has to lie on the 300 by 140 button. The test sets neither a screen size nor
  // anchors, so it depends on their defaults.
  input.InjectPointer(Action::Down, {540, 960});
  input.InjectPointer(Action::Up, {540, 960});
  EXPECT_EQ(clicks, 0);
  runtime.StepFrames(1);
  EXPECT_EQ(clicks, 1);
  // A right click does not press buttons.
  input.InjectPointer(Action::Down, {540, 960}, 1);
  input.InjectPointer(Action::Up, {540, 960}, 1);
  runtime.StepFrames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, QuitAndResize) {
  std::vector<std::pair<int, int>> sizes;
  input.OnResize().AddListener([&](int w, int h) { sizes.emplace_back(w, h); });
  input.InjectResize(720, 1280);
  runtime.StepFrames(1);
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{720, 1280}}));
  EXPECT_EQ(runtime.GetService<GuiSystem>().ScreenSize(), Vec2(720, 1280));
  EXPECT_FALSE(runtime.QuitRequested());
  input.InjectQuit();
  runtime.StepFrames(1);
  EXPECT_TRUE(runtime.QuitRequested());
}

TEST_F(InputTest, HeadlessLeavesSdlVideoAlone) {
  runtime.StepFrames(3);
  // SDL keeps this state for the whole process, so a test in the same program that leaves video
  // running would make this one fail.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// Remapped keys: a chosen key replaces the letter key of its action; the arrows, the gamepad's pad
// and B button, and Escape for back keep working; None brings the game's own key back.
TEST_F(InputTest, RemappedMoveAndBackKeys) {
  // Steps a frame after each change, so that a check right after a press falls in the frame where
  // GetActionDown and FirstKeyDown can see it, and a release is done before the next key.
  auto hold = [&](KeyCode k, bool down) {
    input.InjectKey(k, down);
    runtime.StepFrames(1);
  };
  input.SetActionKey(KeyAction::MoveUp, KeyCode::I);
  input.SetActionKey(KeyAction::Back, KeyCode::Backspace);
  EXPECT_EQ(input.ActionKey(KeyAction::MoveUp), KeyCode::I);
  EXPECT_EQ(input.ActionKey(KeyAction::MoveDown), KeyCode::S);
  struct Case {
    KeyCode key;
    Vec2 axes;
  };
  for (const Case c :
       {Case{KeyCode::I, {0, 1}}, Case{KeyCode::W, {0, 0}}, Case{KeyCode::UpArrow, {0, 1}},
        Case{KeyCode::GamepadDpadUp, {0, 1}}, Case{KeyCode::S, {0, -1}}, Case{KeyCode::D, {1, 0}}}) {
    hold(c.key, true);
    EXPECT_EQ(input.MoveAxes(), c.axes) << Input::KeyLabel(c.key);
    hold(c.key, false);
  }
  for (KeyCode back : {KeyCode::Backspace, KeyCode::Escape, KeyCode::GamepadB}) {
    hold(back, true);
    EXPECT_TRUE(input.GetActionDown(KeyAction::Back)) << Input::KeyLabel(back);
    hold(back, false);
  }
  hold(KeyCode::Q, true);
  EXPECT_FALSE(input.GetActionDown(KeyAction::Back));
  EXPECT_EQ(input.FirstKeyDown(), KeyCode::Q);
  hold(KeyCode::Q, false);
  hold(KeyCode::GamepadA, true);
  EXPECT_EQ(input.FirstKeyDown(), KeyCode::None) << "a gamepad button is not a key to choose";
  hold(KeyCode::GamepadA, false);

  input.SetActionKey(KeyAction::MoveUp, KeyCode::None);
  hold(KeyCode::W, true);
  EXPECT_EQ(input.MoveAxes(), Vec2(0, 1));
  hold(KeyCode::W, false);
  EXPECT_EQ(Input::KeyLabel(KeyCode::W), "W");
  EXPECT_EQ(Input::KeyLabel(KeyCode::Escape), "Esc");
  EXPECT_EQ(Input::KeyLabel(KeyCode::F3), "F3");
}

}  // namespace
