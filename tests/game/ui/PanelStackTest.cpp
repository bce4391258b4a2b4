// The panel manager's stack: reuse of made panels, the four show types, hiding, the back action,
// the front-most drawing order, and the failures a missing or wrong template gives.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "engine/core/Resources.h"
#include "engine/gui/Image.h"
#include "engine/input/Input.h"
#include "game/connect/UIDogConnect.h"
#include "game/ui/ingame/IngamePanel.h"
#include "game/ui/popups/AdNotReady.h"
#include "game/ui/popups/ComingSoon.h"
#include "game/ui/popups/EnoughGoldPopup.h"
#include "game/ui/popups/NotEligible.h"
#include "game/ui/popups/NotEligibleMode.h"
#include "game/ui/rewards/NewPetPopup.h"

namespace {

using ShowType = HUDSystem::ShowType;

// A panel class that no template carries.
class NoTemplatePanel : public Panel {};
// A panel class whose template lacks the component.
class EmptyPanel : public Panel {};

// Each test starts from Boot(false), which leaves no panel made, so the stack and the list of made
// panels hold just what the test itself shows.
class PanelStackTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Boot(false);
  }
  // The panels in the order they were shown; back() is the top of the stack.
  std::vector<Panel*> Stack() { return hud->ActivingStack(); }
  // The canvas draws its children in order, so the last one is in front. Drawing order is separate
  // from the stack order. Call it once a panel has been made.
  Panel* LastChild() {
    engine::Transform& t = hud->GetTransform();
    return t.GetChild(t.ChildCount() - 1).Owner().GetComponent<Panel>();
  }
};

TEST_F(PanelStackTest, APanelIsMadeOnceAndShownAgainInPlace) {
  auto* first = hud->Show<ComingSoon>();
  ASSERT_NE(first, nullptr);
  // HideSelf switches the panel off without taking it off the manager's stack, unlike Hide and
  // Back, so the second Show meets a panel that is hidden but still stacked.
  first->HideSelf();
  EXPECT_FALSE(first->IsShown());
  auto* again = hud->Show<ComingSoon>();
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->IsShown());
  EXPECT_EQ(Stack(), std::vector<Panel*>{first}) << "a panel closed by itself stays on the stack, once";
  EXPECT_EQ(hud->Panels().size(), 1u);
}

// The back key is the back of the screen in front only: not of one under it, and not while a
// full-screen ad has the player's attention.
TEST_F(PanelStackTest, TheBackKeyClosesOnlyTheScreenInFrontAndWaitsForAnAd) {
  auto* under = hud->Show<ComingSoon>();
  auto* front = hud->Show<AdNotReady>();
  HUDSystem::BringToFront(front);
  auto& input = runtime->GetService<engine::Input>();
  // One full press: a frame with the key down, then a frame with it up, so that the next call
  // counts as a new press and not as a held key.
  auto back = [&] {
    input.InjectKey(engine::KeyCode::Escape, true);
    Frames(1);
    input.InjectKey(engine::KeyCode::Escape, false);
    Frames(1);
  };
  ads.fullScreen = true;
  back();
  EXPECT_TRUE(front->IsShown()) << "an ad is up";
  ads.fullScreen = false;
  back();
  EXPECT_FALSE(front->IsShown());
  EXPECT_TRUE(under->IsShown());
  // With the front panel hidden, the one under it is now the screen in front, so the same key
  // reaches it.
  back();
  EXPECT_FALSE(under->IsShown());
}

TEST_F(PanelStackTest, EachShowTypeTreatsThePanelOnTopByItsRule) {
  // One row of the rule table: the show type, and what becomes of the panel that was on top
  // before.
  struct Case {
    ShowType type;
    bool previousShown;
    bool previousOnStack;
  };
  for (const Case c :
       {Case{ShowType::KeepCurrent, true, true}, Case{ShowType::PauseCurrent, false, true},
        Case{ShowType::DissmissCurrent, false, false}, Case{ShowType::Duplicate, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // A fresh boot for each row, or the panels stacked by the row before would still be there.
    Boot(false);
    Panel* previous = hud->Show<ComingSoon>();
    // The empty std::any fills the argument for the panel's data, so that the show type can be
    // given after it.
    Panel* shown = hud->Show<EnoughGoldPopup>(std::any(), c.type);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsShown());
    EXPECT_EQ(previous->IsShown(), c.previousShown);
    // Shown and stacked are checked apart: PauseCurrent hides the previous panel but keeps it on
    // the stack, while DissmissCurrent also takes it off.
    EXPECT_EQ(hud->Activing(previous), c.previousOnStack);
    EXPECT_EQ(Stack().back(), shown);
  }
}

TEST_F(PanelStackTest, DuplicateShowsAPanelAlreadyOnTheStackAsANewCopy) {
  Panel* original = hud->Show<ComingSoon>();
  // The type matters here because ComingSoon is already stacked; a plain Show would return the
  // original, as the first test proves.
  Panel* copy = hud->Show<ComingSoon>(std::any(), ShowType::Duplicate);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_TRUE(original->IsShown());
  EXPECT_TRUE(copy->IsShown());
  EXPECT_EQ(Stack(), (std::vector<Panel*>{original, copy}));
  EXPECT_FALSE(copy->duplicated) << "a copy is shown as an ordinary panel and so is only hidden";
  copy->HideSelf();
  // The frame gives a destruction put off to the end of a frame time to happen, so the next check
  // would notice it.
  Frames(1);
  EXPECT_TRUE(copy->IsAlive());
}

TEST_F(PanelStackTest, HideTakesOnlyTheTopPanelAndShowsTheOneBelow) {
  Panel* below = hud->Show<ComingSoon>();
  // PauseCurrent hides the lower panel, so its return after the top one goes can be seen.
  Panel* top = hud->Show<EnoughGoldPopup>(std::any(), ShowType::PauseCurrent);
  EXPECT_FALSE(below->IsShown());
  log.Clear();
  // Being on the stack is not enough: ComingSoon is there, one below the top, yet the call is
  // refused with an error and both panels stay as they were.
  hud->Hide<ComingSoon>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[Menu] ComingSoon is not in current activing!"));
  EXPECT_TRUE(top->IsShown());
  hud->Hide<EnoughGoldPopup>();
  EXPECT_FALSE(top->IsShown());
  EXPECT_TRUE(below->IsShown());
  EXPECT_EQ(Stack(), std::vector<Panel*>{below});
  // The back action does the same for whatever is on top.
  hud->Back();
  EXPECT_FALSE(below->IsShown());
  EXPECT_TRUE(Stack().empty());
  hud->Back();  // an empty stack: nothing
}

TEST_F(PanelStackTest, ShowModeHidesEveryPanelThenShowsOnlyThePuzzleScreen) {
  // Unlike Boot(false), the default boot brings up the in-game panel, so with the popup ShowMode
  // has two panels to clear.
  Boot();
  Panel* ingame = PanelOf<IngamePanel>();
  ASSERT_TRUE(ingame && ingame->IsShown());
  Panel* popup = hud->Show<NotEligibleMode>();
  hud->ShowMode();
  EXPECT_FALSE(ingame->IsShown());
  EXPECT_FALSE(popup->IsShown());
  ASSERT_TRUE(Shown<UIDogConnect>());
  EXPECT_EQ(Stack(), std::vector<Panel*>{PanelOf<UIDogConnect>()});
}

// The order of the canvas's children tells the story: ComingSoon, then IngamePanel made after it,
// then EnoughGoldPopup. Level 4 reuses the in-game panel where it is, and the second ComingSoon
// moves the oldest child from the back to the front.
TEST_F(PanelStackTest, PopupsComeToTheFrontButTheInGamePanelOfANewLevelDoesNot) {
  Panel* popup = nullptr;
  Raise(Vantrel::EventKey::ComingSoon{});
  popup = PanelOf<ComingSoon>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(LastChild(), popup);
  Raise(Vantrel::EventKey::StartNewLevel(3, false, false));
  Panel* ingame = PanelOf<IngamePanel>();
  ASSERT_NE(ingame, nullptr);
  EXPECT_EQ(LastChild(), ingame) << "made last, so it is the last child";
  Raise(Vantrel::EventKey::NotEnoughGold{});
  EXPECT_EQ(LastChild(), PanelOf<EnoughGoldPopup>());
  Raise(Vantrel::EventKey::StartNewLevel(4, false, false));
  EXPECT_EQ(LastChild(), PanelOf<EnoughGoldPopup>()) << "a new level's in-game panel stays behind the popup";
  Raise(Vantrel::EventKey::ComingSoon{});
  EXPECT_EQ(LastChild(), popup);
}

TEST_F(PanelStackTest, AMissingTemplateOrAMissingComponentIsReportedAndNothingIsShown) {
  log.Clear();
  EXPECT_EQ(hud->Show<NoTemplatePanel>(), nullptr);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "[Menu] Can't find prefab at path Resources/UI/NoTemplatePanel"));
  // The missing template ends the call at once, so the later complaint about a missing component
  // must not follow.
  EXPECT_FALSE(log.Contains("is not assign"));
  EXPECT_TRUE(Stack().empty());

  // The template is found under the class's name, but its object has no components, so this Show
  // gets past the first failure and meets the second.
  runtime->GetResources().Register("UI/EmptyPanel",
                                   nlohmann::json::parse(R"({"objects": [{"name": "EmptyPanel"}]})"));
  log.Clear();
  EXPECT_EQ(hud->Show<EmptyPanel>(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[Menu] EmptyPanel is not assign"));
  EXPECT_TRUE(Stack().empty());
  // A failed Show leaves no entry among the made panels that a later call could take for a usable
  // one.
  EXPECT_TRUE(hud->Panels().empty());
}

TEST_F(PanelStackTest, TheInstanceIsTheCanvasManagerOrAMadeOneWhenThereIsNone) {
  EXPECT_EQ(HUDSystem::Instance(), hud);
  // The manager goes with its canvas object, so hud must not be used after this; the rest of the
  // test works through the new instance.
  runtime->DestroyImmediate(hud->Owner());
  HUDSystem* made = HUDSystem::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Owner().Name(), "HUDSystem");
  // The made manager needs a canvas of its own, scaled to the same 1080 by 1920 reference, before
  // it can show a panel.
  ASSERT_NE(made->GetComponent<engine::CanvasScaler>(), nullptr);
  EXPECT_EQ(made->GetComponent<engine::CanvasScaler>()->ReferenceResolution(), engine::Vec2(1080, 1920));
  EXPECT_NE(made->Show<ComingSoon>(), nullptr);
}

}  // namespace

namespace {

class PopupTest : public uitest::UiTest {};

TEST_F(PopupTest, TheNoticesComeWhenTheirEventsSayAndOkHidesThem) {
  Boot(false);
  Raise(Vantrel::EventKey::NewPetPopup(engine::AssetPath{"Sprites/Skins/Pet_05"}));
  // The two waits fall on either side of the delay: 0.1 seconds before it, then 0.15 more, which
  // is 0.05 past it.
  Seconds(HUDSystem::kNewPetDelay - 0.1);
  EXPECT_FALSE(Shown<NewPetPopup>()) << "the new-pet popup waits a second";
  Seconds(0.15);
  ASSERT_TRUE(Shown<NewPetPopup>());
  // The sprite's name is the asset path without its leading "Sprites/" folder.
  EXPECT_EQ(PanelOf<NewPetPopup>()->iconPet->GetSprite().Name(), "Skins/Pet_05");

  Raise(Vantrel::EventKey::NotEligibleArea(engine::AssetPath{"Sprites/Skins/Pet_02"}));
  ASSERT_TRUE(Shown<NotEligible>());
  EXPECT_EQ(PanelOf<NotEligible>()->iconPet->GetSprite().Name(), "Skins/Pet_02");
  Raise(Vantrel::EventKey::AdNotReady{});
  ASSERT_TRUE(Shown<AdNotReady>());
  Frames(1);
  // Newest first, so each notice is gone before the one raised earlier is tapped.
  for (NoticePanel* notice : std::initializer_list<NoticePanel*>{
           PanelOf<AdNotReady>(), PanelOf<NotEligible>(), PanelOf<NewPetPopup>()}) {
    Tap(notice->button);
    EXPECT_FALSE(notice->IsShown()) << notice->Name();
  }
}

}  // namespace
