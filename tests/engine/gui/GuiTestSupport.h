// GuiTestSupport: a headless runtime with one scaled canvas, and helpers to add widgets to it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"

namespace guitest {

// Tests derive from GuiTest to get a windowless runtime with a 1080 x 1920 screen, an active scene
// and a canvas ready for widgets. They describe a rectangle as a Box, pass it to Widget or
// ImageWidget, and compare the resulting screen rectangle through ExpectRect. A default Box is 100
// x 100 and centred on its parent.
struct Box {
  engine::Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, size{100.0f}, position{0.0f};
};

class GuiTest : public ::testing::Test {
 protected:
  explicit GuiTest(const std::string& assetsDir = TIPTOE_ASSETS_DIR) : runtime(MakeOptions(assetsDir)) {
    gui = &runtime.GetService<engine::GuiSystem>();
    gui->SetScreenSize(1080, 1920);
    scene = &runtime.CreateScene("Gui");
    // CreateObject is given no scene, so the active one is set before the canvas is made.
    runtime.SetActiveScene(*scene);
    canvasObject = &runtime.CreateObject("Canvas");
    canvas = canvasObject->AddComponent<engine::Canvas>();
    scaler = canvasObject->AddComponent<engine::CanvasScaler>();
  }

  // Static because it supplies the argument that constructs runtime, before the fixture is
  // complete.
  static engine::RuntimeOptions MakeOptions(const std::string& assetsDir) {
    engine::RuntimeOptions o;
    o.headless = true;
    o.assetsDir = assetsDir;
    return o;
  }

  // A widget under `parent` (the canvas when null) with its rectangle set.
  engine::RectTransform* Widget(const std::string& name, const Box& box,
                                engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = runtime.CreateObject(name, (parent ? parent : canvasObject)->GetTransform());
    auto* rt = o.AddComponent<engine::RectTransform>();
    rt->SetAnchors(box.anchorMin, box.anchorMax);
    rt->SetPivot(box.pivot);
    rt->SetSizeDelta(box.size);
    rt->SetAnchoredPosition(box.position);
    return rt;
  }
  // A widget with an image that takes the pointer.
  engine::Image* ImageWidget(const std::string& name, const Box& box, engine::SceneObject* parent = nullptr) {
    return Widget(name, box, parent)->Owner().AddComponent<engine::Image>();
  }

  // The runtime owns what the pointers below refer to, so they are valid only while it lives.
  engine::Runtime runtime;
  engine::GuiSystem* gui = nullptr;
  engine::Scene* scene = nullptr;
  engine::SceneObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::CanvasScaler* scaler = nullptr;
};

// x and y are the minimum corner: a default Box directly on the canvas gives 490, 910, 100, 100.
inline void ExpectRect(const engine::GuiRect& r, float x, float y, float w, float h, float tol = 0.01f) {
  EXPECT_NEAR(r.x, x, tol);
  EXPECT_NEAR(r.y, y, tol);
  EXPECT_NEAR(r.width, w, tol);
  EXPECT_NEAR(r.height, h, tol);
}

}  // namespace guitest
