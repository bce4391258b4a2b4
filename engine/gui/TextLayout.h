// TextLayout: places the characters of a text in lines at a font size, wrapping at spaces when
// a width is given. Pure measuring, usable headless.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Font;

struct TextGlyph {
  uint32_t codepoint = 0;
  float x = 0;  // pen position from the line's start
  float advance = 0;
};

struct TextLine {
  size_t first = 0;  // index of the line's first glyph
  size_t count = 0;
  float width = 0;  // without trailing spaces
};

struct TextLayout {
  std::vector<TextGlyph> glyphs;
  std::vector<TextLine> lines;
  float width = 0;   // the widest line
  float height = 0;  // first ascent to last descent, lines spaced by the pitch
  float ascent = 0;
  float pitch = 0;  // baseline to baseline
};

// Decodes UTF-8; a bad byte reads as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

// wrapWidth <= 0: no wrapping (lines break only at '\n').
TextLayout LayoutText(const Font& font, std::string_view text, float size, float lineSpacing,
                      float wrapWidth);

}  // namespace engine
