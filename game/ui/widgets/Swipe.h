// Swipe: snaps a horizontal scroll view to evenly spaced slots, one per item, enlarges the item in
// the centre slot and lights its indicator, and glides to a slot when its indicator is tapped.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/widgets/ButtonBase.h"

namespace engine {
class Scrollbar;
class Transform;
}  // namespace engine

// Sits on the scroll view's content: its own children are the items.
class Swipe : public engine::Component {
 public:
  static constexpr float kSnapShare = 0.1f;
  static constexpr float kScaleShare = 0.1f;
  static constexpr float kFocusScale = 1.0f;
  static constexpr float kFocusIndicatorScale = 1.3f;
  static constexpr float kRestScale = 0.8f;
  static constexpr float kGlideSeconds = 1.0f;
  // Canvas units per second above which a released view runs on before it snaps.
  static constexpr float kFlickSpeed = 400.0f;

  // Binds each indicator's button to a glide to its slot.
  void Start() override;
  void Update() override;

  // An indicator was tapped: glide to its item's slot.
  void WhichBtnClicked(ButtonBase& btn);
  // The slot whose range holds `value` (scroll-bar units), or -1 when there are no slots.
  int SlotAt(float value) const;

  // The item in the centre slot grows to focusScale, the others rest at restScale (the indicators
  // keep their own scales).
  float focusScale = kFocusScale;
  float restScale = kRestScale;
  std::vector<engine::Color> colors;
  engine::Ref<engine::Scrollbar> scrollbar;
  engine::Ref<engine::Transform> imageContent;
  float scroll_pos = 0.0f;
  std::vector<float> pos;
  bool runIt = false;
  float time = 0.0f;
  engine::Ref<ButtonBase> takeTheBtn;
  int btnNumber = 0;

 private:
  bool PointerHeld() const;
  // The scroll view (the parent) still runs on from a flick.
  bool Flicking() const;
  bool bound_ = false;
};
