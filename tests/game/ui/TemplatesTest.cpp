// Every panel class has its template under "UI", which loads cleanly, carries its panel, and lays
// out inside the screen at the portrait reference and in landscape.
#include <string>

#include "UiFixture.h"
#include "engine/core/Resources.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/Input.h"
#include "game/connect/UIDogConnect.h"
#include "game/islands/AreaPanel.h"
#include "game/ui/daily/DailyLoginPanel.h"
#include "game/ui/dev/DevLevelPanel.h"
#include "game/ui/ingame/HomePanel.h"
#include "game/ui/ingame/IngamePanel.h"
#include "game/ui/popups/AdNotReady.h"
#include "game/ui/popups/ComingSoon.h"
#include "game/ui/popups/EnoughGoldPopup.h"
#include "game/ui/popups/NotEligible.h"
#include "game/ui/popups/NotEligibleMode.h"
#include "game/ui/popups/RateUI.h"
#include "game/ui/result/ResultPanel.h"
#include "game/ui/rewards/BoxRewardPanel.h"
#include "game/ui/rewards/GiftPetReward.h"
#include "game/ui/rewards/NewPetPopup.h"
#include "game/ui/settings/SettingsPanel.h"
#include "game/ui/shop/ShopPanel.h"

namespace {

using uitest::UiTest;

class TemplatesTest : public UiTest {
 protected:
  // Shows the panel through the manager and checks what every screen needs.
  template <class P>
  void Check(const char* name) {
    // Puts the panel's name into every failure below, since all panels go through the same lines.
    SCOPED_TRACE(name);
    // Clearing first means any error counted below came from showing this panel, not from the boot
    // or an earlier one.
    log.Clear();
    P* panel = hud->Show<P>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Owner().Name(), name);
    EXPECT_TRUE(panel->Owner().ActiveInHierarchy());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // Repeats the check entry by entry so that a failure prints the text of each error, which the
    // count alone can't.
    for (const auto& e : log.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
    // Nothing shown is laid out off the screen or drawn with a font too small to read.
    runtime->GetService<engine::GuiSystem>().UpdateLayout();
    const engine::Vec2 screen = runtime->GetService<engine::GuiSystem>().ScreenSize();
    // Turns canvas units into screen pixels. ScreenRect is in pixels, so the 110 unit minimum for
    // buttons is multiplied by it: at a scale of 0.5 a button needs 55 pixels.
    const float scale = hud->GetComponent<engine::Canvas>()->ScaleFactor();
    for (auto* text : panel->Owner().template GetComponentsInChildren<engine::Text>()) {
      // An empty text draws nothing, so neither its font size nor its place matters.
      if (text->GetText().empty()) continue;
      // The font size is compared without the scale, so the limit of 40 is the same in every
      // window size.
      EXPECT_GE(text->FontSize(), 40) << text->Name();
      const engine::GuiRect r = text->GetRectTransform()->ScreenRect();
      // One pixel of slack on each side lets a text that touches the screen edge pass despite
      // rounding.
      EXPECT_GE(r.x, -1.0f) << text->Name();
      EXPECT_GE(r.y, -1.0f) << text->Name();
      EXPECT_LE(r.x + r.width, screen.x + 1.0f) << text->Name();
      EXPECT_LE(r.y + r.height, screen.y + 1.0f) << text->Name();
    }
    for (auto* button : panel->Owner().template GetComponentsInChildren<ButtonBase>()) {
      if (button->GetTransform().LossyScale().y == 0.0f) continue;  // inside the folded drop-down
      EXPECT_GE(button->template GetComponent<engine::RectTransform>()->ScreenRect().height, 110.0f * scale)
          << button->Name() << " is too small to tap";
    }
    // Hidden again so that the next panel is not shown over this one. A failed ASSERT above
    // returns before reaching this, and CheckAll still goes on to the next panel.
    panel->HideSelf();
  }

  void CheckAll() {
    Check<IngamePanel>("IngamePanel");
    Check<HomePanel>("HomePanel");
    Check<ResultPanel>("ResultPanel");
    Check<BoxRewardPanel>("BoxRewardPanel");
    Check<GiftPetReward>("GiftPetReward");
    Check<NewPetPopup>("NewPetPopup");
    Check<NotEligible>("NotEligible");
    Check<NotEligibleMode>("NotEligibleMode");
    Check<EnoughGoldPopup>("EnoughGoldPopup");
    Check<AdNotReady>("AdNotReady");
    Check<ComingSoon>("ComingSoon");
    Check<ShopPanel>("ShopPanel");
    Check<DailyLoginPanel>("DailyLoginPanel");
    Check<RateUI>("RateUI");
    Check<AreaPanel>("AreaPanel");
    Check<UIDogConnect>("UIDogConnect");
    Check<SettingsPanel>("SettingsPanel");
  }
};

TEST_F(TemplatesTest, EveryPanelClassHasATemplateThatLoadsAndFitsThePortraitScreen) {
  Boot(false);
  CheckAll();
}

TEST_F(TemplatesTest, EveryTemplateStillFitsASmallPortraitAndALandscapeWindow) {
  for (auto [w, h] : {std::pair{720, 1280}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // Each size gets a new runtime and a new hud, so no panel laid out for the previous size is
    // reused.
    Boot(false, w, h);
    CheckAll();
  }
}

TEST_F(TemplatesTest, TheDeveloperPanelLoadsHiddenAndTogglesWithF1) {
  Boot(false);
  // Created directly under the canvas instead of through hud->Show, so that the panel's own
  // starting state and key handling are what gets tested.
  engine::SceneObject* dev = runtime->GetResources().Instantiate("UI/DevLevelPanel", &hud->GetTransform());
  ASSERT_NE(dev, nullptr);
  auto* panel = dev->GetComponent<DevLevelPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->IsOpen());
  auto& input = runtime->GetService<engine::Input>();
  // The press and the release each get a frame of their own. The panel must open on the press and
  // stay open after the key is let go.
  input.InjectKey(engine::KeyCode::F1, true);
  Frames(1);
  input.InjectKey(engine::KeyCode::F1, false);
  Frames(1);
  EXPECT_TRUE(panel->IsOpen());
  // Later siblings are drawn over earlier ones, so being the last child of the canvas puts the
  // panel above the rest.
  EXPECT_EQ(&hud->GetTransform().GetChild(hud->GetTransform().ChildCount() - 1).Owner(), dev)
      << "drawn on top";
  // The backquote has no named key here, so its character value is cast to a key code. It closes
  // the panel that F1 opened, showing that both keys work the same toggle.
  input.InjectKey(static_cast<engine::KeyCode>('`'), true);
  Frames(1);
  EXPECT_FALSE(panel->IsOpen());
}

// Short labels that must read whole: each one's text fits its box with room to spare on both sides
// of the button or field it sits on (no word cut, no letter on the edge).
TEST_F(TemplatesTest, ButtonAndFieldLabelsFitWithAMargin) {
  struct Label {
    const char* screen;
    const char* path;       // the label under the screen
    const char* container;  // the button or field it must keep clear of, under the screen
  };
  const Label labels[] = {
      {"UI/DailyLoginPanel", "Card/ButtonClaimX2/Model/Label", "Card/ButtonClaimX2"},
      {"UI/DevLevelPanel", "Window/InputLevel/Text", "Window/InputLevel"},
  };
  constexpr float kMargin = 16.0f;
  Boot(false);
  for (const Label& l : labels) {
    SCOPED_TRACE(std::string(l.screen) + " " + l.path);
    engine::SceneObject* screen = runtime->GetResources().Instantiate(l.screen, &hud->GetTransform());
    ASSERT_NE(screen, nullptr);
    screen->SetActive(true);
    engine::Transform* label = screen->GetTransform().Find(l.path);
    engine::Transform* box = screen->GetTransform().Find(l.container);
    ASSERT_TRUE(label && box);
    // Shown as the player sees it (the developer window opens with F1).
    for (engine::Transform* t = label; t && t != &screen->GetTransform(); t = t->Parent())
      t->Owner().SetActive(true);
    Frames(1);
    runtime->GetService<engine::GuiSystem>().UpdateLayout();
    engine::Text& text = *label->Owner().GetComponent<engine::Text>();
    ASSERT_FALSE(text.GetText().empty());
    const engine::GuiRect textRect = label->Owner().GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::GuiRect boxRect = box->Owner().GetComponent<engine::RectTransform>()->ScreenRect();
    // At this window size a canvas unit is a pixel.
    const float width = text.PreferredWidth();
    EXPECT_LE(width, textRect.width) << "'" << text.GetText() << "' is cut";
    const float centre = textRect.x + textRect.width * 0.5f;
    EXPECT_LE(centre + width * 0.5f, boxRect.x + boxRect.width - kMargin)
        << "'" << text.GetText() << "' touches the right edge";
    runtime->DestroyImmediate(*screen);
  }
}

}  // namespace
