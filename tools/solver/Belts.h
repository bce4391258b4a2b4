// Belts: how long the cat takes from one cell's centre to the next one's when conveyor belts push
// it on the way, and where along the way it is meanwhile. With a belt the step is quicker, against
// one slower or impossible, across one the stick leans against the push to keep the cat on its line,
// and with the stick let go the belt alone carries the cat.
#pragma once

#include <array>

#include "LevelGrid.h"

namespace solver {

struct BeltCrossing {
  bool possible = false;
  double seconds = 0;
  // The share of the way the cat gets: less than 1 when the belts alone carry it off their end and
  // it comes to rest short of the next cell's centre.
  float reach = 1.0f;
  // The share of the way covered at each sixteenth of the time (0 at the start, `reach` at the end).
  std::array<float, 17> covered{};
  // The share of the way covered after this share of the time.
  float At(double timeShare) const;
};

// The cat's centre goes straight from the centre of `from` to the centre of `to` (a neighbour) with
// the stick worth `stickSpeed` units a second (0: the stick let go, the belts alone carry it). The
// stick first holds off the push across the way, the rest of it drives the cat along. Impossible
// when the push across is more than the stick can hold, or the cat would come to a stop (but for a
// cat the belts alone carry off their end: it stops where its body leaves the last belt).
BeltCrossing CrossCells(const LevelGrid& grid, int from, int to, double stickSpeed);

// Whether the belts push the cat anywhere on the way from `from` to the neighbour `to`.
bool BeltsOnTheWay(const LevelGrid& grid, int from, int to);

}  // namespace solver
