// CanonShooter: the cannon pickup: the cat that touches it carries a cannon from then on.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

class CanonShooter : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};
