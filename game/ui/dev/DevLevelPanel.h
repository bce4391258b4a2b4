// DevLevelPanel: the developer level panel: hidden until F1 (or the backquote key) is pressed;
// plays a typed level number, steps to the next or previous level, and sets the cat's speed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/widgets/ButtonBase.h"

namespace engine {
class SceneObject;
}
class HackInput;
class HackToggle;

// Sits on an object that stays active (the panel's root); `window` is what shows and hides. Its
// buttons drive the level flow's developer operations, which read the typed fields.
class DevLevelPanel : public engine::Component {
 public:
  void Awake() override;
  // The toggle keys, and the keys typed into the focused field (Return runs the field's button).
  void Update() override;

  void Toggle();
  bool IsOpen() const;
  // The field that takes the keyboard from now on (nullptr: none).
  void Focus(HackInput* input);

  engine::Ref<engine::SceneObject> window;
  engine::Ref<ButtonBase> buttonLoad;
  engine::Ref<ButtonBase> buttonNext;
  engine::Ref<ButtonBase> buttonPrev;
  engine::Ref<ButtonBase> buttonSpeed;
  engine::Ref<HackInput> inputLevel;
  engine::Ref<HackInput> inputSpeed;
  engine::Ref<HackToggle> toggleRescue;

 private:
  engine::Ref<HackInput> focused_;
};
