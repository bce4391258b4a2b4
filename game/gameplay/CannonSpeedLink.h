// CannonSpeedLink: what the cat needs of the cannon it carries: a place to write its own speed.
#pragma once

#include "engine/core/Component.h"

// The carried cannon (CannonController) derives from this, so the cat can tell it how fast it
// moves without the two depending on each other's files. The cannon fires only while SpeedCat is 0.
class CannonSpeedLink : public engine::Component {
 public:
  // The cat's current speed in units per second, written every frame once a cannon is collected.
  float SpeedCat = 0.0f;

  // Advances the standing-still count by `seconds` and fires when it is due. The cannon calls it
  // from its own frame step; while the cat's disguise hides the cannon's object (which stops that
  // step) the cat calls it instead, so a hidden cannon fires on its own as it fires on a touch.
  virtual void CountStill(float seconds) {}
};
