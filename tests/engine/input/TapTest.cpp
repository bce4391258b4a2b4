// Taps on 3D objects: press and release on the same collider reach OnTap of that object's
// components; other releases, and widgets in front, stop it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/input/TapDetector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

using namespace engine;
using Action = Input::PointerAction;

namespace {

struct Tile : Component {
  std::vector<std::string>* journal = nullptr;
  void OnTap() override { journal->push_back(Name()); }
};

class TapTest : public ::testing::Test {
 protected:
  TapTest() : input(runtime.GetService<Input>()) { runtime.SetActiveScene(runtime.CreateScene("Puzzle")); }

  BoxCollider* TileAt(const std::string& name, Vec3 position) {
    SceneObject& o = runtime.CreateObject(name);
    o.GetTransform().SetPosition(position);
    auto* collider = o.AddComponent<BoxCollider>();
    o.AddComponent<Tile>()->journal = &journal;
    return collider;
  }
  void Tap(Vec2 press, Vec2 release) {
    input.InjectPointer(Action::Down, press);
    runtime.StepFrames(1);
    input.InjectPointer(Action::Up, release);
    runtime.StepFrames(1);
  }

  Runtime runtime;
  Input& input;
  std::vector<std::string> journal;
};

// Picking by a table of screen halves, so the rule is tested apart from cameras and physics.
TEST_F(TapTest, PressAndReleaseOnTheSameCollider) {
  BoxCollider* left = TileAt("Left", {-5, 0, 0});
  BoxCollider* right = TileAt("Right", {5, 0, 0});
  input.Taps().SetPicker([&](Vec2 p) -> Collider* {
    if (p.y > 1500) return nullptr;
    return p.x < 540 ? static_cast<Collider*>(left) : right;
  });
  struct Case {
    const char* what;
    Vec2 press, release;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"on the left tile", {100, 500}, {120, 520}, {"Left"}},
      {"on the right tile", {900, 500}, {900, 500}, {"Right"}},
      {"slid to the other tile", {100, 500}, {900, 500}, {}},
      {"released on nothing", {100, 500}, {100, 1800}, {}},
      {"pressed on nothing", {100, 1800}, {100, 500}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    journal.clear();
    Tap(c.press, c.release);
    EXPECT_EQ(journal, c.expected);
  }
  // A disabled tile component hears nothing.
  left->Owner().GetComponent<Tile>()->SetEnabled(false);
  journal.clear();
  Tap({100, 500}, {100, 500});
  EXPECT_TRUE(journal.empty());
}

TEST_F(TapTest, WidgetsInFrontShieldTheScene) {
  BoxCollider* tile = TileAt("Tile", {0, 0, 0});
  input.Taps().SetPicker([&](Vec2) -> Collider* { return tile; });
  SceneObject& canvas = runtime.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& panel = runtime.CreateObject("Panel", canvas.GetTransform());
  auto* rt = panel.AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {1, 0});
  rt->SetPivot({0.5f, 0});
  rt->SetSizeDelta({0, 400});  // the bottom 400 pixels
  auto* image = panel.AddComponent<Image>();
  Tap({540, 200}, {540, 200});
  Tap({540, 1000}, {540, 200});
  Tap({540, 200}, {540, 1000});
  EXPECT_TRUE(journal.empty());
  Tap({540, 1000}, {540, 1000});
  EXPECT_EQ(journal, (std::vector<std::string>{"Tile"}));
  // A widget that does not take the pointer lets taps through.
  image->SetRaycastTarget(false);
  Tap({540, 200}, {540, 200});
  EXPECT_EQ(journal.size(), 2u);
}

// The ray from the drawing camera through the pointer finds the collider under it.
TEST_F(TapTest, DrawingCameraRayPicksTheColliderUnderThePointer) {
  // A screen size set for the widgets holds for camera rays too.
  runtime.GetService<GuiSystem>().SetScreenSize(720, 1280);
  SceneObject& cam = runtime.CreateObject("Camera");
  cam.GetTransform().SetPosition({0, 10, 0});
  cam.GetTransform().SetEulerAngles({90, 0, 0});  // looking straight down
  cam.AddComponent<Camera>();
  BoxCollider* centre = TileAt("Centre", {0, 0, 0});
  TileAt("Beside", {3, 0, 0});
  EXPECT_EQ(TapDetector::PickWithDrawingCamera(runtime, {360, 640}), centre);
  EXPECT_EQ(TapDetector::PickWithDrawingCamera(runtime, {20, 20}), nullptr);
  Tap({360, 640}, {360, 640});
  EXPECT_EQ(journal, (std::vector<std::string>{"Centre"}));
  // A collider on the "Ignore Raycast" layer is not tapped.
  centre->Owner().SetLayer(2);
  journal.clear();
  Tap({360, 640}, {360, 640});
  EXPECT_TRUE(journal.empty());
}

// With two cameras on, the one that draws (the higher depth) decides what is tapped, even when the
// other comes first in the scene.
TEST_F(TapTest, TheCameraThatDrawsPicksWhenTwoAreOn) {
  runtime.GetService<GuiSystem>().SetScreenSize(720, 1280);
  SceneObject& behind = runtime.CreateObject("Behind");
  behind.GetTransform().SetPosition({3, 10, 0});
  behind.GetTransform().SetEulerAngles({90, 0, 0});
  behind.AddComponent<Camera>();
  SceneObject& front = runtime.CreateObject("Front");
  front.GetTransform().SetPosition({0, 10, 0});
  front.GetTransform().SetEulerAngles({90, 0, 0});
  front.AddComponent<Camera>()->SetDepth(1);
  BoxCollider* centre = TileAt("Centre", {0, 0, 0});
  TileAt("Beside", {3, 0, 0});
  EXPECT_EQ(TapDetector::PickWithDrawingCamera(runtime, {360, 640}), centre);
}

}  // namespace
