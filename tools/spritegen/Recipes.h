// Recipes: every sprite of the game's atlas: its name, size, 9-slice border and how it is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Raster.h"

namespace spritegen {

struct SpriteRecipe {
  std::string name;
  int width = 0, height = 0;
  std::array<int, 4> border{0, 0, 0, 0};  // left, bottom, right, top (9-slice), in pixels
  std::function<void(Raster&)> draw;
};

// The look of one skin (pet) id: the colours and pattern the 3D pets use.
struct PetLook {
  uint32_t base;
  uint32_t accent;
  std::string pattern;  // "plain", "stripes", "patches" or "socks"
};

constexpr int kTrailCount = 8;
constexpr int kIslandCount = 6;

// The looks used when the game's pet data cannot be read (28 skins).
std::vector<PetLook> DefaultPetLooks();
// Every sprite; the pets' faces follow `pets`, one per skin id.
std::vector<SpriteRecipe> AllRecipes(const std::vector<PetLook>& pets);

}  // namespace spritegen
