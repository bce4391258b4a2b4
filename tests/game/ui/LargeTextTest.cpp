// Large text on every screen: at a small portrait phone (540 x 960) and a landscape window
// (1920 x 1080), every label shown that fits its box at its own size still fits it with large
// text (so nothing is cut off and no label spills over its neighbours), and labels do grow.
#include <string>

#include "UiFixture.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/TextLayout.h"
#include "game/connect/UIDogConnect.h"
#include "game/data/GameSettings.h"
#include "game/islands/AreaPanel.h"
#include "game/ui/daily/DailyLoginPanel.h"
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

// Measures each shown label twice, at text scale 1 and at the large scale, after a full layout
// pass each time, and compares the two results. Check does this for one panel and adds to a Tally,
// and the test then judges the sums. CheckSettingsRowsApart sets no scale itself, so it has to
// come after a Check, which leaves the large scale set.
class LargeTextTest : public uitest::UiTest {
 protected:
  // Sums over the panels of one window size. A label that keeps its size raises labels but not
  // grown, and that alone fails nothing.
  struct Tally {
    int labels = 0, grown = 0;
  };

  // The half unit absorbs rounding: a layout 100.4 wide passes in a box of 100, one of 100.6 does
  // not. Layout and rect both follow the current scale, so UpdateLayout has to run before this.
  static bool Fits(engine::Text& text) {
    const engine::TextLayout layout = text.Layout();
    const engine::GuiRect r = text.GetRectTransform()->Rect();
    return layout.width <= r.width + 0.5f && layout.height <= r.height + 0.5f;
  }

  // Boxes that merely touch do not count. With a at x 0, width 100, and b at x 100, the second
  // test asks 100 < 99.5 and fails.
  static bool Overlap(const engine::GuiRect& a, const engine::GuiRect& b) {
    return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f &&
           b.y < a.y + a.height - 0.5f;
  }
  // Screen space makes parts under different parents comparable. The object must have a
  // RectTransform, since the pointer is used unchecked.
  static engine::GuiRect ScreenRectOf(engine::Transform& t) {
    return t.Owner().GetComponent<engine::RectTransform>()->ScreenRect();
  }
  // On the settings screen no two parts of a row overlap but a value over its own button, and the
  // rows stand apart.
  void CheckSettingsRowsApart() {
    SettingsPanel* panel = hud->Show<SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    runtime->GetService<engine::GuiSystem>().UpdateLayout();
    engine::Transform* rows = panel->GetTransform().Find("Window/Rows");
    ASSERT_NE(rows, nullptr);
    const std::vector<engine::Transform*> all = rows->Children();
    for (size_t i = 0; i < all.size(); ++i) {
      // Starting at i + 1 takes each pair once and keeps a row from being compared with itself:
      // four rows give six checks.
      for (size_t j = i + 1; j < all.size(); ++j)
        EXPECT_FALSE(Overlap(ScreenRectOf(*all[i]), ScreenRectOf(*all[j])))
            << all[i]->Owner().Name() << " and " << all[j]->Owner().Name();
      const std::vector<engine::Transform*> parts = all[i]->Children();
      for (size_t a = 0; a < parts.size(); ++a)
        for (size_t b = a + 1; b < parts.size(); ++b) {
          const std::string pa = parts[a]->Owner().Name(), pb = parts[b]->Owner().Name();
          // Child order decides which of the two names comes first, so both orders are let
          // through.
          if ((pa == "Toggle" && pb == "Value") || (pa == "Value" && pb == "Toggle")) continue;
          EXPECT_FALSE(Overlap(ScreenRectOf(*parts[a]), ScreenRectOf(*parts[b])))
              << all[i]->Owner().Name() << ": " << pa << " and " << pb;
        }
    }
    panel->HideSelf();
  }

  template <class P>
  void Check(const char* name, Tally& tally) {
    // The trace puts the panel's name on failures from here. A failed ASSERT leaves just this
    // helper, and the test goes on with the next panel.
    SCOPED_TRACE(name);
    P* panel = hud->Show<P>();
    ASSERT_NE(panel, nullptr);
    auto& gui = runtime->GetService<engine::GuiSystem>();
    for (auto* text : panel->Owner().template GetComponentsInChildren<engine::Text>()) {
      if (text->GetText().empty() || !text->Owner().ActiveInHierarchy()) continue;
      // The scale belongs to the whole GUI and the label before left it large, so it goes back to
      // 1 for each label.
      gui.SetTextScale(1.0f);
      gui.UpdateLayout();
      const bool fitsOwn = Fits(*text);
      const int own = text->AppliedFontSize();
      const size_t lines = text->Layout().lines.size();
      gui.SetTextScale(GameSettings::kLargeTextScale);
      gui.UpdateLayout();
      ++tally.labels;
      if (text->AppliedFontSize() > own) ++tally.grown;
      EXPECT_GE(text->AppliedFontSize(), own) << text->Name() << " '" << text->GetText() << "' shrank";
      // A label that overflows its box at its own size is not held to fitting at the large one.
      if (fitsOwn) {
        EXPECT_TRUE(Fits(*text)) << text->Name() << " '" << text->GetText() << "' is cut off";
      }
      // Without best fit, going from one line to two fails even where the box has room for both.
      if (!text->BestFit()) {
        EXPECT_LE(text->Layout().lines.size(), lines)
            << text->Name() << " '" << text->GetText() << "' wrapped anew";
      }
    }
    panel->HideSelf();
  }
};

TEST_F(LargeTextTest, EveryScreenFitsWithLargeTextAtAPhoneAndALandscapeWindow) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Boot(false, w, h);
    Tally tally;
    Check<IngamePanel>("IngamePanel", tally);
    Check<HomePanel>("HomePanel", tally);
    Check<ResultPanel>("ResultPanel", tally);
    Check<BoxRewardPanel>("BoxRewardPanel", tally);
    Check<GiftPetReward>("GiftPetReward", tally);
    Check<NewPetPopup>("NewPetPopup", tally);
    Check<NotEligible>("NotEligible", tally);
    Check<NotEligibleMode>("NotEligibleMode", tally);
    Check<EnoughGoldPopup>("EnoughGoldPopup", tally);
    Check<AdNotReady>("AdNotReady", tally);
    Check<ComingSoon>("ComingSoon", tally);
    Check<ShopPanel>("ShopPanel", tally);
    Check<DailyLoginPanel>("DailyLoginPanel", tally);
    Check<RateUI>("RateUI", tally);
    Check<AreaPanel>("AreaPanel", tally);
    Check<UIDogConnect>("UIDogConnect", tally);
    Check<SettingsPanel>("SettingsPanel", tally);
    CheckSettingsRowsApart();
    EXPECT_GT(tally.labels, 50);
    // More than half must grow: of 60 labels 31 are enough, while 30 give 60 > 60 and fail.
    EXPECT_GT(tally.grown * 2, tally.labels) << "large text grew too few labels";
    std::printf("%dx%d: %d labels, %d grown\n", w, h, tally.labels, tally.grown);
  }
}

}  // namespace
