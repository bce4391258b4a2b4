// HackToggle: the check box of the developer level panel: a tap flips the level flow's field beside
// it and shows or hides the tick.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/PointerEvents.h"

namespace engine {
class SceneObject;
}
class HackField;

class HackToggle : public engine::Component, public engine::IPointerClickHandler {
 public:
  void OnEnable() override { ShowTick(); }
  void OnPointerClick(engine::PointerEventData& data) override;

  engine::Ref<HackField> field;
  engine::Ref<engine::SceneObject> tick;

 private:
  void ShowTick();
};
