// DataTypes: ResourcesData has no file-set fields; its assets are found by resource path.
#include "game/data/DataTypes.h"

#include "engine/core/RegistryBuilder.h"
#include "game/data/ResourcesData.h"

void RegisterDataComponents() { engine::RegisterComponent<ResourcesData>("ResourcesData"); }
