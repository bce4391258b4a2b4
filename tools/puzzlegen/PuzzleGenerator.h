// PuzzleGenerator: draws a board from a seed (one line from start to target over straight, curve
// and cross pieces, filler cells elsewhere) and keeps it only when its solution is the only one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "PuzzleBoard.h"

namespace puzzle {

// What one level asks of its board.
struct LevelPlan {
  int columns = 3;
  int rows = 3;
  int minTiles = 4;
  int maxTiles = 6;
  int minCrosses = 0;
};

struct Generated {
  Board board;
  std::vector<int> line;
  Proof proof;
  uint64_t seed = 0;
  // Decisions the player faces: tiles, plus one more for each curve (two ways to turn into it)
  // and for each cross (the line passes it twice).
  int difficulty = 0;
};

// One board from one seed, or nothing when the line drawn does not fit the plan or has more than
// one solution.
std::optional<Generated> Generate(const LevelPlan& plan, uint64_t seed);

// The fourteen levels' plans, easiest first: 3 to 6 columns.
const std::vector<LevelPlan>& LevelPlans();

// For each plan in turn, the first seeds (from a base that depends only on the level) whose board
// passes; of those, the easiest one still harder than the level before.
std::vector<Generated> GenerateLevels(int candidatesPerLevel = 24);

}  // namespace puzzle
