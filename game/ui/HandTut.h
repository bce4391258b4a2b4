// HandTut: the pointing hand of tutorials: bobs diagonally toward what it points at, for as long as
// it is shown.
#pragma once

#include "engine/core/Component.h"

class HandTut : public engine::Component {
 public:
  static constexpr float kReach = 50.0f;
  static constexpr float kHalfCycle = 0.3f;

  // The first time it is shown: an endless yoyo from its place to 50 units right and down (left
  // and up when flipped) and back.
  void OnEnable() override;

  bool flip = false;

 private:
  bool started_ = false;
};
