// CannonController: the cannon the cat carries: fires once a second while the cat stands still,
// and at once when the joystick is touched while it stands still.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "game/gameplay/CannonSpeedLink.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

// The cat writes SpeedCat every frame after a pickup; the cannon's object stays inactive until
// then (a cannon that never heard the cat reads 0 and would fire). Shots leave ShotPoint along its
// up direction at BlastPower units per second, made from the Cannonball template.
class CannonController : public CannonSpeedLink {
 public:
  // Fires one shot now.
  void Shoot();
  // Listener of EventKey::TapControl: a touch of the joystick fires when the cat stands still.
  void TapShoot();

  float CountTime() const { return countTime; }
  float DelayShoot() const { return delayShoot; }
  // The launch velocity of a shot from the muzzle as it stands now (zero without a muzzle).
  engine::Vec3 LaunchVelocity() const;

  void CountStill(float seconds) override;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  float BlastPower = 5.0f;
  engine::AssetPath Cannonball;
  engine::Ref<engine::Transform> ShotPoint;
  engine::Ref<engine::Animator> anim;

 private:
  friend void RegisterGameplayHazardComponents();

  float delayShoot = 1.0f;
  float countTime = 0.0f;
  bool listening_ = false;
  bool warnedMuzzle_ = false;
};
