// Shot: where a shot of the carried cannon flies and what it meets, stepped as the game's physics
// steps it. The cannon lobs its shot: it leaves the cat's back, rises above the height of a wall
// and comes down about five cells ahead, where it bursts on the floor. On the way it stuns an
// officer it touches (and bursts), presses a floor button it drops into, opens every box wall when
// it passes one's shot trigger, and bursts on any solid thing low enough to meet it.
#pragma once

#include <optional>
#include <vector>

#include "DangerMap.h"
#include "LevelGrid.h"

namespace solver {

struct ShotEffect {
  unsigned flags = 0;    // the level's state after the shot
  int impactFrames = 0;  // frames from the launch until it bursts
};

class ShotModel {
 public:
  ShotModel(const LevelGrid& grid, const Probe& probe);

  // A shot launched at `fireFrame` by the cat standing on `cell` and facing `dir` (one of kDirs),
  // with the level in `flags`. Nothing when the shot would not do the same for small errors in
  // where the cat stands and when the cannon fires (the plan must not hang on a lucky shot).
  std::optional<ShotEffect> Fire(int cell, int dir, int fireFrame, unsigned flags) const;

  // One shot from a point (world ground coordinates) along a unit direction.
  ShotEffect Simulate(Point from, Point dir, int fireFrame, unsigned flags) const;

  const Ballistics& Ball() const { return ball_; }

 private:
  const LevelGrid& grid_;
  const Probe& probe_;
  Ballistics ball_;
};

}  // namespace solver
