// Electricity: an electric floor: while live it shocks the cat, an officer or a following pet.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/EventKey.h"

namespace engine {
class BoxCollider;
class Collider;
class SceneObject;
}  // namespace engine

// Its box trigger volume is switched with the current, so entries are reported only while it is
// live; one switched on under a body reports that body on the next step. The floor starts off
// until a button announces the state (EventKey::ActiveElectric), which it hears from creation.
class Electricity : public engine::Component {
 public:
  bool IsActive() const { return isActive; }
  const engine::Ref<engine::BoxCollider>& Box() const { return boxCollider; }
  const engine::Ref<engine::SceneObject>& Current() const { return activeElectric; }

  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Listener of EventKey::ActiveElectric.
  void ActiveElectric(const Vantrel::EventKey::ActiveElectric& data);

 private:
  friend void RegisterGameplayHazardComponents();

  // The visible current.
  engine::Ref<engine::SceneObject> activeElectric;
  engine::Ref<engine::BoxCollider> boxCollider;
  bool isActive = false;
};
