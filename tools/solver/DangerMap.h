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
  float x, z;       // the cone's position
  float fx, fz;     // its forward direction (unit, in the ground plane)
  float radius;     // view radius
  float halfAngle;  // half the view angle, degrees
  bool active;      // the officer can still catch
};

// What the probe run saw, frame by frame.
// How the carried cannon fires, read from the level's cat: where a shot starts and how fast, in the
// cat's own frame (forward and up), the pull of gravity, the physics step, the shot's size and the
// standing still it takes before the cannon fires.
struct Ballistics {
  float muzzleForward = 0.09f, muzzleUp = 0.77f;
  float speedForward = 6.06f, speedUp = 3.5f;
  float gravity = -9.81f;
  float step = 0.02f;
  float radius = 0.12f;
  int stillFrames = 61;
  float turnRate = 50;  // radians a second the cat turns once it carries a cannon
};

struct Probe {
  int frames = 0;
  std::vector<std::vector<ConePose>> cones;    // [frame][officer]
  std::vector<std::vector<Point>> shots;       // [frame] positions of flying turret shots
  std::vector<Point> doors;                    // where each door stands
  std::vector<std::vector<float>> doorAngles;  // [frame][door] its leaf's swing (0 shut)
  // Pushable blocks (where each starts) and whether an officer shoved one off its place in the
  // probe (officers walk through where blocks stand and push them along): such a block is no
  // cover to count on.
  std::vector<Point> blocks;
  std::vector<bool> blockShoved;
  bool ended = false;  // the probe level ended by itself
  bool loaded = false;
  float catSpeed = 5.0f;  // units a second at full stick
  Ballistics ballistics;
  LevelCensus census;
};

// Runs the level with the cat left where it starts and invisible to the police for `frames` frames.
Probe RunProbe(const std::string& scene, const std::string& assetsDir, int frames);

// How careful a plan is: wider cones, longer times and bigger bodies at higher levels.
struct Caution {
  float angleMargin = 8.0f;   // degrees added to each side of a cone
  float radiusMargin = 0.4f;  // units added to the reach
  int tickMargin = 3;         // ticks before and after a sighting that count as seen
  float catSpread = 0.35f;    // how far from a cell's centre the cat may be
  float petSpread = 0.6f;     // how far from the cat's cell a following pet may be
};

class DangerMap {
 public:
  DangerMap(const LevelGrid& grid, const Probe& probe, const Caution& caution);

  int Ticks() const { return ticks_; }
  // `state` is the level's state (LevelGrid flags; kStart: as the level starts): officers stunned
  // in it no longer see or block, and its pushable blocks stand where it says, in the way of sight.
  // With `doorsShut` the doors hide what lies behind them whenever the probe saw them shut, and so
  // do the box walls and the rescue door; the cat opens a door by coming through and it shuts only
  // a moment after, so a plan asks for that only while the cat has not been at any door for a
  // while. Once the food is eaten (or the rescue door can open) none of them hides, as without it.
  static constexpr unsigned kStart = ~0u;
  // The cat on this cell at this tick would be seen (or hit, or run into an officer).
  bool CatSeen(int cell, int tick, unsigned state = kStart, bool doorsShut = false) const {
    return Layer(kCat, cell, tick, state, doorsShut);
  }
  // A following pet near this cell at this tick would be seen.
  bool PetSeen(int cell, int tick, unsigned state = kStart, bool doorsShut = false) const {
    return Layer(kPet, cell, tick, state, doorsShut);
  }
  // Turret shots or an officer's body: deadly or blocking even for a cat the police cannot see.
  bool Deadly(int cell, int tick, unsigned state = kStart) const {
    return Layer(kDeadly, cell, tick, state, false);
  }
  bool HasShutView() const { return shutView_; }
  int Officers() const { return officers_; }

  // Marks a cell out of bounds for a stretch of ticks, even for a hidden cat (learned from a lost
  // attempt).
  void Forbid(int cell, int fromTick, int toTick);

 private:
  enum Kind { kCat, kPet, kDeadly };
  bool Layer(Kind kind, int cell, int tick, unsigned state, bool doorsShut) const;
  bool Get(const std::vector<uint64_t>& bits, int cell, int tick) const;
  void Set(std::vector<uint64_t>& bits, int cell, int tick);
  void SetRange(std::vector<uint64_t>& bits, int cell, int from, int to);

  const LevelGrid& grid_;
  int ticks_ = 0;
  int cells_ = 0;
  int officers_ = 0;
  // All sources together, then each officer's own share (for plans that stun some) and what is
  // dangerous whoever is stunned (turret shots, learned cells).
  std::vector<uint64_t> all_[3];
  std::vector<std::vector<uint64_t>> officer_[3];
  std::vector<uint64_t> rest_[3];
  // The cat's and the pets' layers with the doors shut as probed, the box walls and the rescue door
  // standing (when the level has any of them).
  bool shutView_ = false;
  std::vector<uint64_t> shutAll_[2];
  std::vector<std::vector<uint64_t>> shutOfficer_[2];
  // Sight with a pushable block in the way: [officer][block] holds one layer per place of the block
  // on its rail (an index into `shaded_`), or nothing when the officer never looks near the rail.
  struct Shade {
    std::vector<int> layer[2];  // per place, for kCat and kPet
  };
  std::vector<std::vector<Shade>> shades_;
  std::vector<std::vector<uint64_t>> shaded_;
};

}  // namespace solver
