// AutomaticCannon: a fixed turret that fires a burst of two shots every delayShoot seconds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

// Shots leave bulletCre with its rotation and fly along its forward direction at forceShoot. The
// second shot of a burst follows 0.3 s of real time after the first, whatever the time scale does.
// The turret keeps firing after the level has ended, until its scene goes.
class AutomaticCannon : public engine::Component {
 public:
  static constexpr float kBurstGap = 0.3f;

  void Shoot();
  float CountTime() const { return countTime; }

  void Update() override;

 private:
  friend void RegisterGameplayHazardComponents();

  engine::Ref<engine::Animator> anim;
  engine::AssetPath bullet;
  engine::Ref<engine::Transform> bulletCre;
  float delayShoot = 1.5f;
  float forceShoot = 15.0f;
  float countTime = 0.0f;
  bool warnedMuzzle_ = false;
};
