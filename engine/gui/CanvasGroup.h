// CanvasGroup: fades a widget and everything under it, and switches their pointer input.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class SceneObject;

class CanvasGroup final : public Component {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float a);
  // Widgets in a group that is not interactable still block the pointer, but get no events.
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  // Widgets in a group that does not block are passed over by the pointer (it reaches what lies
  // behind them).
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
  // A group that ignores its parents' groups starts afresh.
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

  // Whether the enabled groups on the object and its ancestors let it be used.
  static bool AllowsInteraction(const SceneObject& object);

 private:
  friend void RegisterGuiComponents();
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
