// BlockDoor: the rescue door that stays shut until three freed pets follow the cat.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

// A solid box; bumping it with three followers switches its box collider off for good, otherwise
// it shows its hint.
class BlockDoor : public engine::Component {
 public:
  void OnCollisionEnter(engine::Collider& other) override;

  engine::Ref<engine::SceneObject> text;
};
