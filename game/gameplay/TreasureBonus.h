// TreasureBonus: a chest that opens at the cat's bump and pays ten coins once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

class TreasureBonus : public engine::Component {
 public:
  void OnCollisionEnter(engine::Collider& other) override;
  bool IsOpened() const { return isOpened; }

 private:
  friend void RegisterGameplayComponents();
  engine::Ref<engine::Animator> anim;
  bool isOpened = false;
};
