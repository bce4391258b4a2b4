// Layout of widgets (F3 scaler, anchors, pivot, size delta) and the agreement between a widget's
// anchored position and its transform.
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <cmath>

#include "GuiTestSupport.h"
#include "engine/core/Transform.h"

using namespace engine;
using guitest::Box;
using guitest::ExpectRect;

namespace {

struct ScaleCase {
  int w, h;
  float match;
  float expected;
};

class ScalerTest : public guitest::GuiTest, public ::testing::WithParamInterface<ScaleCase> {};

// F3: scale = 2^lerp(log2(W / 1080), log2(H / 1920), match).
TEST_P(ScalerTest, F3ScaleFollowsTheFormula) {
  const ScaleCase c = GetParam();
  gui->SetScreenSize(c.w, c.h);
  scaler->SetMatch(c.match);
  EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4f);
  const Vec2 size = canvas->Size();
  EXPECT_NEAR(size.x, c.w / c.expected, 0.05f);
  EXPECT_NEAR(size.y, c.h / c.expected, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    ReferencePortrait, ScalerTest,
    ::testing::Values(ScaleCase{1080, 1920, 0.0f, 1.0f}, ScaleCase{1080, 1920, 1.0f, 1.0f},
                      ScaleCase{720, 1280, 0.5f, 2.0f / 3.0f},  // same shape: every match agrees
                      ScaleCase{1080, 2400, 0.0f, 1.0f},        // tall phone, follow the width
                      ScaleCase{1080, 2400, 1.0f, 1.25f},       // follow the height
                      ScaleCase{1080, 2400, 0.5f, 1.118034f},   // sqrt(1.25)
                      ScaleCase{1536, 2048, 0.5f, 1.2316806f},  // tablet: sqrt(1.42222 * 1.06667)
                      ScaleCase{1536, 2048, 0.25f,
                                1.3235269f}));  // 2^(0.75 log2 1.42222 + 0.25 log2 1.06667)

TEST(CanvasScalerFormula, ConstantPixelSizeAndBadSizes) {
  EXPECT_FLOAT_EQ(CanvasScaler::MatchWidthOrHeight({2160, 3840}, {1080, 1920}, 0.3f), 2.0f);
  EXPECT_FLOAT_EQ(CanvasScaler::MatchWidthOrHeight({0, 3840}, {1080, 1920}, 0.3f), 1.0f);
  EXPECT_FLOAT_EQ(CanvasScaler::MatchWidthOrHeight({1080, 1920}, {1080, 1920}, 7.0f), 1.0f);
}

class LayoutTest : public guitest::GuiTest {};

TEST_F(LayoutTest, RootCanvasCoversTheScreen) {
  gui->SetScreenSize(1536, 2048);
  scaler->SetMatch(0.5f);
  auto* rt = canvasObject->GetComponent<RectTransform>();
  ASSERT_NE(rt, nullptr);
  ExpectRect(rt->ScreenRect(), 0, 0, 1536, 2048, 0.05f);
  const Vec3 centre = canvasObject->GetTransform().Position();
  EXPECT_FLOAT_EQ(centre.x, 768.0f);
  EXPECT_FLOAT_EQ(centre.y, 1024.0f);
}

// The same three widgets at two screen sizes: pixels follow the canvas scale.
TEST_F(LayoutTest, AnchorsPivotAndSizeAtTwoScreens) {
  scaler->SetMatch(0.5f);
  // A title bar hanging from the top centre, 100 units below the top edge.
  auto* title = Widget("Title", Box{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {600, 200}, {0, -100}});
  // A panel stretched over the canvas with 20 units of margin.
  auto* panel = Widget("Panel", Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}});
  // A button in the panel's lower-right corner, its pivot at its own lower-right.
  auto* button = Widget("Button", Box{{1, 0}, {1, 0}, {1, 0}, {300, 140}, {-10, 10}}, &panel->Owner());

  struct Expect {
    int w, h;
    float s;
  };
  for (const Expect e : {Expect{1080, 2400, 1.118034f}, Expect{1536, 2048, 1.2316806f}}) {
    SCOPED_TRACE(::testing::Message() << e.w << "x" << e.h);
    gui->SetScreenSize(e.w, e.h);
    gui->UpdateLayout();
    ExpectRect(title->ScreenRect(), e.w * 0.5f - 300 * e.s, e.h - 300 * e.s, 600 * e.s, 200 * e.s, 0.05f);
    ExpectRect(panel->ScreenRect(), 20 * e.s, 20 * e.s, e.w - 40 * e.s, e.h - 40 * e.s, 0.05f);
    ExpectRect(button->ScreenRect(), e.w - 330 * e.s, 30 * e.s, 300 * e.s, 140 * e.s, 0.05f);
    // Rectangles in the widget's own units do not depend on the screen unless stretched.
    ExpectRect(title->Rect(), -300, -200, 600, 200);
    ExpectRect(button->Rect(), -300, 0, 300, 140);
    // The world position of a widget is its pivot in screen pixels.
    const Vec3 p = title->GetTransform().Position();
    EXPECT_NEAR(p.x, e.w * 0.5f, 0.05f);
    EXPECT_NEAR(p.y, e.h - 100 * e.s, 0.05f);
  }
}

TEST_F(LayoutTest, OffsetsAndSizeWithCurrentAnchors) {
  auto* rt = Widget("Bar", Box{{0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {0, 0}});
  rt->SetOffsetMin({10, 5});
  rt->SetOffsetMax({-30, 55});
  ExpectRect(rt->ScreenRect(), 10, 5, 1080 - 40, 50);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
  EXPECT_NEAR(rt->Rect().width, 500, 1e-3f);
  EXPECT_NEAR(rt->SizeDelta().x, 500 - 1080, 1e-3f);
}

// A transform moved by a tween or a script carries the anchored position with it, and the
// anchored position stays when the screen changes afterwards.
TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
  auto* rt = Widget("Key", Box{{0, 1}, {0, 1}, {0.5f, 0.5f}, {100, 100}, {200, -300}});
  EXPECT_EQ(rt->AnchoredPosition(), Vec2(200, -300));
  // Anchored to the top-left corner: local position is relative to the canvas centre.
  EXPECT_NEAR(rt->GetTransform().LocalPosition().x, 200 - 540, 1e-3f);
  EXPECT_NEAR(rt->GetTransform().LocalPosition().y, 960 - 300, 1e-3f);

  rt->GetTransform().SetLocalPosition({0, 0, 0});
  EXPECT_NEAR(rt->AnchoredPosition().x, 540, 1e-3f);
  EXPECT_NEAR(rt->AnchoredPosition().y, -960, 1e-3f);

  rt->GetTransform().SetPosition({100, 1800, 0});  // world = screen pixels
  gui->SetScreenSize(2160, 3840);                  // scale 2: the anchored position is kept
  gui->UpdateLayout();
  EXPECT_NEAR(rt->AnchoredPosition().x, 100, 1e-3f);
  EXPECT_NEAR(rt->AnchoredPosition().y, -120, 1e-3f);
  const Vec3 p = rt->GetTransform().Position();
  EXPECT_NEAR(p.x, 200, 1e-2f);
  EXPECT_NEAR(p.y, 3840 - 240, 1e-2f);
}

// A widget moved in the same frame in which it was made (before any layout) keeps that position.
TEST_F(LayoutTest, ScriptMoveBeforeFirstLayoutWins) {
  SceneObject& o = runtime.CreateObject("Hand", canvasObject->GetTransform());
  auto* rt = o.AddComponent<RectTransform>();
  o.GetTransform().SetLocalPosition({50, 60, 0});
  gui->UpdateLayout();
  EXPECT_NEAR(o.GetTransform().LocalPosition().x, 50, 1e-4f);
  EXPECT_NEAR(rt->AnchoredPosition().y, 60, 1e-4f);
}

TEST_F(LayoutTest, ScaleAndRotationOfTheTransformShapeTheScreenRectangle) {
  auto* rt = Widget("Chest", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}});
  rt->GetTransform().SetLocalScale({1.5f, 1.5f, 1});
  ExpectRect(rt->ScreenRect(), 540 - 150, 960 - 75, 300, 150, 0.01f);
  rt->GetTransform().SetLocalEulerAngles({0, 0, 90});
  ExpectRect(rt->ScreenRect(), 540 - 75, 960 - 150, 150, 300, 0.05f);
  EXPECT_TRUE(rt->ContainsScreenPoint({540, 960 + 140}));
  EXPECT_FALSE(rt->ContainsScreenPoint({540 + 140, 960}));
}

}  // namespace

// Layouts are kept between changes, so each change must reach them: a parent resized, a widget moved
// under another parent and back, the scaler changed.
TEST_F(LayoutTest, AKeptLayoutFollowsEveryChangeItDependsOn) {
  auto* left = Widget("Left", Box{{0, 0}, {0, 1}, {0, 0.5f}, {400, 0}, {0, 0}});
  auto* right = Widget("Right", Box{{1, 0}, {1, 1}, {1, 0.5f}, {200, 0}, {0, 0}});
  // Stretched over its parent with 10 units of margin.
  auto* inner = Widget("Inner", Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}}, &left->Owner());
  ExpectRect(inner->ScreenRect(), 10, 10, 380, 1900, 0.01f);

  left->SetSizeDelta({600, 0});  // the parent grows: the child follows at its next look
  ExpectRect(inner->ScreenRect(), 10, 10, 580, 1900, 0.01f);

  // A new parent: laid out in it (the re-parenting moved the transform, which counts as a move of
  // the widget, so it is put back on its anchors first).
  inner->GetTransform().SetParent(&right->GetTransform(), false);
  inner->SetAnchoredPosition({0, 0});
  ExpectRect(inner->ScreenRect(), 1080 - 190, 10, 180, 1900, 0.01f);

  // A new scale: the root canvas and everything under it again.
  inner->GetTransform().SetParent(&left->GetTransform(), false);
  inner->SetAnchoredPosition({0, 0});
  scaler->SetReferenceResolution({540, 960});
  gui->UpdateLayout();
  ExpectRect(left->ScreenRect(), 0, 0, 1200, 1920, 0.01f);
  ExpectRect(inner->ScreenRect(), 20, 20, 1160, 1880, 0.01f);
}
