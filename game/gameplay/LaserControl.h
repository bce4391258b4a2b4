// LaserControl: the laser walls' button: every press flips the lasers of the level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/FloorButton.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

// The state travels as EventKey::ActiveLaser to every laser wall. Laser buttons do not listen to it,
// so two of them in one level keep their own state and light. Pressed by the cat, an officer or a
// cannon shot; silent. Its cap is child 1.
class LaserControl : public engine::Component {
 public:
  bool IsOn() const { return isOn; }
  const engine::Ref<engine::SceneObject>& IconOn() const { return iconOn; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // The lasers' state as this button knows it; the starting state of the lasers.
  bool isOn = true;
  // Mounted on a wall: the cap travels in local height.
  bool buttonWall = false;

 private:
  friend void RegisterGameplayHazardComponents();
  void Release();

  engine::Ref<engine::SceneObject> iconOn;
  // A scene that writes isOn gets a light to match.
  bool stateFromScene_ = false;
  bool warnedCap_ = false;
  FloorButton presses_;
};
