// CatFood: the bowl that makes the cat bigger and opens every box wall of the level.
#pragma once

#include "engine/core/Component.h"

// A trigger volume; destroyed once the cat has eaten.
class CatFood : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};
