// Text measuring and layout (headless): widths grow with characters, wrapping splits lines at
// spaces, alignment places lines, a missing font draws and measures nothing.
#include <string>

#include "GuiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/gui/DrawList.h"
#include "engine/gui/Font.h"
#include "engine/gui/FontLibrary.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/Text.h"
#include "engine/gui/TextLayout.h"

using namespace engine;
using guitest::Box;

namespace {

// Measures strings directly through LayoutText and, for whole widgets, through Text components
// placed on a test canvas. The direct cases take a font from the FontLibrary service and compare
// widths, line counts and glyph positions. The widget cases build a label, change its settings and
// read back either its sizes or the quads that the GUI system puts in a DrawList. The fixture's
// runtime owns the fonts and labels, so the raw Text pointers hold for one test at most.
class TextTest : public guitest::GuiTest {
 protected:
  Text* Label(const std::string& text, Vec2 size, int fontSize = 48) {
    // The box is centred in the canvas, and the alignment case derives its expected edges from
    // that.
    auto* t = Widget("Label", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, {0, 0}})
                  ->Owner()
                  .AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    return t;
  }
};

TEST_F(TextTest, DefaultFontsLoad) {
  auto& fonts = runtime.GetService<FontLibrary>();
  auto regular = fonts.Get("DejaVuSans");
  auto bold = fonts.Get("DejaVuSans-Bold");
  ASSERT_NE(regular, nullptr);
  ASSERT_NE(bold, nullptr);
  // DejaVu Sans: ascent about 0.93 em, descent about 0.24 em.
  EXPECT_NEAR(regular->Ascent(100), 92.8f, 1.0f);
  // Descent is negative because it lies below the baseline, so a line's height is ascent minus
  // descent.
  EXPECT_NEAR(regular->Descent(100), -23.6f, 1.0f);
  EXPECT_GT(bold->Advance('W', 48), regular->Advance('W', 48));
}

TEST_F(TextTest, WidthGrowsWithCharactersAndSize) {
  auto font = runtime.GetService<FontLibrary>().Get("DejaVuSans");
  ASSERT_NE(font, nullptr);
  // Starting at 0 makes the first string prove that its width is positive.
  float previous = 0;
  for (const char* s : {"1", "12", "123", "1234", "Level 12345"}) {
    // The last argument is the wrap width; 0 sets no limit, so the string stays on one line.
    const float w = LayoutText(*font, s, 48, 1, 0).width;
    EXPECT_GT(w, previous) << s;
    previous = w;
  }
  const float small = LayoutText(*font, "Rescue", 48, 1, 0).width;
  const float big = LayoutText(*font, "Rescue", 96, 1, 0).width;
  EXPECT_NEAR(big, 2 * small, 0.01f);
  // Trailing spaces do not count toward a line's width.
  EXPECT_FLOAT_EQ(LayoutText(*font, "Bonus   ", 48, 1, 0).width, LayoutText(*font, "Bonus", 48, 1, 0).width);
}

TEST_F(TextTest, WrappingSplitsLinesAtSpaces) {
  auto font = runtime.GetService<FontLibrary>().Get("DejaVuSans");
  const std::string text = "My pet looks so cool!";
  const float oneLine = LayoutText(*font, text, 48, 1, 0).width;
  // At 70 percent of the full width the text cannot fit on one line but does fit on two.
  const TextLayout wrapped = LayoutText(*font, text, 48, 1, oneLine * 0.7f);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  for (const TextLine& l : wrapped.lines) EXPECT_LE(l.width, oneLine * 0.7f);
  // The break falls between words: the second line starts with a letter, not a space.
  EXPECT_NE(wrapped.glyphs[wrapped.lines[1].first].codepoint, static_cast<uint32_t>(' '));
  // Glyph positions start afresh at 0 on each wrapped line instead of running on from the line
  // before.
  EXPECT_FLOAT_EQ(wrapped.glyphs[wrapped.lines[1].first].x, 0.0f);
  // Two lines are one pitch apart, with the ascent above the first baseline and the descent below
  // the second. Subtracting the negative descent adds its depth.
  EXPECT_NEAR(wrapped.height, wrapped.pitch + font->Ascent(48) - font->Descent(48), 1e-3f);
  // A word longer than the line is cut where it must be.
  const TextLayout cut = LayoutText(*font, "Unbreakableword", 48, 1, 100);
  EXPECT_GT(cut.lines.size(), 2u);
  // Explicit line breaks always break.
  EXPECT_EQ(LayoutText(*font, "You have\na new Pet", 48, 1, 0).lines.size(), 2u);
}

TEST_F(TextTest, Utf8Decoding) {
  // One, two and three byte sequences: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, and E2 82 AC gives
  // 0x20AC.
  EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE2\x82\xAC"), (std::vector<uint32_t>{'A', 0xE9, 0x20AC}));
  // A lead byte with nothing after it becomes one replacement character, and decoding stops at the
  // end of the string.
  EXPECT_EQ(DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));
  // FF cannot occur in UTF-8, so it costs one replacement character and decoding goes on with the
  // next byte.
  EXPECT_EQ(DecodeUtf8("\xFFx"), (std::vector<uint32_t>{0xFFFD, 'x'}));
}

TEST_F(TextTest, PreferredSizesFollowTheWidget) {
  Text* t = Label("Not Now Not Now Not Now", {300, 100});
  // The preferred width is that of the unwrapped text, so it can exceed the widget's 300.
  EXPECT_GT(t->PreferredWidth(), 300.0f);
  const float wrappedHeight = t->PreferredHeight();
  t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  EXPECT_LT(t->PreferredHeight(), wrappedHeight);
}

TEST_F(TextTest, BestFitShrinksToTheRectangle) {
  Text* t = Label("You have a new Pet", {300, 60}, 90);
  t->SetBestFit(true);
  t->SetSizeLimits(10, 90);
  // The size after fitting, which must stay within the limits set above.
  const int size = t->AppliedFontSize();
  EXPECT_LT(size, 90);
  EXPECT_GE(size, 10);
  const TextLayout l = t->Layout();
  EXPECT_LE(l.width, 300.0f);
  EXPECT_LE(l.height, 60.0f);
}

TEST_F(TextTest, AlignmentPlacesTheGlyphs) {
  struct Case {
    TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
  };
  for (const Case c : {Case{TextAnchor::MiddleLeft, 0}, Case{TextAnchor::MiddleCenter, 1},
                       Case{TextAnchor::LowerRight, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    Text* t = Label("Level 7", {800, 200});
    t->SetAlignment(c.anchor);
    DrawList list;
    gui->BuildDrawList(list);
    ASSERT_GT(list.QuadCount(), 0u);
    // The bounds start inverted so that the first vertex replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (const GuiVertex& v : list.Vertices()) {
      lo = std::min(lo, v.position.x);
      hi = std::max(hi, v.position.x);
    }
    // The label is 800 wide around x = 540, so its edges are at 140 and 940.
    const float left = 540 - 400, right = 540 + 400;
    if (c.column == 0) {
      EXPECT_NEAR(lo, left, 8.0f);
    } else if (c.column == 1) {
      EXPECT_NEAR((lo + hi) * 0.5f, 540, 8.0f);
    } else {
      EXPECT_NEAR(hi, right, 8.0f);
    }
    // One quad per visible character, drawn from the font's glyph page.
    EXPECT_EQ(list.QuadCount(), 6u);
    EXPECT_NE(list.Batches().front().texture, nullptr);
    // Removed at once, or the next case would count this label's quads as well.
    runtime.DestroyImmediate(t->Owner());
  }
}

TEST_F(TextTest, MissingFontIsReportedOnceAndDrawsNothing) {
  LogCapture log;
  Text* t = Label("Coins", {300, 100});
  t->SetFontName("NoSuchFont");
  EXPECT_EQ(t->GetFont(), nullptr);
  EXPECT_FLOAT_EQ(t->PreferredWidth(), 0.0f);
  DrawList list;
  gui->BuildDrawList(list);
  // GetFont, PreferredWidth and two builds all meet the missing font, yet one error is expected in
  // the log.
  gui->BuildDrawList(list);
  EXPECT_EQ(list.QuadCount(), 0u);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("NoSuchFont.ttf"));
}

TEST_F(TextTest, BoldStylePicksTheBoldFace) {
  Text* t = Label("Shop", {300, 100});
  t->SetFontStyle(FontStyle::Bold);
  ASSERT_NE(t->GetFont(), nullptr);
  // The font name was left at its default, so the style alone must have switched the file.
  EXPECT_NE(t->GetFont()->File().find("DejaVuSans-Bold.ttf"), std::string::npos);
}

// Large text: a label grows up to the scale as far as its box has room, and one that does not fit
// at its own size keeps that size; best fit reaches further.
TEST_F(TextTest, TextScaleGrowsLabelsOnlyAsFarAsTheirBoxesAllow) {
  auto& gui = runtime.GetService<GuiSystem>();
  Text* roomy = Label("Play", {600, 200}, 50);
  Text* snug = Label("Stick sensitivity", {0, 60}, 40);
  snug->GetRectTransform()->SetSizeDelta({snug->PreferredWidth() + 10, 60});
  Text* tight = Label("A label far too long for its box", {100, 40}, 40);
  tight->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  Text* fitted = Label("OK", {400, 300}, 60);
  fitted->SetBestFit(true);
  fitted->SetSizeLimits(20, 60);
  gui.UpdateLayout();
  EXPECT_EQ(roomy->AppliedFontSize(), 50);

  gui.SetTextScale(1.3f);
  gui.UpdateLayout();
  EXPECT_EQ(roomy->AppliedFontSize(), 65);
  const int snugSize = snug->AppliedFontSize();
  EXPECT_GE(snugSize, 40);
  EXPECT_LT(snugSize, 52) << "grown past its box";
  const TextLayout layout = snug->Layout();
  EXPECT_LE(layout.width, snug->GetRectTransform()->Rect().width + 1e-3f);
  EXPECT_EQ(tight->AppliedFontSize(), 40);
  EXPECT_EQ(fitted->AppliedFontSize(), 78);

  // A word that just fits its box is not broken to grow.
  Text* word = Label("More", {0, 130}, 40);
  word->GetRectTransform()->SetSizeDelta({word->PreferredWidth() + 4, 130});
  gui.UpdateLayout();
  EXPECT_EQ(word->Layout().lines.size(), 1u);
  EXPECT_LE(word->AppliedFontSize(), 41);

  gui.SetTextScale(0.5f);  // never below a label's own size
  gui.UpdateLayout();
  EXPECT_EQ(roomy->AppliedFontSize(), 50);
}

}  // namespace
