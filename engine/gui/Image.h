// Image: a sprite or a plain colour filling the widget's rectangle, stretched, 9-sliced or
// partly filled (horizontal, vertical or radial, for progress bars and timers).
#pragma once

#include <string>

#include "engine/gui/Graphic.h"
#include "engine/gui/Sprite.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  const Sprite& GetSprite() const { return sprite_; }
  void SetSprite(const Sprite& sprite);
  // By path ("Sprites/atlas#coin"); a sprite that cannot be found leaves the image drawing nothing.
  void SetSprite(const std::string& path);
  // True when a sprite was asked for and could not be had: such an image draws nothing.
  bool SpriteMissing() const { return spriteMissing_; }

  Type GetType() const { return type_; }
  void SetType(Type t) { type_ = t; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o) { fillOrigin_ = o; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float f);
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool v) { fillClockwise_ = v; }
  // Keeps the sprite's proportions inside the rectangle (simple and filled images).
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v) { preserveAspect_ = v; }

  // Sizes the rectangle to the sprite's pixels (anchors brought together).
  void SetNativeSize();

  void Populate(GuiDrawContext& ctx, const GuiRect& rect) override;

 private:
  friend void RegisterGuiComponents();
  GuiRect DrawRect(const GuiRect& rect) const;
  Sprite sprite_;
  bool spriteMissing_ = false;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine
