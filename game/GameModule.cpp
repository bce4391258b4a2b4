// GameModule: registers every component type and gives the game its save store.
#include "game/GameModule.h"

#include "engine/core/Runtime.h"
#include "engine/store/KeyValueStore.h"

namespace game {

void RegisterAllComponents() {}

void Configure(engine::Runtime& runtime, engine::KeyValueStore& store) {
  (void)runtime;
  (void)store;
}

}  // namespace game
