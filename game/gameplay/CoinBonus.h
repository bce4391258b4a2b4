// CoinBonus: a spinning coin the cat collects once for one coin.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SphereCollider;
}

// Puts itself on the "coinCollect" layer with a sphere trigger; after collection it stays in the
// scene at zero size.
class CoinBonus : public engine::Component {
 public:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  bool IsActive() const { return isActive; }
  float TimeRotate() const { return timeRotate; }
  float DirRotateValue() const { return DirRotate; }

 private:
  friend void RegisterGameplayComponents();
  bool isActive = true;
  float timeRotate = 1.0f;
  float DirRotate = 360.0f;
  engine::Ref<engine::SphereCollider> sphereCollider;
};
