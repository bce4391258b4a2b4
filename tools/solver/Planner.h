// Planner: a timed route for the cat over the level's cells: where to walk, where to wait and for
// how long, which pets to free, which buttons and pickups to take, which blocks to push along
// their rails and where to stand and fire the carried cannon, so that no officer sees the cat or a
// following pet on the way to the finish. A* over (cell, level state, tick).
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "DangerMap.h"
#include "LevelGrid.h"
#include "Shot.h"

namespace solver {

struct PlanStep {
  // Shoot: the cat stands on its cell, turns to `dir` and holds still until the carried cannon
  // fires (at tick `fire`), then waits on the cell until the shot has landed (t1).
  // Drift: the stick let go on a belt, which carries the cat to the next cell along its way (or off
  // its end, to rest short of the next cell's centre); a cat with the hiding item stays a plant
  // (without it, a light stick may keep the cat to the step's time).
  enum class Kind { Wait, Move, Bump, Shoot, Drift };
  Kind kind = Kind::Wait;
  int from = -1;
  int to = -1;         // the cell reached (a teleport's exit when `via` is a pad)
  int via = -1;        // the teleport pad stepped on, or -1
  int pet = -1;        // the pet bumped (its index in the map)
  int dir = -1;        // a shot's direction (one of kDirs)
  int fire = 0;        // the tick its cannon fires
  int t0 = 0, t1 = 0;  // ticks
  unsigned flags = 0;  // the level's state after the step
};

struct Plan {
  std::vector<PlanStep> steps;
  int EndTick() const { return steps.empty() ? 0 : steps.back().t1; }
};

struct PlannerSettings {
  float speedShare = 0.8f;  // planned walking speed as a share of the cat's speed
  int bumpTicks = 8;        // freeing a pet: a push into its cage and back
  int petTrailTicks = 16;   // following pets pass where the cat was this long ago
  int aimTicks = 2;         // a nudge of the stick that turns the cat before a shot
  int doorTicks = 20;       // a door swings shut this long after the cat has left its doorway
  int maxExpansions = 6'000'000;
};

class Planner {
 public:
  Planner(const LevelGrid& grid, PlannerSettings settings = {});

  // The earliest safe route to the finish, or nothing within the danger map's horizon. The route
  // passes the `stops` in order, leaving out any it cannot reach safely.
  std::optional<Plan> Solve(const DangerMap& danger, const std::vector<int>& stops = {}) const;
  // Cells in the order a walk from the cat's start would best pass them (nearest first).
  std::vector<int> Tour(std::vector<int> cells) const;
  // Cells the cat must not enter at all (learned when it got stuck there).
  void Block(int cell) { blocked_.at(cell) = true; }
  // Lets the cat fire the cannon it picks up, with shots flying as `shots` foretells.
  void UseCannon(const ShotModel* shots);
  // A shot that did not do in the game what it was planned for: not fired from this cell this way
  // around that time again.
  void BanShot(int cell, int dir, int fromTick, int toTick) {
    bannedShots_.push_back({cell, dir, fromTick, toTick});
  }
  // A step from one cell to the next (a push) that failed in the game around that time.
  void BanStep(int from, int to, int fromTick, int toTick) {
    bannedSteps_.push_back({from, to, fromTick, toTick});
  }
  // Ticks of standing still before the cannon fires, and the tick a shot started at `t0` fires.
  int ShotFireTick(int t0) const;
  int OrthTicks() const { return orthTicks_; }
  // Ticks of a walking step from the cell one way (one of kDirs) with the belts on the way, or -1
  // when they make it impossible; 0 for a step no belt touches (it takes OrthTicks or a diagonal's).
  int BeltStepTicks(int cell, int dir) const { return beltTicks_.at(static_cast<size_t>(cell) * 8 + dir); }
  // Ticks the belt under the cell takes to carry a cat that lets go of the stick to the next cell,
  // or -1 (no belt, or it carries the cat nowhere it may be).
  int DriftTicks(int cell) const { return driftTicks_.at(cell); }

 private:
  struct Move {
    int to, via;
    int ticks;
    unsigned flags;
    int pet;  // a bump, or -1
    bool diagonal;
    bool drift = false;  // carried by a belt, the stick let go
  };
  // Moves from a cell with the level in a state, ignoring the police.
  void Moves(int cell, unsigned flags, std::vector<Move>& out) const;
  void BuildHeuristic();
  std::vector<int> DistancesTo(int goal) const;
  void Simplify(Plan& plan, const DangerMap& danger) const;
  int Heuristic(int cell, unsigned flags) const;
  unsigned StaticFlags(unsigned flags) const;
  int StaticIndex(int cell, unsigned flags) const;

  const LevelGrid& grid_;
  PlannerSettings settings_;
  int orthTicks_ = 5, diagTicks_ = 8, pushTicks_ = 8, aimTicks_ = 2;
  std::vector<bool> blocked_;
  std::vector<int> beltTicks_;   // [cell * 8 + dir], as BeltStepTicks
  std::vector<int> driftTicks_;  // [cell], as DriftTicks
  std::vector<bool> nearDoor_;
  // A shot (cell, way) or a step (cell, next cell) not to take between two ticks.
  struct Ban {
    int a, b, from, to;
  };
  static bool Banned(const std::vector<Ban>& bans, int a, int b, int tick);

  const ShotModel* shots_ = nullptr;
  std::vector<Ban> bannedShots_, bannedSteps_;
  std::vector<unsigned> staticCombos_;            // the level states the route can be in (static bits only)
  std::unordered_map<unsigned, int> comboIndex_;  // flags -> index into staticCombos_
  std::vector<int> heuristic_;                    // [combo * cells + cell] ticks to a finish, or large
  // Too many level states for the table: the heuristic is the plain walk to a finish instead.
  bool partial_ = false;
  std::vector<int> walkToFinish_;
};

}  // namespace solver
