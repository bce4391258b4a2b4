// CannonSpeedLink: what the cat needs of the cannon it carries: a place to write its own speed.
#pragma once

#include "engine/core/Component.h"

// The carried cannon (CannonController) derives from this, so the cat can tell it how fast it
// moves without the two depending on each other's files. The cannon fires only while SpeedCat is 0.
class CannonSpeedLink : public engine::Component {
 public:
  // The cat's current speed in units per second, written every frame once a cannon is collected.
  float SpeedCat = 0.0f;
};
