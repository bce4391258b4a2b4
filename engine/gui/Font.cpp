// Font: stb_truetype behind a small interface; glyph pages packed in shelves.
#include "engine/gui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/gui/GuiTexture.h"

namespace engine {

namespace {
// Turns a font file into scaled metrics and cached glyph bitmaps. LoadFile keeps the whole file
// and its metrics in font units, and the metric methods multiply those by size over units per em.
// GetGlyph makes sure the page of its pixel size exists, rasterizes a glyph the first time it is
// asked for, has Place find it room and stores the result, so later calls are lookups. There is
// one page per pixel size, and it only grows.
constexpr int kPageWidth = 1024;
constexpr int kFirstPageHeight = 64;  // grows by doubling: most sizes show a few dozen glyphs
constexpr int kMaxPageHeight = 4096;
constexpr int kPadding = 1;

struct GlyphPage {
  std::shared_ptr<GuiTexture> texture;
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  std::unordered_map<uint32_t, Font::Glyph> glyphs;
};
}  // namespace

struct Font::Impl {
  std::string file;
  // stb_truetype keeps a pointer to these bytes in info and reads the font from them, so they must
  // stay in memory, unchanged, as long as info is used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0, unitsPerEm = 2048;
  mutable std::unordered_map<uint32_t, int> advances;  // font units
  std::map<int, GlyphPage> pages;

  float Scale(float size) const { return size / static_cast<float>(unitsPerEm); }

  // Room for a w x h bitmap on a page; grows the page downward when a shelf does not fit.
  bool Place(GlyphPage& page, int w, int h, int& x, int& y) {
    // One blank pixel is kept around bitmaps, so the widest that fits is 1022. On an empty page a
    // 10 x 12 bitmap goes to (1, 1) and leaves shelfX at 11, so the next starts at column 12.
    if (w + 2 * kPadding > kPageWidth) return false;
    if (page.shelfX + w + kPadding > kPageWidth) {
      page.shelfY += page.shelfHeight + kPadding;
      page.shelfX = 0;
      page.shelfHeight = 0;
    }
    while (page.shelfY + h + kPadding > page.texture->Height()) {
      const int oldH = page.texture->Height();
      if (oldH >= kMaxPageHeight) return false;
      page.texture->ResizeRows(oldH * 2);
      // Coordinates of glyphs already placed are fractions of the height: redo them.
      for (auto& [cp, g] : page.glyphs) {
        // A glyph ending at row 32 of 64 had v1 = 0.5 and now, at height 128, has 0.25. A copy of
        // a Glyph taken before the growth keeps the old fractions.
        g.v0 *= 0.5f;
        g.v1 *= 0.5f;
      }
    }
    x = page.shelfX + kPadding;
    y = page.shelfY + kPadding;
    page.shelfX += w + kPadding;
    page.shelfHeight = std::max(page.shelfHeight, h + kPadding);
    return true;
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("font '" + file + "' is missing");
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  Impl& f = *font->impl_;
  f.file = file;
  f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const int offset = f.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(f.data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&f.info, f.data.data(), offset)) {
    Log::Error("font '" + file + "' is damaged (not a TrueType font)");
    return nullptr;
  }
  stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
  // Units per em from the head table: the scale for a size in em units.
  const float scale = stbtt_ScaleForMappingEmToPixels(&f.info, 1.0f);
  f.unitsPerEm = scale > 0 ? static_cast<int>(std::lround(1.0f / scale)) : 2048;
  return font;
}

const std::string& Font::File() const { return impl_->file; }
float Font::Ascent(float size) const { return impl_->ascent * impl_->Scale(size); }
float Font::Descent(float size) const { return impl_->descent * impl_->Scale(size); }
float Font::LineHeight(float size) const {
  // Descent is negative, so subtracting it adds its depth: 1900, -480 and no gap give 2380 units,
  // or about 37.19 at size 32 with 2048 units per em.
  return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(size);
}

float Font::Advance(uint32_t codepoint, float size) const {
  auto it = impl_->advances.find(codepoint);
  if (it == impl_->advances.end()) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
    it = impl_->advances.emplace(codepoint, advance).first;
  }
  return it->second * impl_->Scale(size);
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
  return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right)) *
         impl_->Scale(size);
}

std::shared_ptr<GuiTexture> Font::Page(int pixelSize) {
  GlyphPage& page = impl_->pages[pixelSize];
  // Glyph pages hold coverage only, one byte a pixel: the text's colour comes from its vertices.
  if (!page.texture)
    page.texture = std::make_shared<GuiTexture>(kPageWidth, kFirstPageHeight, GuiTexture::Format::Alpha);
  return page.texture;
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
  Page(pixelSize);
  GlyphPage& page = impl_->pages[pixelSize];
  if (auto it = page.glyphs.find(codepoint); it != page.glyphs.end()) return it->second;
  // Stays invisible for a blank such as a space and for a bitmap that found no room. Both are
  // stored too, so Place is not tried again for them.
  Glyph g;
  const float scale = impl_->Scale(static_cast<float>(pixelSize));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  int px = 0, py = 0;
  if (w > 0 && h > 0 && impl_->Place(page, w, h, px, py)) {
    std::vector<unsigned char> coverage(static_cast<size_t>(w) * h);
    stbtt_MakeCodepointBitmap(&impl_->info, coverage.data(), w, h, w, scale, scale,
                              static_cast<int>(codepoint));
    GuiTexture& tex = *page.texture;
    // Taken after Place, which may have resized the texture. Rows are copied one by one because
    // the bitmap is w bytes wide and the page 1024.
    const std::span<uint8_t> pixels = tex.MutablePixels();
    for (int row = 0; row < h; ++row)
      std::copy_n(coverage.begin() + static_cast<ptrdiff_t>(row) * w, w,
                  pixels.begin() + static_cast<ptrdiff_t>((py + row) * tex.Width() + px));
    g.visible = true;
    g.x0 = x0;
    g.y0 = y0;
    g.x1 = x1;
    g.y1 = y1;
    g.u0 = static_cast<float>(px) / tex.Width();
    g.u1 = static_cast<float>(px + w) / tex.Width();
    g.v0 = static_cast<float>(py) / tex.Height();
    g.v1 = static_cast<float>(py + h) / tex.Height();
  }
  // The reference stays valid as the map grows, but Place halves its v0 and v1 whenever the page
  // doubles in height.
  return page.glyphs.emplace(codepoint, g).first->second;
}

}  // namespace engine
