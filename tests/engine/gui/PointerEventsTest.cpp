// Pointer rules (F1, F4): which widget a press reaches, when a click follows, the early release
// when a scroll view takes the drag, canvas groups, and faults in handlers.
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <memory>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/gui/Button.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/DragTrigger.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/EventTrigger.h"
#include "engine/gui/ScrollRect.h"
#include "engine/gui/Text.h"

using namespace engine;
using guitest::Box;
using Action = EventSystem::PointerAction;

namespace {

// Writes every pointer event it gets into a shared journal as "<object>:<event>".
struct Recorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
  std::vector<std::string>* journal = nullptr;
  void Note(const char* what) { journal->push_back(Name() + ":" + what); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
};

struct Thrower : Component, IPointerClickHandler {
  void OnPointerClick(PointerEventData&) override { throw std::runtime_error("broken button"); }
};

class PointerTest : public guitest::GuiTest {
 protected:
  PointerTest() : events(runtime.GetService<EventSystem>()) {}

  Recorder* Recorded(const std::string& name, const Box& box, SceneObject* parent = nullptr) {
    Image* img = ImageWidget(name, box, parent);
    auto* r = img->Owner().AddComponent<Recorder>();
    r->journal = &journal;
    return r;
  }
  void Tap(Vec2 p) {
    events.InjectPointer(Action::Down, p);
    events.InjectPointer(Action::Up, p);
  }

  EventSystem& events;
  std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

// F4: the last sibling is on top; F1: the press reaches only the top-most widget.
TEST_F(PointerTest, LastSiblingIsHitFirstAndBringingToFrontChangesTheWinner) {
  Recorded("Back", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0}});
  Recorder* front = Recorded("Front", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {0, 0}});
  Tap({540, 960});
  EXPECT_EQ(journal, (Journal{"Front:down", "Front:up", "Front:click"}));
  journal.clear();
  Tap({540 + 150, 960});  // outside the front one, inside the back one
  EXPECT_EQ(journal, (Journal{"Back:down", "Back:up", "Back:click"}));
  journal.clear();
  front->GetTransform().SetAsFirstSibling();
  Tap({540, 960});
  EXPECT_EQ(journal, (Journal{"Back:down", "Back:up", "Back:click"}));
  // Drawing follows the same order: the front widget is now drawn first (underneath).
  auto hits = gui->RaycastAll({540, 960});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].graphic->Name(), "Back");
  EXPECT_EQ(hits[1].graphic->Name(), "Front");
}

TEST_F(PointerTest, WidgetsThatDoNotTakeThePointerAreSkipped) {
  Recorded("Back", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0}});
  // Cases that let the press through to the widget behind.
  struct Case {
    const char* name;
    void (*setup)(SceneObject& cover);
  };
  const Case cases[] = {
      {"raycastTarget off", [](SceneObject& c) { c.GetComponent<Image>()->SetRaycastTarget(false); }},
      {"image disabled", [](SceneObject& c) { c.GetComponent<Image>()->SetEnabled(false); }},
      {"object inactive", [](SceneObject& c) { c.SetActive(false); }},
      {"group not blocking", [](SceneObject& c) { c.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image* cover = ImageWidget(std::string("Cover ") + c.name,
                               Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {0, 0}});
    c.setup(cover->Owner());
    journal.clear();
    Tap({540, 960});
    EXPECT_EQ(journal, (Journal{"Back:down", "Back:up", "Back:click"}));
    runtime.DestroyImmediate(cover->Owner());
  }
}

// A widget whose own object has no handler passes the press up to the parent that has one.
TEST_F(PointerTest, EventsBubbleToTheNearestParentWithAHandler) {
  Recorder* button = Recorded("Button", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {0, 0}});
  auto* label = button->Owner().AddComponent<Text>();
  (void)label;
  ImageWidget("Icon", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {0, 0}}, &button->Owner());
  Tap({540, 960});
  EXPECT_EQ(journal, (Journal{"Button:down", "Button:up", "Button:click"}));
  EXPECT_EQ(events.CurrentSelected(), &button->Owner());
}

TEST_F(PointerTest, ClickOnlyWhenReleasedOverTheSameWidget) {
  Recorded("A", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {-300, 0}});
  Recorded("B", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {300, 0}});
  struct Case {
    const char* name;
    Vec2 release;
    Journal expected;
  };
  const Case cases[] = {
      {"released on it", {240, 960}, {"A:down", "A:up", "A:click"}},
      {"released on nothing", {540, 960}, {"A:down", "A:up"}},
      {"released on another widget", {840, 960}, {"A:down", "A:up"}},
      {"slid off and back", {250, 955}, {"A:down", "A:up", "A:click"}},
  };
  events.SetDragThreshold(1000);  // no drags here: only where the release lands counts
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    events.InjectPointer(Action::Down, {240, 960});
    events.InjectPointer(Action::Move, {840, 960});
    events.InjectPointer(Action::Up, c.release);
    EXPECT_EQ(journal, c.expected);
  }
}

// F1: when a drag begins on an enclosing scroll view, the pressed button gets an early up and
// no click; the scroll view then follows the pointer.
TEST_F(PointerTest, DragOnAScrollViewCancelsTheClick) {
  RectTransform* view = Widget("View", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 600}, {0, 0}});
  view->Owner().AddComponent<Image>();
  auto* scroll = view->Owner().AddComponent<ScrollRect>();
  RectTransform* content =
      Widget("Content", Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, 1800}, {0, 0}}, &view->Owner());
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  Recorder* item =
      Recorded("Item", Box{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {500, 200}, {0, -50}}, &content->Owner());
  (void)item;
  const Vec2 press(540, 960 + 300 - 100);  // on the item near the top of the view

  events.InjectPointer(Action::Down, press);
  events.InjectPointer(Action::Move, press + Vec2(0, 4));  // under the threshold: still a press
  EXPECT_EQ(journal, (Journal{"Item:down"}));
  events.InjectPointer(Action::Move, press + Vec2(0, 40));  // a drag: the press ends early
  EXPECT_EQ(journal, (Journal{"Item:down", "Item:up"}));
  EXPECT_TRUE(scroll->Dragging());
  events.InjectPointer(Action::Move, press + Vec2(0, 100));
  events.InjectPointer(Action::Up, press + Vec2(0, 100));
  EXPECT_EQ(journal, (Journal{"Item:down", "Item:up"}));  // no second up, no click
  EXPECT_FALSE(scroll->Dragging());
  // The content followed the pointer from where the drag began (not from the press).
  EXPECT_NEAR(content->AnchoredPosition().y, 60, 0.5f);
}

TEST_F(PointerTest, SwitchedOffGroupsShieldButDeliverNothing) {
  Recorded("Back", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0}});
  Recorder* popup = Recorded("Popup", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {0, 0}});
  auto* group = popup->Owner().AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  events.InjectPointer(Action::Down, {540, 960});
  EXPECT_TRUE(events.IsPointerOverWidget());
  events.InjectPointer(Action::Up, {540, 960});
  EXPECT_TRUE(journal.empty());
  group->SetInteractable(true);
  Tap({540, 960});
  EXPECT_EQ(journal, (Journal{"Popup:down", "Popup:up", "Popup:click"}));
}

// Up always goes to the pressed widget, even when it is no longer under the pointer.
TEST_F(PointerTest, UpGoesToThePressedWidgetEvenAfterItMoved) {
  Recorder* r = Recorded("Moving", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {0, 0}});
  events.InjectPointer(Action::Down, {540, 960});
  r->GetComponent<RectTransform>()->SetAnchoredPosition({400, 0});
  events.InjectPointer(Action::Up, {540, 960});
  EXPECT_EQ(journal, (Journal{"Moving:down", "Moving:up"}));
}

TEST_F(PointerTest, ButtonsListenersAndInteractable) {
  Image* img = ImageWidget("Play", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 140}, {0, 0}});
  auto* button = img->Owner().AddComponent<Button>();
  int clicks = 0;
  button->OnClick().AddListener([&] { ++clicks; });
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(true);
  img->Owner().AddComponent<CanvasGroup>()->SetInteractable(false);
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, TriggersHandPointerDataToListeners) {
  Image* img = ImageWidget("Pad", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {0, 0}});
  auto* trigger = img->Owner().AddComponent<EventTrigger>();
  auto* drag = img->Owner().AddComponent<DragTrigger>();
  std::vector<std::string> seen;
  trigger->OnDown().AddListener(
      [&](PointerEventData& d) { seen.push_back("down " + std::to_string(int(d.position.x))); });
  trigger->OnClick().AddListener([&](PointerEventData&) { seen.push_back("click"); });
  drag->OnBegin().AddListener([&](PointerEventData&) { seen.push_back("begin"); });
  drag->OnMove().AddListener(
      [&](PointerEventData& d) { seen.push_back("drag " + std::to_string(int(d.delta.x))); });
  drag->OnEnd().AddListener([&](PointerEventData&) { seen.push_back("end"); });
  trigger->OnUp().AddListener([&](PointerEventData&) { seen.push_back("up"); });
  events.InjectPointer(Action::Down, {500, 960});
  events.InjectPointer(Action::Move, {530, 960});
  events.InjectPointer(Action::Up, {530, 960});
  // The drag handler is on the pressed object itself, so the press is not ended early and the
  // release over it still clicks.
  EXPECT_EQ(seen, (std::vector<std::string>{"down 500", "begin", "drag 30", "up", "click", "end"}));
}

// A fault in a click handler is logged with the object and the hook; other input goes on.
TEST_F(PointerTest, FaultsStayInsideTheirHandler) {
  Image* img = ImageWidget("Broken", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {0, 0}});
  img->Owner().AddComponent<Thrower>();
  auto* rec = img->Owner().AddComponent<Recorder>();
  rec->journal = &journal;
  LogCapture log;
  Tap({540, 960});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Broken'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "OnPointerClick"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "broken button"));
  EXPECT_EQ(journal, (Journal{"Broken:down", "Broken:up", "Broken:click"}));
}

TEST_F(PointerTest, CanvasOrderDecidesBetweenCanvases) {
  Recorded("Low", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {0, 0}});
  SceneObject& second = runtime.CreateObject("Popups");
  auto* top = second.AddComponent<Canvas>();
  Recorded("High", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {0, 0}}, &second);
  Tap({540, 960});
  EXPECT_EQ(journal.front(), "High:down");
  journal.clear();
  top->SetSortingOrder(-1);
  Tap({540, 960});
  EXPECT_EQ(journal.front(), "Low:down");
}

TEST_F(PointerTest, PressOnNothingClearsTheSelection) {
  Recorder* r = Recorded("Star", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}});
  Tap({540, 960});
  EXPECT_EQ(events.CurrentSelected(), &r->Owner());
  EXPECT_FALSE(events.InjectPointer(Action::Down, {10, 10}));
  EXPECT_EQ(events.CurrentSelected(), nullptr);
}

}  // namespace
