// DangerMap: where, tick by tick, the police would see the cat (or a following pet) and where
// turret shots fly, learned from a probe run of the real level in which nobody can see the cat.
//
// The police patrols and the turrets do not depend on what the cat does (until it is caught), so
// one probe run of the level foretells them for every plan.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LevelGrid.h"
#include "game/autoplay/LevelRunner.h"

namespace solver {

// Plans count time in ticks of this many frames (60 frames a second).
inline constexpr int kFramesPerTick = 3;
inline constexpr double kTickSeconds = kFramesPerTick / 60.0;

struct ConePose {
  float x, z;        // the cone's position
  float fx, fz;      // its forward direction (unit, in the ground plane)
  float radius;      // view radius
  float halfAngle;   // half the view angle, degrees
  bool active;       // the officer can still catch
};

// What the probe run saw, frame by frame.
struct Probe {
  int frames = 0;
  std::vector<std::vector<ConePose>> cones;          // [frame][officer]
  std::vector<std::vector<Point>> shots;             // [frame] positions of flying turret shots
  bool ended = false;                                // the probe level ended by itself
  bool loaded = false;
  float catSpeed = 5.0f;                             // units a second at full stick
  LevelCensus census;
};

// Runs the level with the cat left where it starts and invisible to the police for `frames` frames.
Probe RunProbe(const std::string& scene, const std::string& assetsDir, int frames);

// How careful a plan is: wider cones, longer times and bigger bodies at higher levels.
struct Caution {
  float angleMargin = 8.0f;    // degrees added to each side of a cone
  float radiusMargin = 0.4f;   // units added to the reach
  int tickMargin = 3;          // ticks before and after a sighting that count as seen
  float catSpread = 0.35f;     // how far from a cell's centre the cat may be
  float petSpread = 0.6f;      // how far from the cat's cell a following pet may be
};

class DangerMap {
 public:
  DangerMap(const LevelGrid& grid, const Probe& probe, const Caution& caution);

  int Ticks() const { return ticks_; }
  // The cat on this cell at this tick would be seen (or hit, or run into an officer).
  bool CatSeen(int cell, int tick) const { return Get(cat_, cell, tick); }
  // A following pet near this cell at this tick would be seen.
  bool PetSeen(int cell, int tick) const { return Get(pet_, cell, tick); }
  // Turret shots or an officer's body: deadly or blocking even for a cat the police cannot see.
  bool Deadly(int cell, int tick) const { return Get(deadly_, cell, tick); }

  // Marks a cell out of bounds for a stretch of ticks, even for a hidden cat (learned from a lost
  // attempt).
  void Forbid(int cell, int fromTick, int toTick);

 private:
  bool Get(const std::vector<uint64_t>& bits, int cell, int tick) const;
  void Set(std::vector<uint64_t>& bits, int cell, int tick);
  void SetRange(std::vector<uint64_t>& bits, int cell, int from, int to);

  const LevelGrid& grid_;
  int ticks_ = 0;
  int cells_ = 0;
  std::vector<uint64_t> cat_, pet_, deadly_;
};

}  // namespace solver
