// TargetFinish: the finish pad: wins the level and, in a rescue level, may hand over a new pet.
#pragma once

#include "engine/core/Component.h"

// A trigger volume. In a rescue level only the cat's root collider counts, and only with three
// freed pets.
class TargetFinish : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};
