// DogSource: the running dog of the connect puzzle: on a solved board it runs the route to the
// waiting dog, hands itself over to it, and ends the level at the route's end.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/framework/EventKey.h"

namespace engine {
class Animator;
}

class DogSource : public engine::Component {
 public:
  static constexpr float kStartDelay = 0.3f;
  // World units per second along the route.
  static constexpr float kRunSpeed = 2.0f;

  // Listens for the solved board (first enable only).
  void OnEnable() override;
  void OnDestroy() override;

  // The run: route points on the ground, a short wait, then the path at a constant speed.
  void OnAnimWin(const Vantrel::EventKey::WinDC& data);
  // Faces route point `waypointIndex` (the start counts as way point 0, so this is the next one).
  void LookAtPos(int waypointIndex);
  // A waiting dog (tag "PetRescue") that the runner reaches starts following it.
  void OnTriggerEnter(engine::Collider& other) override;

  engine::Ref<engine::Animator> anim;
  std::vector<engine::Vec3> posMoves;

 private:
  bool listening_ = false;
};
