// Canvas: the root of a set of screen widgets, drawn over the 3D scene and covering the window.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler;
class GuiSystem;
class RectTransform;

// Only screen-space overlay canvases exist: the canvas rectangle is the window divided by the
// canvas scale, its centre at the window centre. A canvas inside another canvas is an ordinary
// widget of the outer one.
class Canvas : public Component {
 public:
  // Canvases with a higher order are drawn over (and hit before) lower ones; equal orders go by
  // the order in which the canvases were enabled.
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // The scale from canvas units to screen pixels (the scaler's, else 1).
  float ScaleFactor() const;
  // True when no ancestor carries a canvas.
  bool IsRootCanvas() const;
  // The canvas size in canvas units.
  Vec2 Size() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class GuiSystem;
  friend class RectTransform;
  friend void RegisterGuiComponents();
  // Puts the root canvas's rectangle over the screen.
  void DriveRoot();
  GuiSystem& Gui() const;
  // The outermost canvas at or above this one and its scaler, found again only when the hierarchy
  // changed (every widget's layout asks, every frame).
  void UpdateLinks() const;

  int sortingOrder_ = 0;
  mutable GuiSystem* gui_ = nullptr;
  mutable uint64_t linksVersion_ = 0;
  mutable const Canvas* root_ = this;
  mutable const CanvasScaler* rootScaler_ = nullptr;
  mutable RectTransform* rect_ = nullptr;
  // What the root rectangle was last driven from.
  Vec2 drivenScreen_{-1.0f};
  float drivenScale_ = 0.0f;
};

}  // namespace engine
