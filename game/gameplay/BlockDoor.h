// BlockDoor: the rescue door that stays shut until three freed pets follow the cat.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

// A solid box; bumping it with three followers switches its box collider off for good, otherwise
// it shows its hint. Opening swings `leaf` (when the scene gives one) about its hinge, so the way
// is seen to be open.
class BlockDoor : public engine::Component {
 public:
  void OnCollisionEnter(engine::Collider& other) override;

  engine::Ref<engine::SceneObject> text;
  engine::Ref<engine::Transform> leaf;

  static constexpr float kOpenAngle = 100.0f;
  static constexpr float kOpenSeconds = 0.45f;
};
