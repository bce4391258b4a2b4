// Gates: the checks a level must pass to be kept: every mechanic in it is needed (the level without
// it is lost or clearly slower), the officers matter (a route that ignores their sight is caught),
// and the facts the level statistics report about it (layout, patrol kinds).
#pragma once

#include <string>
#include <vector>

#include "Solver.h"

namespace solver {

// A mechanic the cat uses, found in a level source: its name and the map characters that make it.
struct MechanicUse {
  std::string name;
  std::string chars;    // map characters turned to floor when the level goes without it
  char becomes = '.';   // what they turn into (a block leaves its rail)
  // Furniture that changes no rule of play (the cat walks through it, no one's sight or shot meets
  // it): reported as scenery, not solved without.
  bool scenery = false;
};

// The cat's mechanics a level holds (food, hiding item, buttons, safe area, teleport, belts, cannon,
// pushable blocks, doors, cabinets) and its scenery (hidden rooms).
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

// How a plan ends that keeps clear of the officers' bodies and of turret shots but ignores what
// they see: Lost when the police (or anything else) catch the cat, Won when the level does not
// need the officers to be watched. `note` tells why when no such plan exists.
LevelOutcome IgnorePoliceOutcome(const std::string& sourcePath, const std::string& assetsDir, std::string* note);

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
