// PetAreaPatrol: one pet on an island: walks to a random spot, waits there with an idle
// animation, and walks on.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class PetAreaPatrol : public engine::Component {
 public:
  // Closer than this to its spot, a pet has arrived.
  static constexpr float kArriveDistance = 0.2f;
  static constexpr float kTurnRate = 4.0f;

  // The first time it is shown: the first goal and the walk.
  void OnEnable() override;
  // Walks, waits, or turns toward the goal.
  void Update() override;

  // World units per second.
  float speedMove = 1.0f;
  engine::Ref<engine::Animator> anim;
  // Seconds left to wait at the current spot.
  float waitTime = 0.0f;
  // The wait at each spot, in seconds.
  float startWaitTime = 2.0f;
  std::vector<engine::Ref<engine::Transform>> moveSpots;
  int randomSpot = 0;
  // The idle animation of this stop has been chosen.
  bool isRandomAnim = false;

 private:
  // One stop in four shows the "Electrized" idle.
  void RandomIdle();

  bool started_ = false;
};
