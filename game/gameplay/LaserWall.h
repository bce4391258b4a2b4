// LaserWall: a laser across a gap, shown or hidden by the laser buttons.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/EventKey.h"

namespace engine {
class SceneObject;
}

// Touching the laser runs no code: what it does to bodies (here, barring the way) is the visible
// laser's own scene content, so hiding it opens the gap. Walls listen from level start; one that
// starts after the button misses its starting state and keeps the laser as placed.
class LaserWall : public engine::Component {
 public:
  bool IsActive() const { return isActive; }
  const engine::Ref<engine::SceneObject>& Laser() const { return activeLaser; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Listener of EventKey::ActiveLaser.
  void ActiveLaser(const Vantrel::EventKey::ActiveLaser& data);

 private:
  friend void RegisterGameplayHazardComponents();

  engine::Ref<engine::SceneObject> activeLaser;
  bool isActive = false;
  // A scene that writes isActive shows or hides the laser to match, so a level can place its walls
  // in the state its button starts in, whatever order the two start in.
  bool stateFromScene_ = false;
  bool listening_ = false;
};
