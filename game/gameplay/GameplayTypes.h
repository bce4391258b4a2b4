// GameplayTypes: makes the cat, pet, police, pickup and finish components known to scene files.
#pragma once

// Registers the component types and their designer fields, and names the gameplay layers.
void RegisterGameplayComponents();
