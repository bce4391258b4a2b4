// RectTransform: a screen widget's rectangle, laid out inside its parent's rectangle by anchors,
// pivot, size delta and anchored position.
//
// The object's Transform stays the one source of the pose: layout writes the transform's local
// position (in canvas units; world positions read in screen pixels because the root canvas sits at
// the screen centre with the canvas scale). When something else moves the transform (a tween, a
// script), the next layout takes that position over as the new anchored position, so both ways of
// moving a widget agree.
//
// A layout is worked out again only when something it depends on has changed: the parent's
// rectangle, the widget's own fields, or its transform moved by something else. The parent widget
// and the canvas are found again only when the hierarchy changed (Runtime::StructureVersion).
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/GuiRect.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  Vec2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 v);
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 v);
  // Both anchors at once.
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 Pivot() const { return pivot_; }
  // Changing the pivot keeps the anchored position (the rectangle moves around the new pivot).
  void SetPivot(Vec2 v);
  // The size minus the anchors' spread: with anchors together it is the size itself.
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 v);
  // The pivot's position relative to the anchors' reference point, in the parent's units.
  Vec2 AnchoredPosition();
  void SetAnchoredPosition(Vec2 v);
  // Offsets of the lower-left and upper-right corners from their anchors.
  Vec2 OffsetMin();
  Vec2 OffsetMax();
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in the widget's own units, relative to its pivot.
  GuiRect Rect();
  // Corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
  std::array<Vec3, 4> WorldCorners();
  // The screen-pixel bounds of the corners.
  GuiRect ScreenRect();
  // A screen point in the widget's own units; false when the widget is degenerate (zero scale).
  bool ScreenToLocal(Vec2 screen, Vec2& local);
  bool ContainsScreenPoint(Vec2 screen);

  // Brings this widget and its ancestors up to date with the screen and their parents.
  void Refresh();

  void Awake() override;

 private:
  friend struct GuiLayoutAccess;
  friend class Canvas;
  friend void RegisterGuiComponents();
  // Lays this widget out inside its parent's rectangle (in the parent's units).
  void ApplyLayout(const GuiRect& parentRect);
  GuiRect ParentRect();
  Vec2 ReferencePoint(const GuiRect& parentRect) const;
  void WriteLocalPosition(Vec2 p);
  // Records that the transform's present position belongs to the stored anchored position.
  void MarkSynced();
  // Finds the parent object's widget and this object's root canvas again if the hierarchy changed.
  void UpdateLinks();
  // A field changed: the next layout works it out again.
  void Dirty() { dirty_ = true; }

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 sizeDelta_{100.0f};
  Vec2 anchoredPosition_{0.0f};
  GuiRect rect_{-50, -50, 100, 100};
  uint64_t syncedVersion_ = 0;
  bool synced_ = false;
  bool dirty_ = true;          // a field changed since the last layout
  GuiRect laidOutIn_;          // the parent rectangle of the last layout
  uint64_t linksVersion_ = 0;  // the hierarchy the two links below were found in
  RectTransform* parentRect_ = nullptr;
  Canvas* rootCanvas_ = nullptr;  // this object's canvas, when it is a root canvas
};

}  // namespace engine
