// HazardTypes: makes the hazard, cannon and prop components known to scene files.
#pragma once

// Registers ElectrictControl, LaserControl, Electricity, LaserWall, the cannons and shots, the belt,
// teleport, door, cabinet, hidden room, block, rail and texture components with their designer
// fields. Call once at start-up, after the gameplay components and before scenes load.
void RegisterGameplayHazardComponents();
