// Font: a TrueType face: metrics and advances at any size (enough to measure text headless), and
// glyph pages rasterized on demand for drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class GuiTexture;

class Font {
 public:
  // nullptr with one line naming the file when it is missing or not a font.
  static std::shared_ptr<Font> LoadFile(const std::string& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& File() const;
  // Metrics at a size given as the em height in units: ascent above the baseline, descent below
  // it (negative), and the distance between baselines.
  float Ascent(float size) const;
  float Descent(float size) const;
  float LineHeight(float size) const;
  float Advance(uint32_t codepoint, float size) const;
  float Kerning(uint32_t left, uint32_t right, float size) const;

  // A glyph's bitmap on the page of a pixel size. The box is relative to the pen on the baseline,
  // in pixels with y growing downward; uv in image space of the page.
  struct Glyph {
    bool visible = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };
  const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
  // The page that the glyphs of a pixel size are drawn on: one coverage byte a pixel (drawn white).
  std::shared_ptr<GuiTexture> Page(int pixelSize);

 private:
  Font();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
