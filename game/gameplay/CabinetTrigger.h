// CabinetTrigger: a cabinet that opens while the cat or a pet stands next to it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

// No counting: the first body to leave closes it, even with another still inside.
class CabinetTrigger : public engine::Component {
 public:
  const engine::Ref<engine::Animator>& Anim() const { return anim; }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  friend void RegisterGameplayHazardComponents();
  void SetOpen(bool open);

  engine::Ref<engine::Animator> anim;
  bool warned_ = false;
};
