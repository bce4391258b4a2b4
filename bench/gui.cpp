// bench_gui: layout, pointer hits and draw-list building of a 200-widget canvas, the size of a
// busy screen (a shop page of cards with labels and buttons over the in-game panel).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/DrawList.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectMask.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/ScrollRect.h"
#include "engine/gui/Text.h"

namespace {

using namespace engine;

RectTransform* Add(Runtime& rt, Transform& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                   Vec2 size, Vec2 position) {
  SceneObject& o = rt.CreateObject(name, parent);
  auto* r = o.AddComponent<RectTransform>();
  r->SetAnchors(anchorMin, anchorMax);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(position);
  return r;
}

// 1 canvas, a panel, a masked scroll view and 48 cards of 4 widgets each (image, picture, label,
// button): 200 widgets with RectTransforms.
struct Screen {
  RuntimeOptions Options() {
    RuntimeOptions o;
    o.headless = true;
    o.assetsDir = TIPTOE_ASSETS_DIR;
    return o;
  }
  Screen() : runtime(Options()) {
    runtime.SetActiveScene(runtime.CreateScene("Bench"));
    runtime.GetService<GuiSystem>().SetScreenSize(1080, 2340);
    SceneObject& canvasObject = runtime.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<CanvasScaler>()->SetMatch(0.5f);
    Transform& root = canvasObject.GetTransform();
    RectTransform* panel = Add(runtime, root, "Panel", {0, 0}, {1, 1}, {-40, -40}, {0, 0});
    panel->Owner().AddComponent<Image>();
    RectTransform* view = Add(runtime, panel->GetTransform(), "View", {0, 0}, {1, 1}, {-40, -300}, {0, -100});
    view->Owner().AddComponent<Image>();
    view->Owner().AddComponent<RectMask>();
    auto* scroll = view->Owner().AddComponent<ScrollRect>();
    RectTransform* content =
        Add(runtime, view->GetTransform(), "Content", {0, 1}, {1, 1}, {0, 48 * 220.0f}, {0, 0});
    scroll->SetContent(content);
    for (int i = 0; i < 48; ++i) {
      const std::string n = std::to_string(i);
      RectTransform* card = Add(runtime, content->GetTransform(), "Card" + n, {0.5f, 1}, {0.5f, 1},
                                {900, 200}, {0, -110.0f - 220.0f * i});
      card->Owner().AddComponent<Image>();
      Add(runtime, card->GetTransform(), "Picture", {0, 0.5f}, {0, 0.5f}, {180, 180}, {100, 0})
          ->Owner()
          .AddComponent<Image>();
      auto* label = Add(runtime, card->GetTransform(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 80}, {0, 0})
                        ->Owner()
                        .AddComponent<Text>();
      label->SetText("Skin " + n);
      label->SetRaycastTarget(false);
      Add(runtime, card->GetTransform(), "Buy", {1, 0.5f}, {1, 0.5f}, {220, 140}, {-130, 0})
          ->Owner()
          .AddComponent<Image>();
    }
  }
  Runtime runtime;
};

void BM_LayoutPass(benchmark::State& state) {
  Screen s;
  auto& gui = s.runtime.GetService<GuiSystem>();
  for (auto _ : state) gui.UpdateLayout();
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_LayoutPass);

// A hit near the bottom of the screen (the walk visits most cards before it finds one).
void BM_RaycastTop(benchmark::State& state) {
  Screen s;
  auto& gui = s.runtime.GetService<GuiSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(gui.Raycast({540, 300}));
}
BENCHMARK(BM_RaycastTop);

void BM_RaycastAll(benchmark::State& state) {
  Screen s;
  auto& gui = s.runtime.GetService<GuiSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(gui.RaycastAll({540, 1200}));
}
BENCHMARK(BM_RaycastAll);

// A tap: press and release through the event system (two hit walks and the handler search).
void BM_Tap(benchmark::State& state) {
  Screen s;
  auto& events = s.runtime.GetService<EventSystem>();
  for (auto _ : state) {
    events.InjectPointer(EventSystem::PointerAction::Down, {900, 1500});
    events.InjectPointer(EventSystem::PointerAction::Up, {900, 1500});
  }
}
BENCHMARK(BM_Tap);

// The quads of the whole canvas, text included (glyphs are cached after the first pass).
void BM_BuildDrawList(benchmark::State& state) {
  Screen s;
  auto& gui = s.runtime.GetService<GuiSystem>();
  DrawList list;
  gui.BuildDrawList(list);
  for (auto _ : state) {
    gui.BuildDrawList(list);
    benchmark::DoNotOptimize(list.QuadCount());
  }
  state.counters["quads"] = static_cast<double>(list.QuadCount());
}
BENCHMARK(BM_BuildDrawList);

}  // namespace

BENCHMARK_MAIN();
