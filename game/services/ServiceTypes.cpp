// ServiceTypes: the file-readable fields of AdManager and FirebaseManager.
#include "game/services/ServiceTypes.h"

#include "engine/core/RegistryBuilder.h"
#include "game/services/AdManager.h"
#include "game/services/FirebaseManager.h"

// Registers both managers by name with the engine, exposing two AdManager fields to files and none
// of FirebaseManager's; it must run before those names are looked up.
void RegisterServiceComponents() {
  engine::RegisterComponent<AdManager>("AdManager")
      .Field("inter_restart", &AdManager::inter_restart)
      .Field("Inter_next_countplayFb", &AdManager::Inter_next_countplayFb);
  engine::RegisterComponent<FirebaseManager>("FirebaseManager");
}
