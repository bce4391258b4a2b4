// HandTut: the pointing hand of tutorials: bobs diagonally toward what it points at, for as long as
// it is shown. With reduced motion it stands still where it points.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

class HandTut : public engine::Component {
 public:
  static constexpr float kReach = 50.0f;
  static constexpr float kHalfCycle = 0.3f;

  // The first time it is shown: an endless yoyo from its place to 50 units right and down (left
  // and up when flipped) and back. Shown again, it goes on from where it stopped.
  void OnEnable() override;
  // A hidden hand does not bob (nobody sees it, and every step would lay it out again).
  void OnDisable() override;
  // Starts or stops the bob as the player's reduced-motion setting says.
  void ApplyMotion();

  bool flip = false;

 private:
  void StandStill();
  bool started_ = false;
  bool hasRect_ = false;
  engine::Vec3 fromLocal_{0.0f};
  engine::Vec2 fromAnchored_{0.0f};
  engine::Tween bob_;
};
