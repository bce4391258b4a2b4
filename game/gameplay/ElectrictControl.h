// ElectrictControl: the electric floors' button: every press flips the current of every floor.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/EventKey.h"
#include "game/gameplay/FloorButton.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

// The state travels as EventKey::ActiveElectric, which every floor and every electric button hears,
// so all electric buttons of a level show the same light. The cat, an officer or a cannon shot
// presses it. Its cap is child 1.
class ElectrictControl : public engine::Component {
 public:
  bool IsOn() const { return isOn; }
  const engine::Ref<engine::SceneObject>& IconOn() const { return iconOn; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // Listener of EventKey::ActiveElectric: mirrors the state and its light.
  void OnActive(const Vantrel::EventKey::ActiveElectric& data);

  // The button is mounted on a wall: its cap travels in local height rather than world height.
  bool buttonWall = false;

 private:
  friend void RegisterGameplayHazardComponents();
  void Release();

  // The light that shows the current is on; its visibility at level start is the starting state.
  engine::Ref<engine::SceneObject> iconOn;
  bool isOn = false;
  // A scene that writes isOn gets a light to match, so the light (which decides) agrees with it.
  bool stateFromScene_ = false;
  bool listening_ = false;
  bool warnedCap_ = false;
  FloorButton presses_;
};
