// Gates: the checks a level must pass to be kept: every mechanic in it is needed (the level without
// it is lost or clearly slower), the officers matter (routes that ignore their sight are caught,
// whenever they start), no level near it in the game has nearly the same floor, and the facts the
// level statistics report about it (layout, patrol kinds).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Solver.h"

namespace solver {

// A mechanic the cat uses, found in a level source: its name and the map characters that make it.
struct MechanicUse {
  std::string name;
  std::string chars;   // map characters turned to floor when the level goes without it
  char becomes = '.';  // what they turn into (a block leaves its rail)
  // Furniture that changes no rule of play (the cat walks through it, no one's sight or shot meets
  // it): reported as scenery, not solved without.
  bool scenery = false;
};

// The cat's mechanics a level holds (food, hiding item, buttons, safe area, teleport, belts, cannon,
// pushable blocks, doors, cabinets, turrets, whose shots stun the officers they hit) and its
// scenery (hidden rooms).
std::vector<MechanicUse> MechanicsOf(const std::string& sourceText);

// The source text without the mechanic: its characters become floor (a block's rail stays, without
// the block) and a teleport's header lines go.
std::string WithoutMechanic(const std::string& sourceText, const MechanicUse& mechanic);

// Comments the level generator writes into a source: "; layout: ring" and "; officer A: loop".
std::string LayoutOf(const std::string& sourceText);
std::string PatrolKindsOf(const std::string& sourceText);
// Whether the generator drew the level as a peak of the difficulty's sawtooth: its layout comment
// carries the mark "(peak)" (a teaching level never does, whatever its slot).
bool MarkedPeak(const std::string& sourceText);

// Routes that ignore what the officers see, each started at once and after every wait of
// `waitStep` seconds up to `maxWait`, played in the real game: one that keeps clear of their bodies
// (and of turret shots) and waits where one stands in the way, and one that walks the shortest way
// through the pets and triggers as if no officer were there. The level needs its officers watched
// only when every one of them is caught (or ends otherwise short of the finish).
struct PoliceCheck {
  LevelOutcome outcome =
      LevelOutcome::Playing;  // Lost: every route fails; Won: one wins; Playing: no route at all
  int plans = 0;              // routes tried
  int waits = 0;              // starts tried for each route
  int played = 0;             // routes played in the game (a route that cannot start at some wait is not)
  double maxWait = 0;
  std::string winner;  // the route and wait that won, when one did
  std::string note;    // why there is no route, or how the last route ended
};
PoliceCheck CheckIgnoringPolice(const std::string& sourcePath, const std::string& assetsDir,
                                double maxWait = 10, double waitStep = 0.25);

// The floor of a level (every map cell but walls and empty ones), as cells.
using Cells = std::vector<std::pair<int, int>>;
Cells FloorOf(const std::string& sourceText);
// The largest share of floor cells two levels have in common (of the larger floor), the second
// laid on the first turned, mirrored or both (eight ways) and shifted up to `shift` cells each way
// from where their floors' corners meet.
double FloorSimilarity(const Cells& a, const Cells& b, int shift = 5);

// Floors of the levels in the order they are played, compared: each level learns the level played
// within `reach` before or after it whose floor it shares most of, and how much; the later of two
// sharing more than `limit` repeats the other. A level that is the third of one layout in a row
// (among the levels that count for runs) is in a run.
struct LevelFloor {
  std::string scene, layout;
  double at;  // where the flow plays it
  Cells cells;
  bool inRuns = true;
};
struct FloorVerdict {
  std::string nearest = "-";
  double share = 0;
  bool repeats = false, layoutRun = false;
};
struct FloorReview {
  std::map<std::string, FloorVerdict> levels;  // by scene
  double share = 0;                            // the largest share of any two, and which
  std::string a, b;
  int pairs = 0;  // pairs within reach sharing more than the limit
  int runs = 0;   // levels in a run
};
FloorReview ReviewFloors(std::vector<LevelFloor> levels, double limit = 0.70, double reach = 10);

// Each of the cat's mechanics in a level solved again without it, with the level's own attempts: a
// mechanic is needed when the level is then lost or at least 25 % slower than `ownSeconds`.
struct MechanicsVerdict {
  std::string required = "-";  // "name verdict; ..." (the verdict names attempts and cautions)
  std::string needed;          // the needed ones, "a, b"
  int neededCount = 0;
  bool allNeeded = true;
};
MechanicsVerdict CheckMechanics(const std::string& sourcePath, const std::string& assetsDir,
                                double ownSeconds, int attempts);

// The patrol kind of each officer, from the generator's comments ("; officer A: loop").
std::vector<std::string> PatrolsOf(const std::string& sourceText);
// Whether an officer of that kind walks back and forth between two points on a level's long axis
// (the plain walker); every other kind (loops, turners, pairs, vertical routes, standing guards,
// spinners) asks for more than waiting for its back.
bool PlainWalk(const std::string& patrolKind);

// A folder that stands in for the assets folder with one scene replaced: every entry of `assets`
// linked, and Scenes/<scene>.json written from the source text. Removed with the object.
class VariantAssets {
 public:
  VariantAssets(const std::string& assets, const std::string& scratch);
  ~VariantAssets();
  VariantAssets(const VariantAssets&) = delete;
  VariantAssets& operator=(const VariantAssets&) = delete;
  // Writes the source beside the folder and its scene inside; false (with `problem`) when the
  // variant source does not compile.
  bool Write(const std::string& sourceText, std::string* sourcePath, std::string* problem);
  const std::string& Dir() const { return dir_; }

 private:
  std::string root_, dir_;
};

}  // namespace solver
