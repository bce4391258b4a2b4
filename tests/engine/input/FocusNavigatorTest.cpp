// Keys and a gamepad instead of a pointer: the focus goes to the buttons a tap reaches now, in
// reading order with Tab or the shoulder buttons and by direction with the move keys (not while a
// stick steers), presses its button with Return, Space or A, and its ring hides when the pointer
// is used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/input/FocusNavigator.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

class FocusNavigatorTest : public ::testing::Test {
 protected:
  FocusNavigatorTest() : input(runtime.GetService<Input>()), focus(runtime.GetService<FocusNavigator>()) {
    runtime.SetActiveScene(runtime.CreateScene("Main"));
    runtime.GetService<GuiSystem>().SetScreenSize(1080, 1920);
    canvas = &runtime.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    // A grid of two rows: A B on top, C D below.
    for (const auto& [name, x, y] : {std::tuple{"A", 300.0f, 1200.0f}, std::tuple{"B", 700.0f, 1200.0f},
                                     std::tuple{"C", 300.0f, 800.0f}, std::tuple{"D", 700.0f, 800.0f}})
      MakeButton(name, {x, y}, {200, 120});
  }
  Button* MakeButton(const std::string& name, Vec2 at, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject& o = runtime.CreateObject(name, (parent ? *parent : *canvas).GetTransform());
    auto* rt = o.AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    o.AddComponent<Image>();
    auto* b = o.AddComponent<Button>();
    b->OnClick().AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  void Key(KeyCode k, bool shift = false) {
    if (shift) input.InjectKey(KeyCode::LeftShift, true);
    input.InjectKey(k, true);
    runtime.StepFrames(1);
    input.InjectKey(k, false);
    if (shift) input.InjectKey(KeyCode::LeftShift, false);
    runtime.StepFrames(1);
  }
  std::string FocusedName() const { return focus.Focused() ? focus.Focused()->Name() : "(none)"; }

  Runtime runtime;
  Input& input;
  FocusNavigator& focus;
  SceneObject* canvas = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(FocusNavigatorTest, TabAndTheShouldersGoInReadingOrderAndTheFirstKeyOnlyShowsTheFocus) {
  EXPECT_FALSE(focus.RingShown());
  Key(KeyCode::Tab);
  EXPECT_EQ(FocusedName(), "A");
  EXPECT_TRUE(focus.RingShown());
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    Key(KeyCode::Tab);
    order.push_back(FocusedName());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"B", "C", "D", "A"}));
  Key(KeyCode::Tab, true);
  EXPECT_EQ(FocusedName(), "D");
  Key(KeyCode::GamepadRightShoulder);
  EXPECT_EQ(FocusedName(), "A");
  Key(KeyCode::GamepadLeftShoulder);
  EXPECT_EQ(FocusedName(), "D");
  EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusNavigatorTest, MoveKeysGoToTheNearestButtonThatWayAndPressClicksIt) {
  Key(KeyCode::Tab);  // shows the focus on A
  struct Case {
    KeyCode key;
    const char* to;
  };
  for (const Case c :
       {Case{KeyCode::RightArrow, "B"}, Case{KeyCode::S, "D"}, Case{KeyCode::GamepadDpadLeft, "C"},
        Case{KeyCode::DownArrow, "C"}, Case{KeyCode::W, "A"}}) {
    Key(c.key);
    EXPECT_EQ(FocusedName(), c.to) << Input::KeyLabel(c.key);
  }
  Key(KeyCode::Return);
  Key(KeyCode::Tab);
  Key(KeyCode::Space);
  Key(KeyCode::Tab);
  Key(KeyCode::GamepadA);
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B", "C"}));
  // A remapped move key moves the focus too.
  input.SetActionKey(KeyAction::MoveRight, KeyCode::L);
  Key(KeyCode::L);
  EXPECT_EQ(FocusedName(), "D");
}

TEST_F(FocusNavigatorTest, OnlyButtonsATapReachesTakeTheFocusAndThePointerHidesTheRing) {
  Key(KeyCode::Tab);
  Key(KeyCode::Tab);
  EXPECT_EQ(FocusedName(), "B");
  // A popup over the grid: only its own button can be reached.
  SceneObject& popup = runtime.CreateObject("Popup", canvas->GetTransform());
  auto* rt = popup.AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  popup.AddComponent<Image>()->SetColor({0, 0, 0, 0.5f});
  MakeButton("Ok", {540, 400}, {300, 150}, &popup);
  Key(KeyCode::Tab);
  EXPECT_EQ(FocusedName(), "Ok");
  Key(KeyCode::Tab);
  EXPECT_EQ(FocusedName(), "Ok");
  std::vector<std::string> names;
  for (SceneObject* o : focus.Reachable()) names.push_back(o->Name());
  EXPECT_EQ(names, std::vector<std::string>{"Ok"});
  Key(KeyCode::Return);
  EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});
  runtime.DestroyImmediate(popup);

  // The pointer takes over: the ring goes; the next key brings it back where it was.
  input.InjectPointer(Input::PointerAction::Down, {10, 10});
  input.InjectPointer(Input::PointerAction::Up, {10, 10});
  runtime.StepFrames(1);
  EXPECT_FALSE(focus.RingShown());
  Key(KeyCode::Tab);
  EXPECT_TRUE(focus.RingShown());
  EXPECT_EQ(FocusedName(), "A");
}

TEST_F(FocusNavigatorTest, WhileAStickSteersTheMoveKeysLeaveTheFocusAlone) {
  SceneObject& area = runtime.CreateObject("Stick", canvas->GetTransform());
  auto* rt = area.AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {1, 0.3f});
  rt->SetSizeDelta({0, 0});
  area.AddComponent<FloatingJoystick>();
  Key(KeyCode::Tab);
  EXPECT_EQ(FocusedName(), "A");
  Key(KeyCode::RightArrow);
  EXPECT_EQ(FocusedName(), "A") << "the arrow steered the focus instead of the stick";
  Key(KeyCode::Tab);
  EXPECT_EQ(FocusedName(), "B");
}

}  // namespace
