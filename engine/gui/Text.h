// Text: a label drawn with a TrueType font: size, colour, alignment, wrapping and best fit.
#pragma once

#include <memory>
#include <string>

#include "engine/gui/Graphic.h"
#include "engine/gui/GuiRect.h"
#include "engine/gui/TextLayout.h"

namespace engine {

class Font;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

class Text : public Graphic {
 public:
  Text();

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  // A font name known to the font library ("DejaVuSans"); the bold style picks "<name>-Bold".
  const std::string& FontName() const { return fontName_; }
  void SetFontName(std::string name);
  FontStyle GetFontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle s);
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size);
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
  VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }
  // Best fit shrinks (or grows) the size, within the limits, to the largest that fits the rectangle.
  bool BestFit() const { return bestFit_; }
  void SetBestFit(bool v) { bestFit_ = v; }
  int MinSize() const { return minSize_; }
  int MaxSize() const { return maxSize_; }
  void SetSizeLimits(int minSize, int maxSize);

  // The font in use; nullptr when it cannot be loaded (the text then draws nothing).
  std::shared_ptr<Font> GetFont();
  // The text's extent on one line per paragraph, and its height wrapped at the rectangle's width.
  float PreferredWidth();
  float PreferredHeight();
  // The size used after best fit.
  int AppliedFontSize();
  // The lines as laid out in the present rectangle.
  TextLayout Layout();

  void Populate(GuiDrawContext& ctx, const GuiRect& rect) override;

 private:
  friend void RegisterGuiComponents();
  std::string ResolvedFontName() const;
  const TextLayout& LayoutIn(const GuiRect& rect, int& size);
  TextLayout LayoutFresh(const Font& font, const GuiRect& rect, float wrapWidth, float scale,
                         int& size) const;
  GuiRect CurrentRect() const;

  std::string text_;
  std::string fontName_;
  FontStyle fontStyle_ = FontStyle::Normal;
  int fontSize_ = 48;
  float lineSpacing_ = 1.0f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  bool bestFit_ = false;
  int minSize_ = 10;
  int maxSize_ = 120;

  std::shared_ptr<Font> font_;
  std::string loadedFontName_;

  // The last layout and what it was made from: labels rarely change between frames.
  struct LayoutKey {
    std::string text;
    const Font* font = nullptr;
    int fontSize = 0;
    float lineSpacing = 0;
    float wrapWidth = 0;
    bool bestFit = false;
    int minSize = 0, maxSize = 0;
    float scale = 1.0f;
    GuiRect rect;
  };
  LayoutKey cachedKey_;
  TextLayout cachedLayout_;
  int cachedSize_ = 0;
  bool cached_ = false;
};

}  // namespace engine
