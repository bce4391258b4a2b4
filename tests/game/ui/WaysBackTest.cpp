// Every way out of every screen leads to a screen the player can use: from home and from the
// in-game screen, each screen reachable through its buttons is opened, and each of its buttons
// (and the device back key, Escape) is tried; afterwards some screen must be shown with a button
// that a tap reaches. The same walk is made with the keyboard alone (Tab to a button, Return to
// press it, Escape to go back) and with a gamepad alone (the shoulder buttons, A and B), where
// every button a tap reaches must also be reached by the focus. WAYS_BACK_TRACE=1 prints every
// walk and the screens it ends on.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <sstream>

#include "MainSceneSupport.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/FocusNavigator.h"
#include "game/connect/UIDogConnect.h"
#include "game/flow/FlowScreens.h"
#include "game/gameplay/CatchReplay.h"
#include "game/platform/DeviceTime.h"
#include "game/ui/widgets/ButtonBase.h"

namespace {

using uitest::MainSceneUiTest;

// One step of a walk: a tap on a button (by its path under the canvas), the back key, or
// something that happens to the player (a level won or lost, a prompt due).
struct Step {
  enum class Kind { Tap, Back, Happen } kind = Kind::Tap;
  std::string what;  // the button's path, or what happens
  std::string Describe() const {
    return kind == Kind::Back ? "[Escape]" : kind == Kind::Happen ? "(" + what + ")" : what;
  }
};
Step Tapping(std::string button) { return {Step::Kind::Tap, std::move(button)}; }
Step Happening(std::string what) { return {Step::Kind::Happen, std::move(what)}; }
const Step kBack{Step::Kind::Back, ""};
using Walk = std::vector<Step>;

// How the player presses: taps, or only keys of the keyboard, or only a gamepad's buttons.
enum class Hands { Pointer, Keyboard, Gamepad };

class WaysBackTest : public MainSceneUiTest {
 protected:
  // The loss screen's replay shows only what was recorded: record without a window too.
  void SetUp() override {
    CatchReplay::SetRecordingForced(true);
    MainSceneUiTest::SetUp();
  }
  void TearDown() override {
    CatchReplay::SetRecordingForced(false);
    MainSceneUiTest::TearDown();
  }

  // The player the walks start with: far enough for every mode, coins for every purchase, and the
  // pets the first island asks for.
  void FreshPlayer() {
    store.DeleteAll();
    PlayerData::SetStore(&store);                 // forgets the records read by the walk before
    DeviceTime::SetFixedUnixTime(1'800'000'000);  // island earnings count on it: every replay alike
    PlayerData::SetLevelUnlock(16);
    PlayerData::AddCoin(50000);
    for (int pet : {1, 2, 3}) PlayerData::BuySkin(pet);
  }

  static std::string PathOf(engine::SceneObject& o, engine::SceneObject& root) {
    std::string path = o.Name();
    for (engine::Transform* t = o.GetTransform().Parent(); t && &t->Owner() != &root; t = t->Parent())
      path = t->Owner().Name() + "/" + path;
    return path;
  }

  // A button the player can use now: shown, interactable, and the first thing a tap at its centre
  // reaches.
  bool Usable(ButtonBase& b) {
    if (!b.Owner().ActiveInHierarchy() || !b.Enabled() || !b.interactable) return false;
    const engine::GuiHit hit = runtime->GetService<engine::GuiSystem>().Raycast(CentreOf(b.Owner()));
    if (!hit || !hit.interactable) return false;
    for (engine::Transform* t = &hit.graphic->GetTransform(); t; t = t->Parent())
      if (&t->Owner() == &b.Owner()) return true;
    return false;
  }

  // The card of a list (a shop card, a box-reward chest, the trail carousel) a button belongs to, or
  // nullptr: cards of one list lead to the same places, so one card stands for all of them.
  engine::SceneObject* ListCard(ButtonBase& b) {
    // The trail carousel (its cards and dots) counts as one card.
    static const std::set<std::string> kCards = {"ItemShop", "ItemReward", "ItemDailyLogin", "ShopTrails"};
    for (engine::Transform* t = &b.GetTransform(); t; t = t->Parent())
      for (const auto& c : t->Owner().Components())
        if (kCards.contains(c->TypeName())) return &t->Owner();
    return nullptr;
  }

  struct Buttons {
    std::vector<std::string> screen;  // the screen's own buttons
    std::vector<std::string> cards;   // one card of each list
  };
  // The usable buttons of the screens shown now, by path (the developer panel left out).
  Buttons UsableButtons() {
    Buttons found;
    std::set<std::string> lists;
    engine::SceneObject& canvas = hud->Owner();
    for (ButtonBase* b : runtime->FindObjectsOfType<ButtonBase>()) {
      const std::string path = PathOf(b->Owner(), canvas);
      if (path.rfind("DevPanel", 0) == 0 || !Usable(*b)) continue;
      if (engine::SceneObject* card = ListCard(*b)) {
        const engine::Transform* list = card->GetTransform().Parent();
        if (lists.insert(list ? PathOf(list->Owner(), canvas) : "").second) found.cards.push_back(path);
      } else {
        found.screen.push_back(path);
      }
    }
    std::sort(found.screen.begin(), found.screen.end());
    return found;
  }

  // The screens shown now, as a name for the state of the walk.
  std::string Screens() {
    std::string names;
    for (Panel* p : hud->Panels())
      if (p->Owner().ActiveInHierarchy()) names += p->Owner().Name() + " ";
    return names.empty() ? "(no screen)" : names;
  }

  engine::FocusNavigator& Focus() { return runtime->GetService<engine::FocusNavigator>(); }

  // Moves the focus onto a button with the next-button key alone; false when it never comes.
  bool FocusOnto(engine::SceneObject& target) {
    const engine::KeyCode next =
        hands == Hands::Keyboard ? engine::KeyCode::Tab : engine::KeyCode::GamepadRightShoulder;
    for (int i = 0; i < 100; ++i) {
      if (Focus().Focused() == &target && Focus().RingShown()) return true;
      Key(next);
    }
    if (std::getenv("WAYS_BACK_TRACE")) {
      std::fprintf(stderr, "cannot focus %s; focus on %s; reachable:", target.Name().c_str(),
                   Focus().Focused() ? Focus().Focused()->Name().c_str() : "-");
      for (engine::SceneObject* o : Focus().Reachable()) std::fprintf(stderr, " %s", o->Name().c_str());
      std::fprintf(stderr, "\n");
    }
    return false;
  }

  // Plays a walk from a fresh start; false when a step's button could not be found or used.
  bool Play(const Walk& walk) {
    FreshPlayer();
    BootMain();
    Seconds(0.5);
    for (const Step& step : walk) {
      switch (step.kind) {
        case Step::Kind::Back:
          Key(hands == Hands::Gamepad ? engine::KeyCode::GamepadB : engine::KeyCode::Escape);
          break;
        case Step::Kind::Tap: {
          engine::Transform* t = hud->Owner().GetTransform().Find(step.what);
          if (!t) return false;
          if (hands == Hands::Pointer) {
            Tap(t->Owner());
          } else {
            if (!FocusOnto(t->Owner())) return false;
            Key(hands == Hands::Keyboard ? engine::KeyCode::Return : engine::KeyCode::GamepadA);
          }
          break;
        }
        case Step::Kind::Happen:
          if (!Happen(step.what)) return false;
          break;
      }
      // Long enough for every screen's own delays (result buttons, key flights, level loads).
      Seconds(2.5);
    }
    return true;
  }

  // The screens that come without a button: a level's end, the prompts of the level flow.
  bool Happen(const std::string& what) {
    if (what == "win") {
      Win();
    } else if (what == "third win") {  // the third key of the chest: the box reward follows
      PlayerData::SetStarReward(2);
      Win();
    } else if (what == "lose") {
      Lose();
    } else if (what == "rescue win") {  // the gift pet comes after the result
      Raise(Vantrel::EventKey::PetRescueRewardParam(4));
      Win(true);
    } else if (what == "puzzle won") {  // the dog has run its route: the puzzle's win panel
      UIDogConnect* puzzle = PanelOf<UIDogConnect>();
      if (!puzzle) return false;
      puzzle->ShowResultDC();
    } else if (what == "daily login") {
      FlowScreens::Installed()->ShowDailyLogin();
    } else if (what == "rating") {
      FlowScreens::Installed()->ShowRateUI();
    } else {
      return false;
    }
    return true;
  }

  // A screen state: its screens and what can be pressed on them besides list cards (an island
  // bought shows its visit button, say; a card picked in the shop is the same shop).
  std::string State(const Buttons& buttons) {
    std::string state = Screens();
    for (const std::string& b : buttons.screen) state += "|" + b;
    return state;
  }

  // The name of the shown screen nearest the front (drawn last), or nothing.
  std::string FrontPanel() {
    std::string front;
    for (engine::Transform* child : hud->Owner().GetTransform().Children())
      if (child->Owner().ActiveInHierarchy() && child->Owner().GetComponent<Panel>())
        front = child->Owner().Name();
    return front;
  }
  inline static const std::set<std::string> kBaseScreens = {"IngamePanel", "HomePanel", "ResultPanel"};

  // Every button a tap reaches now that the focus does not reach.
  std::vector<std::string> Unfocusable(const Buttons& buttons) {
    const std::vector<engine::SceneObject*> reachable = Focus().Reachable();
    std::vector<std::string> missing;
    for (const auto* list : {&buttons.screen, &buttons.cards})
      for (const std::string& path : *list) {
        engine::Transform* t = hud->Owner().GetTransform().Find(path);
        if (!t || std::find(reachable.begin(), reachable.end(), &t->Owner()) == reachable.end())
          missing.push_back(path);
      }
    return missing;
  }

  void WalkEveryScreen();
  Hands hands = Hands::Pointer;

  static std::string Describe(const Walk& walk) {
    std::ostringstream out;
    for (const Step& s : walk) out << " > " << s.Describe();
    return out.str();
  }
};

void WaysBackTest::WalkEveryScreen() {
  // Buttons that open another screen are followed to this depth; every button met on the way is
  // tried once per screen state.
  constexpr size_t kDepth = 5;
  std::deque<Walk> open = {Walk{},
                           Walk{Tapping("IngamePanel/ButtonHome")},
                           Walk{Happening("win")},
                           Walk{Happening("third win")},
                           Walk{Happening("lose")},
                           Walk{Happening("rescue win")},
                           Walk{Happening("daily login")},
                           Walk{Happening("rating")},
                           Walk{Tapping("IngamePanel/ButtonMode"), Happening("puzzle won")}};
  std::set<std::string> expanded;
  int tried = 0;
  while (!open.empty()) {
    const Walk walk = open.front();
    open.pop_front();
    ASSERT_TRUE(Play(walk)) << "could not replay" << Describe(walk);
    const std::string screens = Screens();
    const Buttons buttons = UsableButtons();
    const std::string state = State(buttons);
    if (!expanded.insert(state).second) continue;
    const std::string front = FrontPanel();
    if (hands != Hands::Pointer) {
      const std::vector<std::string> missing = Unfocusable(buttons);
      EXPECT_TRUE(missing.empty()) << "the focus never reaches " << (missing.empty() ? "" : missing.front())
                                   << " (and " << missing.size() << " in all) on " << screens << " after"
                                   << Describe(walk);
    }
    std::vector<Step> steps;
    for (const std::string& b : buttons.screen) steps.push_back(Tapping(b));
    for (const std::string& b : buttons.cards) steps.push_back(Tapping(b));
    steps.push_back(kBack);
    for (const Step& step : steps) {
      Walk next = walk;
      next.push_back(step);
      ASSERT_TRUE(Play(next)) << "could not replay" << Describe(next);
      ++tried;
      if (std::getenv("WAYS_BACK_TRACE"))
        std::fprintf(stderr, "%s -> %s\n", Describe(next).c_str(), Screens().c_str());
      const Buttons usable = UsableButtons();
      const bool stranded = usable.screen.empty() && usable.cards.empty();
      EXPECT_FALSE(stranded) << "stranded after" << Describe(next) << " on " << Screens();
      // The back key does what the screen in front's own back or close button does; only the
      // screens a level or home stands on have nothing to go back to.
      const std::string reached = State(usable);
      if (step.kind == Step::Kind::Back && !kBaseScreens.contains(front)) {
        EXPECT_NE(reached, state) << "the back key did nothing after" << Describe(walk);
      }
      if (!stranded && next.size() < kDepth && reached != state) open.push_back(next);
    }
  }
  EXPECT_GT(tried, 20);
  EXPECT_GE(expanded.size(), 6u) << "the walk reached too few screens";
}

TEST_F(WaysBackTest, EveryButtonAndTheBackKeyLeaveAScreenWithWorkingButtons) { WalkEveryScreen(); }

TEST_F(WaysBackTest, TheKeyboardAloneReachesEveryButtonOfEveryScreenAndBack) {
  hands = Hands::Keyboard;
  WalkEveryScreen();
}

TEST_F(WaysBackTest, AGamepadAloneReachesEveryButtonOfEveryScreenAndBack) {
  hands = Hands::Gamepad;
  WalkEveryScreen();
}

}  // namespace
