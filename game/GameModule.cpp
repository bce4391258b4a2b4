// GameModule: registers every component type and gives the game its save store.
#include "game/GameModule.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/Runtime.h"
#include "engine/gui/GuiModule.h"
#include "engine/input/InputModule.h"
#include "engine/nav/NavModule.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/KeyValueStore.h"
#include "game/connect/ConnectTypes.h"
#include "game/data/DataTypes.h"
#include "game/data/PlayerData.h"
#include "game/flow/FlowTypes.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/HazardTypes.h"
#include "game/islands/IslandsTypes.h"
#include "game/services/ServiceTypes.h"
#include "game/ui/UiTypes.h"
#include "game/ui/popups/SaveNotice.h"

namespace game {

void RegisterAllComponents() {
  engine::RegisterPhysicsComponents();
  engine::RegisterNavComponents();
  engine::RegisterRenderComponents();
  engine::RegisterAudioComponents();
  engine::RegisterGuiComponents();
  engine::RegisterInputComponents();
  RegisterDataComponents();
  RegisterFlowComponents();
  RegisterServiceComponents();
  RegisterGameplayComponents();
  RegisterGameplayHazardComponents();
  RegisterUiComponents();
  RegisterIslandsComponents();
  RegisterConnectComponents();
}

void Configure(engine::Runtime& runtime, engine::KeyValueStore& store) {
  PlayerData::SetStore(&store);
  // The player is told, over every screen, while their progress is not being kept.
  SaveNotice::Create(runtime, store);
}

}  // namespace game
