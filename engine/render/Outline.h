// Outline: rings every mesh under an object with a rim of one colour (a character that must stand
// out from any floor).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// At creation, gives every MeshRenderer of the object and its descendants, active or not, the
// outline `color` and `width` (world units); later models switched on carry it already.
class Outline : public Component {
 public:
  void Awake() override { Apply(); }
  // Sets the outline again (after meshes were added under the object).
  void Apply();

  Color color{0.06f, 0.06f, 0.1f, 1.0f};
  float width = 0.03f;
};

}  // namespace engine
