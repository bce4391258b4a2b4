// IsLandManager: the owned pets' show.
#include "game/islands/IsLandManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/data/PlayerData.h"

// Turns on the scene object of each required pet the player owns, pairing petRequirement[j] with
// listPet[j]. Nothing is turned off here.
void IsLandManager::InitIsLand(const AreasHardData::AreaData& areaData) {
  const auto& pets = areaData.petRequirement;
  for (size_t j = 0; j < pets.size(); ++j) {
    engine::Log::Info("IsLandManager: pet " + std::to_string(pets[j]));
    if (!PlayerData::HasSkin(pets[j])) continue;
    // A missing or unset object costs only its own pet; the loop goes on with the next.
    if (j >= listPet.size() || !listPet[j]) {
      engine::Log::Error("IsLandManager: '" + Owner().Name() + "' has no pet object " + std::to_string(j) +
                         " for pet " + std::to_string(pets[j]));
      continue;
    }
    listPet[j]->SetActive(true);
  }
}
