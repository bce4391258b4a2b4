// PushableBlock: a block the cat pushes along the Rail above it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}
class Rail;

// The physics engine moves the block when the cat pushes it; the clamp keeps it on its rail, between
// the end markers with 1 unit of margin at each end, and on the rail's line (local z 0).
class PushableBlock : public engine::Component {
 public:
  static constexpr float kMargin = 1.0f;

  // Puts the block back within its rail (nothing without a rail with both markers).
  void Clamp();
  bool ActiveMove() const { return activeMove; }
  Rail* GetRail() const { return rail.Get(); }

  void Start() override;
  void Update() override;
  void OnCollisionEnter(engine::Collider& other) override;
  void OnCollisionExit(engine::Collider& other) override;

  // Clamp every frame, pushed or not.
  bool check = false;

 private:
  friend void RegisterGameplayHazardComponents();
  engine::Ref<Rail> rail;
  bool activeMove = false;
  bool warned_ = false;
};
