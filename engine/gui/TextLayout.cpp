// TextLayout: greedy line breaking at spaces, a word longer than the line breaks where it must.
#include "engine/gui/TextLayout.h"

#include <algorithm>

#include "engine/gui/Font.h"

namespace engine {

// Turns UTF-8 text into positioned glyphs and line records. LayoutText decodes the text, then
// walks the code points once with a pen position and the last possible break, closing a line at a
// newline or when a glyph would pass the wrap width. All glyphs share one list, and each line
// names its range in it, with x counted from that line's start.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
  constexpr uint32_t kReplacement = 0xFFFD;
  std::vector<uint32_t> out;
  out.reserve(s.size());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    size_t extra = 0;
    uint32_t cp = 0;
    if ((c >> 5) == 0x6) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c >> 4) == 0xE) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c >> 3) == 0x1E) {
      extra = 3;
      cp = c & 0x07;
    }
    // A stray continuation byte leaves extra at 0, and a sequence cut short by the end fails the
    // bound.
    bool ok = extra > 0 && i + extra < n;
    for (size_t k = 1; ok && k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(kReplacement);
      // Only one byte is skipped, so E2 41 gives U+FFFD and then "A".
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

TextLayout LayoutText(const Font& font, std::string_view text, float size, float lineSpacing,
                      float wrapWidth) {
  TextLayout out;
  out.ascent = font.Ascent(size);
  out.pitch = font.LineHeight(size) * lineSpacing;
  const std::vector<uint32_t> cps = DecodeUtf8(text);
  auto& glyphs = out.glyphs;
  glyphs.reserve(cps.size());

  size_t lineStart = 0;
  size_t lastBreak = SIZE_MAX;  // first glyph after the last space of the line
  float x = 0;
  uint32_t prev = 0;
  auto finishLine = [&](size_t end) {
    TextLine line;
    line.first = lineStart;
    line.count = end - lineStart;
    size_t last = end;
    while (last > lineStart && glyphs[last - 1].codepoint == ' ') --last;
    line.width = last > lineStart ? glyphs[last - 1].x + glyphs[last - 1].advance : 0.0f;
    out.lines.push_back(line);
  };

  for (uint32_t cp : cps) {
    if (cp == '\r') continue;
    if (cp == '\n') {
      finishLine(glyphs.size());
      lineStart = glyphs.size();
      lastBreak = SIZE_MAX;
      x = 0;
      prev = 0;
      continue;
    }
    const float advance = font.Advance(cp, size);
    float gx = x + (prev ? font.Kerning(prev, cp, size) : 0.0f);
    // Spaces may hang past the edge, and a line takes at least one glyph even if that is too wide.
    if (wrapWidth > 0 && cp != ' ' && gx + advance > wrapWidth && glyphs.size() > lineStart) {
      if (lastBreak != SIZE_MAX && lastBreak > lineStart && lastBreak < glyphs.size()) {
        // Carry the word begun after the last space to the next line.
        finishLine(lastBreak);
        lineStart = lastBreak;
        // If the carried word began at x 30, its glyphs at 30 and 42 move to 0 and 12, and the pen
        // moves with them.
        const float shift = glyphs[lastBreak].x;
        for (size_t i = lastBreak; i < glyphs.size(); ++i) glyphs[i].x -= shift;
        x -= shift;
        gx -= shift;
      } else {
        // No space to break at, or the line ends in one: the next line starts here.
        finishLine(glyphs.size());
        lineStart = glyphs.size();
        x = gx = 0;
      }
      lastBreak = SIZE_MAX;
    }
    glyphs.push_back({cp, gx, advance});
    x = gx + advance;
    prev = cp;
    if (cp == ' ') lastBreak = glyphs.size();
  }
  // Closes the last line, so empty text still has one line, of width 0.
  finishLine(glyphs.size());

  for (const TextLine& l : out.lines) out.width = std::max(out.width, l.width);
  const float lineHeight = font.Ascent(size) - font.Descent(size);
  // Three lines with pitch 20 and line height 18 are 2 * 20 + 18 = 58 high.
  out.height = out.lines.empty() ? 0.0f : (out.lines.size() - 1) * out.pitch + lineHeight;
  return out;
}

}  // namespace engine
