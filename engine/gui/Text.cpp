// Text: choosing the size, placing the lines in the rectangle and emitting glyph quads.
#include "engine/gui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/DrawList.h"
#include "engine/gui/Font.h"
#include "engine/gui/FontLibrary.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/RectTransform.h"

namespace engine {

// Lays a string out in a rectangle and emits one textured quad per visible glyph, at the set size,
// a best-fit size or one grown by the GUI's text scale. Populate gets the font, then asks
// LayoutIn, which reuses the last layout while its key matches and otherwise has LayoutFresh build
// one. Layout and AppliedFontSize share that cache, while the preferred sizes are measured afresh
// at the set size. Setters only store values: a change is noticed when the next layout compares
// keys, or when GetFont compares names.
Text::Text() : fontName_(FontLibrary::kDefaultFont) {}

void Text::SetText(std::string text) { text_ = std::move(text); }

void Text::SetFontName(std::string name) { fontName_ = std::move(name); }

void Text::SetFontStyle(FontStyle s) { fontStyle_ = s; }

// A negative size becomes 0, at which Populate draws nothing unless best fit picks another size.
void Text::SetFontSize(int size) { fontSize_ = std::max(0, size); }

// Keeps 1 <= minSize_ <= maxSize_, raising the maximum if needed: (20, 5) gives 20 and 20.
void Text::SetSizeLimits(int minSize, int maxSize) {
  minSize_ = std::max(1, minSize);
  maxSize_ = std::max(minSize_, maxSize);
}

std::string Text::ResolvedFontName() const {
  static const std::string kBold = "-Bold";
  if (fontStyle_ != FontStyle::Bold) return fontName_;
  // The length test must come first: for a shorter name the subtraction would wrap round and
  // compare would throw. A name already ending in "-Bold" is used unchanged.
  if (fontName_.size() >= kBold.size() &&
      fontName_.compare(fontName_.size() - kBold.size(), kBold.size(), kBold) == 0)
    return fontName_;
  return fontName_ + kBold;
}

// Asks the library only when the resolved name changes. A null result is remembered too, so a font
// that failed is not asked for again until the name differs.
std::shared_ptr<Font> Text::GetFont() {
  const std::string name = ResolvedFontName();
  if (name != loadedFontName_) {
    font_ = GetRuntime().GetService<FontLibrary>().Get(name);
    loadedFontName_ = name;
  }
  return font_;
}

GuiRect Text::CurrentRect() const {
  auto* rt = GetRectTransform();
  return rt ? rt->Rect() : GuiRect{};
}

// Returns a reference into the cache, which a later call may overwrite, and sets size to the size
// actually used.
const TextLayout& Text::LayoutIn(const GuiRect& rect, int& size) {
  static const TextLayout kNothing;
  size = fontSize_;
  auto font = GetFont();
  if (!font) return kNothing;
  const bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
  // A width of 0 means no wrapping, so a wrapped label in an empty rectangle passes a tiny width
  // instead.
  const float wrapWidth = wrap ? std::max(rect.width, 1e-3f) : 0.0f;
  const float scale = GetRuntime().GetService<GuiSystem>().TextScale();
  // A grown label fits its box, so the box is part of what its layout is made from.
  const GuiRect fitRect = bestFit_ || scale > 1.0f ? rect : GuiRect{};
  // Anything that affects the layout must be in this key, or a stale layout is drawn. At scale 1
  // without best fit the rectangle counts only through the wrap width, so moving the label keeps
  // its layout.
  const LayoutKey& k = cachedKey_;
  if (cached_ && k.font == font.get() && k.fontSize == fontSize_ && k.lineSpacing == lineSpacing_ &&
      k.wrapWidth == wrapWidth && k.bestFit == bestFit_ && k.minSize == minSize_ && k.maxSize == maxSize_ &&
      k.scale == scale && k.rect == fitRect && k.text == text_) {
    size = cachedSize_;
    return cachedLayout_;
  }
  cachedLayout_ = LayoutFresh(*font, rect, wrapWidth, scale, size);
  cachedKey_ = LayoutKey{text_,    font.get(), fontSize_, lineSpacing_, wrapWidth,
                         bestFit_, minSize_,   maxSize_,  scale,        fitRect};
  cachedSize_ = size;
  cached_ = true;
  return cachedLayout_;
}

TextLayout Text::LayoutFresh(const Font& fontRef, const GuiRect& rect, float wrapWidth, float scale,
                             int& size) const {
  size = fontSize_;
  const Font* font = &fontRef;
  // The largest size whose lines fit both ways; sizes are whole numbers, searched by halving.
  auto fits = [&](int s, TextLayout& out) {
    // Writes out even when the size does not fit, so callers keep the candidate only on true. The
    // small slack absorbs float rounding.
    out = LayoutText(*font, text_, static_cast<float>(s), lineSpacing_, wrapWidth);
    return out.width <= rect.width + 1e-3f && out.height <= rect.height + 1e-3f;
  };
  if (!bestFit_) {
    TextLayout own = LayoutText(*font, text_, static_cast<float>(size), lineSpacing_, wrapWidth);
    const int grown = static_cast<int>(static_cast<float>(fontSize_) * scale);
    // A label that is not to grow, or already overflows at its own size, keeps that size.
    if (grown <= fontSize_ || !(own.width <= rect.width + 1e-3f && own.height <= rect.height + 1e-3f))
      return own;
    // Grown as far as the box has room, never below its own size, and on no more lines than at its
    // own size (a word is never broken to make room).
    const size_t lines = own.lines.size();
    // With size 48 and scale 1.5, grown is 72 and the search covers 49 to 72. It tries 60 first,
    // then 66 if 60 fits or 54 if not.
    int lo = fontSize_ + 1, hi = grown;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      TextLayout candidate;
      if (fits(mid, candidate) && candidate.lines.size() <= lines) {
        own = std::move(candidate);
        size = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    return own;
  }
  // The text scale raises only the upper limit. The minimum is laid out first and stands as the
  // answer when nothing fits, even if it overflows, or when a small scale puts hi below lo.
  int lo = minSize_, hi = static_cast<int>(static_cast<float>(maxSize_) * scale);
  TextLayout best = LayoutText(*font, text_, static_cast<float>(lo), lineSpacing_, wrapWidth);
  size = lo;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    TextLayout candidate;
    if (fits(mid, candidate)) {
      best = std::move(candidate);
      size = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

TextLayout Text::Layout() {
  int size = 0;
  return LayoutIn(CurrentRect(), size);
}

int Text::AppliedFontSize() {
  int size = 0;
  LayoutIn(CurrentRect(), size);
  return size;
}

// Measures at the set size, ignoring best fit and text scale; the wrap width of 0 keeps each
// paragraph on one line.
float Text::PreferredWidth() {
  auto font = GetFont();
  if (!font) return 0.0f;
  return LayoutText(*font, text_, static_cast<float>(fontSize_), lineSpacing_, 0.0f).width;
}

float Text::PreferredHeight() {
  auto font = GetFont();
  if (!font) return 0.0f;
  const GuiRect rect = CurrentRect();
  const float wrapWidth =
      horizontalOverflow_ == HorizontalWrapMode::Wrap ? std::max(rect.width, 1e-3f) : 0.0f;
  return LayoutText(*font, text_, static_cast<float>(fontSize_), lineSpacing_, wrapWidth).height;
}

void Text::Populate(GuiDrawContext& ctx, const GuiRect& rect) {
  if (text_.empty()) return;
  auto font = GetFont();
  if (!font) return;
  Color tint = color_;
  tint.a *= ctx.alpha;
  if (tint.a <= 0.0f) return;
  int size = 0;
  const TextLayout& layout = LayoutIn(rect, size);
  if (layout.lines.empty() || size <= 0) return;

  // Glyphs are rasterized at the size they cover on the screen, so they stay sharp.
  const Vec3 axisX(ctx.world[0]), axisY(ctx.world[1]);
  // The geometric mean of the two axis scales gives one size for an uneven stretch: lengths 4 and
  // 1 give 2, so size 24 is rasterized at 48 pixels.
  const float onScreen = std::sqrt(std::max(glm::length(axisX) * glm::length(axisY), 1e-12f));
  const int pixelSize = std::clamp(static_cast<int>(std::lround(size * onScreen)), 1, 512);
  // Turns glyph pixels back into layout units, 0.5 in that example. It uses the clamped pixel
  // size, so text beyond 512 pixels still covers its full area, only less sharply.
  const float unitsPerPixel = static_cast<float>(size) / pixelSize;
  auto page = font->Page(pixelSize);
  // Rasterize first: a page that grows moves the coordinates of the glyphs already on it.
  for (const TextGlyph& tg : layout.glyphs) font->GetGlyph(tg.codepoint, pixelSize);

  // Relies on the order of TextAnchor, three columns to a row: LowerCenter is 7, giving column 1
  // and row 2.
  const int column = static_cast<int>(alignment_) % 3;  // left, centre, right
  const int row = static_cast<int>(alignment_) / 3;     // upper, middle, lower
  // Here y grows upwards, and top is the upper edge of the text block. For a rectangle at y 0 of
  // height 100 and a layout 40 high, the middle row gives 70, so the block spans 30 to 70.
  float top = rect.y + rect.height;
  if (row == 1)
    top = rect.y + (rect.height + layout.height) * 0.5f;
  else if (row == 2)
    top = rect.y + layout.height;
  const float lineHeight = font->Ascent(static_cast<float>(size)) - font->Descent(static_cast<float>(size));

  for (size_t li = 0; li < layout.lines.size(); ++li) {
    const TextLine& line = layout.lines[li];
    const float baseline = top - layout.ascent - li * layout.pitch;
    // Lines that would stick out below the rectangle are left out (the first always shows).
    const float bottom = baseline - (lineHeight - layout.ascent);
    // Half a unit of overhang is tolerated: with the rectangle at y 0, a bottom of -0.4 stays and
    // -0.6 ends the drawing.
    if (verticalOverflow_ == VerticalWrapMode::Truncate && li > 0 && bottom < rect.y - 0.5f) break;
    float left = rect.x;
    if (column == 1)
      left = rect.x + (rect.width - line.width) * 0.5f;
    else if (column == 2)
      left = rect.x + rect.width - line.width;
    for (size_t gi = line.first; gi < line.first + line.count; ++gi) {
      const TextGlyph& tg = layout.glyphs[gi];
      // Blanks need no quad; the glyphs after them already carry their own x from the layout.
      if (tg.codepoint == ' ' || tg.codepoint == '\t') continue;
      const Font::Glyph& g = font->GetGlyph(tg.codepoint, pixelSize);
      if (!g.visible) continue;
      const float x0 = left + tg.x + g.x0 * unitsPerPixel, x1 = left + tg.x + g.x1 * unitsPerPixel;
      // Glyph boxes are measured downwards from the baseline, so g.y1 gives the lower edge y0.
      const float y0 = baseline - g.y1 * unitsPerPixel, y1 = baseline - g.y0 * unitsPerPixel;
      const std::array<Vec2, 4> corners{ToScreen(ctx, {x0, y0}), ToScreen(ctx, {x0, y1}),
                                        ToScreen(ctx, {x1, y1}), ToScreen(ctx, {x1, y0})};
      // Must follow the order of corners: lower left, upper left, upper right, lower right. The
      // lower edge takes v1 because image rows run downwards.
      const std::array<Vec2, 4> uvs{Vec2(g.u0, g.v1), Vec2(g.u0, g.v0), Vec2(g.u1, g.v0), Vec2(g.u1, g.v1)};
      ctx.list->AddQuad(page, corners, uvs, tint, ctx.clip);
    }
  }
}

}  // namespace engine
