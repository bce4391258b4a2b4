// Button: runs its click listeners when tapped (pressed and released on it) while interactable.
#pragma once

#include "engine/core/Component.h"
#include "engine/gui/PointerEvents.h"
#include "engine/gui/Signal.h"

namespace engine {

class Button : public Component, public IPointerClickHandler {
 public:
  Signal<>& OnClick() { return onClick_; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  // Its own flag, its enabled state, and the canvas groups above it.
  bool IsInteractable() const;

  void OnPointerClick(PointerEventData& data) override;

 private:
  friend void RegisterGuiComponents();
  Signal<> onClick_;
  bool interactable_ = true;
};

}  // namespace engine
