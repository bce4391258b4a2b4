// Executor: plays a plan in the real level with a closed-loop stick: each frame it steers the cat
// toward where the plan wants it a moment later, and records the stick as the level's track.
// On belts the stick gives what the plan's pace needs less what the belts add (leaning against a
// belt the cat crosses), and lets go where the plan lets a belt carry the cat.
// A shot is a light stick that turns the cat, then none until the carried cannon fires; a push
// walks the block along and lets go so that it coasts into place. Carrying the cannon the stick
// is never quite still but to shoot. Each shot and push is checked in the game once it is over.
#pragma once

#include <string>
#include <vector>

#include "LevelGrid.h"
#include "Planner.h"
#include "game/autoplay/LevelRunner.h"
#include "game/autoplay/LevelTrack.h"

namespace solver {

struct Sighting {
  int frame = 0;
  Point where;  // a seen target, or the cat where it was shocked or shot
};

struct Execution {
  LevelOutcome outcome = LevelOutcome::Playing;
  int pets = 0;
  int frames = 0;
  bool stuck = false;
  int stuckCell = -1;  // the cell the cat could not reach
  // A planned shot that did not do in the game what the plan needs (the attempt stopped there).
  bool missedShot = false;
  // A planned push that did not bring its block to the planned place (the attempt stopped there).
  bool missedPush = false;
  PlanStep missed;
  std::vector<Sighting> sightings;
  std::string report;  // a line on how a lost attempt ended
  LevelTrack track;
};

Execution Execute(const LevelGrid& grid, const Plan& plan, const std::string& assetsDir);

}  // namespace solver
