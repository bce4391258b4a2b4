// IslandsTypes: makes the islands' component types and their fields known to scene and template files.
#pragma once

// Registers the islands screen and its list rows, the island manager, each island, the island
// camera and the wandering pets.
void RegisterIslandsComponents();
