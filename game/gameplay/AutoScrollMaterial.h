// AutoScrollMaterial: scrolls a renderer's texture along u with the game clock (teleport rings).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

class AutoScrollMaterial : public engine::Component {
 public:
  // Texture widths per second (the scroll speed), fixed.
  static constexpr float kScrollSpeed = -0.5f;

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::MeshRenderer> rend;
};
