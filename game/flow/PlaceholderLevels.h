// PlaceholderLevels: stand-in level scenes built in code for every level name that has no scene file yet.
#pragma once

#include "game/flow/RescuePet.h"

namespace engine {
class Runtime;
}

// A caged pet of a stand-in rescue level: it only remembers the id it was given.
class PlaceholderPet : public RescuePet {
 public:
  void SetupPet(int id) override { petId = id; }
  int petId = 0;
};

// How far the stand-ins reach: only the level names without a scene file (the game), or every
// level name (tests of the level flow, which should not depend on the real levels' contents).
enum class PlaceholderScope { MissingFilesOnly, EveryLevel };

// Registers a scene builder for each of "Level 1".."Level <levels>", "LevelBonus 1".."LevelBonus
// <bonus>" and "LevelRescue 1".."LevelRescue <rescue>" in scope: a floor, a LevelData of the right
// kind and, in rescue levels, three caged pets.
void RegisterPlaceholderLevels(engine::Runtime& runtime,
                               PlaceholderScope scope = PlaceholderScope::MissingFilesOnly, int levels = 110,
                               int bonus = 8, int rescue = 7);
