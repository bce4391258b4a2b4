// Shot: where a shot of the carried cannon flies and what it meets, stepped as the game's physics
// steps it. The cannon lobs its shot: it leaves the cat's back, rises above the height of a wall
// and comes down about five cells ahead, where it bursts on the floor. On the way it stuns an
// officer it touches (and bursts), presses a floor button it drops into, opens every box wall when
// it passes one's shot trigger, and bursts on any solid thing low enough to meet it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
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

  // One shot from the centre of the cell, as it flies.
  ShotEffect Simulate(int cell, int dir, int fireFrame, unsigned flags) const;

  const Ballistics& Ball() const { return ball_; }

 private:
  // A flight through the level's fixed things: where the shot is after each physics step, the
  // level's state it has made by then (buttons, box walls), until it bursts. Officers are met
  // afterwards, at the time of the shot.
  struct Trace {
    struct Low {
      int step;
      float x, y, z;
    };
    std::vector<Low> low;                           // the steps low enough to meet an officer
    std::vector<std::pair<int, unsigned>> changes;  // (step, the state from then on)
    unsigned start = 0;
    int steps = 0;
    std::array<float, 4> box;  // x and z bounds of the low part
    unsigned StateAt(int step) const;
  };
  const Trace& TraceOf(int cell, int dir, int variant, Point from, unsigned flags) const;
  ShotEffect Fly(const Trace& trace, int fireFrame, unsigned flags) const;

  const LevelGrid& grid_;
  const Probe& probe_;
  Ballistics ball_;
  std::vector<std::array<float, 4>> reach_;  // per officer: x and z bounds of where it stands
  mutable std::unordered_map<uint64_t, Trace> traces_;
};

}  // namespace solver
