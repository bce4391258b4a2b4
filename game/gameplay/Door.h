// Door: a doorway that creaks when the cat or an officer goes through.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

// Only the sound is code; how the door looks and moves is its scene content.
class Door : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};
