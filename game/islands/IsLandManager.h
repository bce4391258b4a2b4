// IsLandManager: one island: shows the pets of the island that the player owns.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/AreasHardData.h"

namespace engine {
class SceneObject;
}

class IsLandManager : public engine::Component {
 public:
  // Shows pet j when the player owns the island's j-th required pet; others stay as they are.
  void InitIsLand(const AreasHardData::AreaData& areaData);

  // The island's pets, in the order of the island's petRequirement; all hidden in the scene.
  std::vector<engine::Ref<engine::SceneObject>> listPet;
};
