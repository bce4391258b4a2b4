// GameModule: the one place that makes the whole game known to the engine and wires its services.
#pragma once

namespace engine {
class Runtime;
class KeyValueStore;
}  // namespace engine

namespace game {
// Registers every engine and game component type, so scene and template files can name them.
void RegisterAllComponents();
// Hands the game its save store and anything else it needs from the application before the boot
// scene loads.
void Configure(engine::Runtime& runtime, engine::KeyValueStore& store);
}  // namespace game
