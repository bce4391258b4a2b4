// LevelGrid: a level source seen as the solver plans over it: which cells the cat may stand on or
// cross, what entering a cell changes (food, buttons, pickups, teleports), and the level's keys.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "LevelSource.h"

namespace solver {

// The level's state as far as the route depends on it.
enum Flag : unsigned {
  kFood = 1u << 0,        // the box walls are gone
  kElectricOn = 1u << 1,  // the electric floors are live
  kLaserOn = 1u << 2,     // the laser walls stand
  kHiding = 1u << 3,      // the cat turns into a plant when it stands still
  kPet0 = 1u << 4,        // pet i of the map (row by row) follows the cat: kPet0 << i
  // (bit 7 is the planner's own)
  kCannon = 1u << 8,    // the cat carries the cannon
  kStunned0 = 1u << 9,  // officer i (in the level's order) is stunned for good: kStunned0 << i
};
inline constexpr int kMaxOfficers = 8;

// Conveyor belts as the game moves the cat on them: each physics step every belt whose trigger the
// cat's body touches adds its push (3 units a second along its way) to the cat's velocity for that
// step, and the cat's own velocity is set afresh from the stick every frame. So the cat moves at
// the stick's speed plus the pushes of the belts it touches: twice the push at the seam of two
// belts, where its body touches both, and the push alone with the stick let go. A belt learns who
// touches it only after a step, so its push follows where the cat was a step before; and it lets
// go of a cat a little late (the physics keeps the touch a few hundredths of a unit further).
// Measured in the game on a lane of belts: 9.8 units a second at full stick with the belts (5
// without), 4.7 standing still, and no way against them (the seams push harder than the stick
// walks); a single belt is crossed against it at 2 units a second.
inline constexpr float kBeltHalfWidth = 0.48f;  // half the width of a belt's trigger
inline constexpr float kCatBodyRadius = 0.3f;   // the cat's body that the belts take
inline constexpr float kBeltLetGo = 0.06f;      // how much further a belt holds a cat moving off it
inline constexpr float kPhysicsStep = 0.02f;    // seconds of one physics step
// Bits from here up hold where each pushable block stands on its rail.
inline constexpr int kBlockShift = 17;
inline constexpr unsigned kAllStunned = ((1u << kMaxOfficers) - 1) * kStunned0;
// The officers stunned in a level state, as a mask of officer indices.
inline unsigned StunnedMask(unsigned flags) { return (flags & kAllStunned) / kStunned0; }
inline constexpr unsigned kAllPets = kPet0 | (kPet0 << 1) | (kPet0 << 2);
inline int PetCount(unsigned flags) {
  return ((flags & kPet0) ? 1 : 0) + ((flags & (kPet0 << 1)) ? 1 : 0) + ((flags & (kPet0 << 2)) ? 1 : 0);
}

struct Point {
  float x = 0, z = 0;
};

// The eight ways from a cell as (column, row) steps: the four sides, then the diagonals.
inline constexpr int kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
// A way as a unit vector in the world's ground plane (x to the right, z up the map).
inline Point DirVector(int dir) {
  const float dc = static_cast<float>(kDirs[dir][0]), dz = static_cast<float>(-kDirs[dir][1]);
  const float len = (dc != 0 && dz != 0) ? 1.41421356f : 1.0f;
  return {dc / len, dz / len};
}

class LevelGrid {
 public:
  // catSpeed: the cat's speed in units a second, as the loaded level gives it.
  LevelGrid(const levelc::LevelSource& source, float catSpeed);

  const levelc::LevelSource& Source() const { return src_; }
  int Width() const { return w_; }
  int Height() const { return h_; }
  int Cells() const { return w_ * h_; }
  int Index(int col, int row) const { return row * w_ + col; }
  int Col(int cell) const { return cell % w_; }
  int Row(int cell) const { return cell / w_; }
  char At(int cell) const { return chars_.at(cell); }
  bool Inside(int col, int row) const { return col >= 0 && row >= 0 && col < w_ && row < h_; }

  // World position of a cell's centre (x to the right, the map's top row furthest along +z).
  Point Centre(int cell) const;
  // The cell under a world position, or -1 outside the map.
  int CellAt(float x, float z) const;

  // Whether the cat may be on the cell with the level in this state.
  bool Passable(int cell, unsigned flags) const;
  // Whether the cat may stand still on it (not on a belt).
  bool Waitable(int cell, unsigned flags) const;
  // The level's state after the cat steps onto the cell.
  unsigned Enter(int cell, unsigned flags) const;
  // Exit cell of a teleport pad, or -1.
  int TeleportExit(int cell) const { return teleportExit_.at(cell); }
  // A cell the cat may brush past on a diagonal move: floor with nothing that reacts to a touch.
  bool Open(int cell) const;
  // Live electric floor next to the cell (the cat's coin magnet would reach into it).
  bool NearLiveFloor(int cell, unsigned flags) const;
  // Belt push direction on a cell as (dc, dr) in map steps, or (0, 0).
  std::array<int, 2> Belt(int cell) const;
  bool IsBelt(int cell) const {
    const auto b = Belt(cell);
    return b[0] != 0 || b[1] != 0;
  }
  // What the belts add to the velocity of a cat whose centre stands here (units a second, world
  // ground plane): the push of every belt whose trigger the cat's body touches. `heading`, the way
  // the cat moves (or zero), tells the belts it is leaving, which hold it a little further.
  Point BeltPush(Point at, Point heading = {0, 0}) const;
  bool SightBlocker(int col, int row) const;
  // A cell where the police cannot see the cat while it stands inside.
  bool SafeArea(int cell) const { return At(cell) == 's'; }
  // The safe-area volume a cell lies in (the level compiler merges safe cells into rectangles, one
  // volume each), or -1: moving inside one volume keeps the cat hidden, crossing to another shows it.
  int SafeVolume(int cell) const { return safeVolume_.at(cell); }

  // Pushable blocks: each slides along the run of rail cells it stands in (its row), between the
  // run's two ends. Its place is part of the level's state.
  struct Block {
    int row = 0;
    int lo = 0, hi = 0;  // the columns it can stand on
    int start = 0;       // its column at the start
    int shift = 0, bits = 0;
  };
  const std::vector<Block>& Blocks() const { return blocks_; }
  int BlockCol(int block, unsigned flags) const;
  unsigned WithBlockAt(int block, int col, unsigned flags) const;
  // The block standing on the cell in this state, or -1.
  int BlockOn(int cell, unsigned flags) const;
  bool HasBlock(int cell, unsigned flags) const { return !blocks_.empty() && BlockOn(cell, flags) >= 0; }
  // A cell of a rail (a block may stand there).
  bool RailCell(int cell) const { return At(cell) == '=' || At(cell) == 'm'; }

  bool Rescue() const { return src_.kind == "Rescue"; }
  bool Bonus() const { return src_.kind == "Bonus"; }
  int CatCell() const { return cat_; }
  const std::vector<int>& Finishes() const { return finishes_; }
  const std::vector<int>& PetCells() const { return pets_; }
  bool IsGoal(int cell, unsigned flags) const;
  unsigned InitialFlags() const { return initialFlags_; }
  // Bits of Flag that this level can change.
  unsigned UsedFlags() const { return usedFlags_; }
  // The cat's speed in units a second (the speed factor times the fixed step).
  float CatSpeed() const { return catSpeed_; }

 private:
  levelc::LevelSource src_;
  int w_ = 0, h_ = 0;
  std::vector<char> chars_;
  std::vector<int> teleportExit_;
  std::vector<int> safeVolume_;
  std::vector<int> finishes_, pets_;
  std::vector<Block> blocks_;
  int cat_ = -1;
  unsigned initialFlags_ = 0, usedFlags_ = 0;
  float catSpeed_;
};

}  // namespace solver
