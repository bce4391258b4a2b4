// GameplayTypes: makes the cat, pet, police, pickup and finish components known to scene files.
#pragma once

// Registers the component types and their designer fields, and names the gameplay layers.
void RegisterGameplayComponents();

namespace engine {
class PhysicsWorld;
}

// Sets which layers touch in the simulation, once for the game: the cat's coin reach meets only
// coins, and the sight markers (found by the view cones' own overlap test) meet nothing, so
// hazards, buttons, teleports and belts react to the cat's body alone.
void ApplyGameplayLayerMatrix(engine::PhysicsWorld& world);
