// Scroll views, scroll bars (F5) and sliders: positions, notifications, inertia and the edges.
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <vector>

#include "GuiTestSupport.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/ScrollRect.h"
#include "engine/gui/Scrollbar.h"
#include "engine/gui/Slider.h"

using namespace engine;
using guitest::Box;
using Action = EventSystem::PointerAction;

namespace {

class ScrollTest : public guitest::GuiTest {
 protected:
  ScrollTest() : events(runtime.GetService<EventSystem>()) {
    // A vertical list 600 high showing a 2400-high column of cards, with a bar at its right.
    view = Widget("View", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 600}, {0, 0}});
    view->Owner().AddComponent<Image>();
    scroll = view->Owner().AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    content = Widget("Content", Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, 2400}, {0, 0}}, &view->Owner());
    scroll->SetContent(content);
    RectTransform* barArea =
        Widget("Bar", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 600}, {340, 0}});
    barArea->Owner().AddComponent<Image>();
    bar = barArea->Owner().AddComponent<Scrollbar>();
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    RectTransform* handle =
        Widget("Handle", Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &barArea->Owner());
    handle->Owner().AddComponent<Image>();
    bar->SetHandleRect(handle);
    scroll->SetVerticalScrollbar(bar);
  }

  EventSystem& events;
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  Scrollbar* bar = nullptr;
};

TEST_F(ScrollTest, NormalizedPositionRunsFromBottomToTop) {
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);  // showing the top
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(content->AnchoredPosition().y, 1800, 1e-3f);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(content->AnchoredPosition().y, 1350, 1e-3f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-4f);
}

// F5: a change of the bar's value notifies its listeners; the scroll view is one of them.
TEST_F(ScrollTest, ScrollbarValueNotifiesAndMovesTheContent) {
  std::vector<float> heard;
  bar->OnValueChanged().AddListener([&](float v) { heard.push_back(v); });
  bar->SetValue(0.5f);
  bar->SetValue(0.5f);  // no change: no notification
  bar->SetValue(3.0f);  // clamped to 1
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f}));
  bar->SetValue(0.5f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4f);
  EXPECT_NEAR(content->AnchoredPosition().y, 900, 1e-3f);
  bar->SetValueWithoutNotify(0.0f);
  EXPECT_NEAR(content->AnchoredPosition().y, 900, 1e-3f);
}

TEST_F(ScrollTest, ScrollbarStepsAndHandleShowTheValue) {
  bar->SetNumberOfSteps(5);
  bar->SetValue(0.3f);
  EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
  // The content moving updates the bar's size and value at the next after-frame step.
  bar->SetNumberOfSteps(0);
  scroll->SetVerticalNormalizedPosition(0.0f);
  runtime.StepFrames(1);
  EXPECT_NEAR(bar->Size(), 0.25f, 1e-4f);
  EXPECT_NEAR(bar->Value(), 0.0f, 1e-4f);
  const GuiRect handle = bar->HandleRect()->ScreenRect();
  EXPECT_NEAR(handle.height, 150, 0.01f);
  EXPECT_NEAR(handle.y, 660, 0.01f);
}

TEST_F(ScrollTest, DraggingTheHandleScrolls) {
  std::vector<float> heard;
  bar->OnValueChanged().AddListener([&](float v) { heard.push_back(v); });
  runtime.StepFrames(1);  // the bar learns its size (0.25) and value (1) from the view
  heard.clear();
  // Grab the handle at its centre (top quarter of the bar) and pull it down to the middle.
  const GuiRect h = bar->HandleRect()->ScreenRect();
  const Vec2 grip = h.Center();
  events.InjectPointer(Action::Down, grip);
  events.InjectPointer(Action::Move, Vec2(grip.x, 960));
  events.InjectPointer(Action::Up, Vec2(grip.x, 960));
  ASSERT_FALSE(heard.empty());
  EXPECT_NEAR(bar->Value(), 0.5f, 1e-3f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-3f);
}

TEST_F(ScrollTest, ListenersHearTheViewMove) {
  std::vector<Vec2> heard;
  scroll->OnValueChanged().AddListener([&](Vec2 p) { heard.push_back(p); });
  runtime.StepFrames(1);
  heard.clear();
  runtime.StepFrames(3);
  EXPECT_TRUE(heard.empty());  // nothing moved
  scroll->SetVerticalNormalizedPosition(0.5f);
  runtime.StepFrames(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0].y, 0.5f, 1e-4f);
}

// A fling keeps moving after the release and slows down; it never leaves the content's ends
// for good (the elastic edge pulls it back).
TEST_F(ScrollTest, InertiaAfterAFlingThenThePullBack) {
  const Vec2 start(540, 900);
  events.InjectPointer(Action::Down, start);
  for (int i = 1; i <= 6; ++i) {
    events.InjectPointer(Action::Move, start + Vec2(0, 30.0f * i));
    runtime.StepFrames(1);
  }
  events.InjectPointer(Action::Up, start + Vec2(0, 180));
  const float released = content->AnchoredPosition().y;
  EXPECT_GT(scroll->Velocity().y, 500.0f);
  runtime.StepFrames(10);
  const float later = content->AnchoredPosition().y;
  EXPECT_GT(later, released + 20.0f);
  const float v1 = scroll->Velocity().y;
  runtime.StepFrames(10);
  EXPECT_LT(scroll->Velocity().y, v1);
  runtime.StepSeconds(5.0);
  EXPECT_NEAR(scroll->Velocity().y, 0.0f, 1e-3f);
  const float rest = content->AnchoredPosition().y;
  EXPECT_GE(rest, 0.0f);
  EXPECT_LE(rest, 1800.0f + 0.5f);
}

TEST_F(ScrollTest, ElasticEdgeGivesWayAndPullsBack) {
  const Vec2 start(540, 960);
  events.InjectPointer(Action::Down, start);
  events.InjectPointer(Action::Move, start + Vec2(0, -20));
  events.InjectPointer(Action::Move, start + Vec2(0, -320));  // pull the top down by 300
  const float pulled = content->AnchoredPosition().y;
  EXPECT_LT(pulled, 0.0f);
  EXPECT_GT(pulled, -300.0f);  // the rubber band gives less than the finger moved
  events.InjectPointer(Action::Up, start + Vec2(0, -320));
  runtime.StepSeconds(2.0);
  EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(ScrollTest, ClampedViewNeverPassesItsEnds) {
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  const Vec2 start(540, 960);
  events.InjectPointer(Action::Down, start);
  events.InjectPointer(Action::Move, start + Vec2(0, -20));
  events.InjectPointer(Action::Move, start + Vec2(0, -320));
  EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1e-3f);
  events.InjectPointer(Action::Up, start + Vec2(0, -320));
  events.InjectScroll(start, {0, -100});  // a long wheel turn down
  EXPECT_NEAR(content->AnchoredPosition().y, 1800.0f, 1e-3f);
}

class SliderTest : public guitest::GuiTest {};

TEST_F(SliderTest, ValueDrivesTheFillAndThePointerDrivesTheValue) {
  RectTransform* area = Widget("Slider", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 40}, {0, 0}});
  area->Owner().AddComponent<Image>();
  auto* slider = area->Owner().AddComponent<Slider>();
  RectTransform* fill = Widget("Fill", Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &area->Owner());
  slider->SetFillRect(fill);
  std::vector<float> heard;
  slider->OnValueChanged().AddListener([&](float v) { heard.push_back(v); });

  slider->SetValue(1.0f / 3.0f);  // the chest's first key
  EXPECT_NEAR(fill->ScreenRect().width, 400.0f / 3.0f, 0.01f);
  slider->SetValue(-2.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
  EXPECT_NEAR(fill->ScreenRect().width, 0.0f, 0.01f);

  auto& events = runtime.GetService<EventSystem>();
  events.InjectPointer(Action::Down, {540 + 100, 960});  // three quarters along
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
  events.InjectPointer(Action::Move, {540 - 100, 960});  // dragging needs no threshold
  EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
  events.InjectPointer(Action::Up, {540 - 100, 960});
  EXPECT_EQ(heard.size(), 4u);

  slider->SetRange(0, 10);
  slider->SetWholeNumbers(true);
  slider->SetValue(6.6f);
  EXPECT_FLOAT_EQ(slider->Value(), 7.0f);
  EXPECT_NEAR(slider->NormalizedValue(), 0.7f, 1e-5f);
}

}  // namespace
