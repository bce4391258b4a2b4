// HiddenRoom: a roofed room whose roof is lifted away while the cat is inside.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

// Any one of the cat's colliders leaving puts the roof back.
class HiddenRoom : public engine::Component {
 public:
  const engine::Ref<engine::SceneObject>& Top() const { return top; }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  friend void RegisterGameplayHazardComponents();
  engine::Ref<engine::SceneObject> top;
};
