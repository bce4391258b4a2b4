// Graphic: the base of the widgets that draw (images, texts): colour, pointer target flag and the
// hook that turns the widget into quads.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/GuiRect.h"

namespace engine {

class DrawList;
class RectTransform;

// What a graphic needs to draw itself: where its units land on the screen and what cuts it.
struct GuiDrawContext {
  DrawList* list = nullptr;
  Mat4 world{1.0f};               // the graphic's units -> screen pixels
  float alpha = 1.0f;             // product of the canvas groups above it
  float canvasScale = 1.0f;       // screen pixels per canvas unit at the root canvas
  const GuiRect* clip = nullptr;  // screen-pixel clip rectangle of the masks above it, if any
};

class Graphic : public Component {
 public:
  // The name Color is the colour type; the tint is read with GetColor.
  Color GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  // Whether the pointer can hit this graphic.
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }

  // The widget's rectangle (nullptr when the object has none).
  RectTransform* GetRectTransform() const;

  // Adds the graphic's quads. The rectangle is the widget's, already laid out.
  virtual void Populate(GuiDrawContext& ctx, const GuiRect& rect) = 0;
  // Whether a point in the widget's units hits it (default: inside the rectangle).
  virtual bool HitTest(Vec2 local, const GuiRect& rect) const { return rect.Contains(local); }

 protected:
  friend void RegisterGuiComponents();
  // Maps a point in the widget's units to the screen.
  static Vec2 ToScreen(const GuiDrawContext& ctx, Vec2 local);

  Color color_{1.0f};
  bool raycastTarget_ = true;
};

}  // namespace engine
