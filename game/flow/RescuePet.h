// RescuePet: what a level's data needs from a caged pet: to be given the pet id it shows.
#pragma once

#include "engine/core/Component.h"

// The rescued pet of the gameplay (Princes) derives from this, so LevelData can hand out ids
// without depending on the gameplay folder.
class RescuePet : public engine::Component {
 public:
  // Shows the pet with this id (an index into the pet looks).
  virtual void SetupPet(int id) = 0;
};
