// The level gates: which of the cat's mechanics a level holds, the level without one of them, what
// the generator wrote about its layout and patrols, the police gate's late routes, a combination's
// mechanics each needed, and floors compared for near copies.
#include <gtest/gtest.h>

#include "Gates.h"
#include "LevelSource.h"
#include "ScratchLevel.h"

namespace {

const char* kLevel = R"(; layout: plus (pressure)
; officer A: loop
; officer B: standing guard
; officer D: loop
scene: Level 900
kind: Single
patrol A: 2,1@90 4,1@180
patrol B: heading=90
patrol D: 2,2@90 4,2@180
teleport 1: 2
electric: on
---
#########
#CA...b.#
#f.D.B..#
##xx#ee##
#1.s.^.2#
#...F...#
#########
)";

}  // namespace

TEST(Gates, FindsTheCatsMechanicsAndTakesEachAway) {
  const auto mechanics = solver::MechanicsOf(kLevel);
  std::vector<std::string> names;
  for (const auto& m : mechanics) names.push_back(m.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"cat food", "electric button", "safe area", "teleport", "belts"}));
  struct Case {
    const char* mechanic;
    const char* gone;     // characters the map no longer holds
    bool teleportHeader;  // whether "teleport 1: 2" stays
  };
  const Case cases[] = {
      {"cat food", "f", true},   {"electric button", "b", true}, {"safe area", "s", true},
      {"teleport", "12", false}, {"belts", "^", true},
  };
  for (const Case& c : cases) {
    const auto it =
        std::find_if(mechanics.begin(), mechanics.end(), [&](const auto& m) { return m.name == c.mechanic; });
    ASSERT_NE(it, mechanics.end()) << c.mechanic;
    const std::string without = solver::WithoutMechanic(kLevel, *it);
    const levelc::LevelSource src = levelc::Parse("without.lvl", without);  // still a level
    for (const char* g = c.gone; *g; ++g)
      EXPECT_TRUE(src.Find(*g).empty()) << c.mechanic << " left '" << *g << "'";
    EXPECT_EQ(src.teleports.size(), c.teleportHeader ? 1u : 0u) << c.mechanic;
    EXPECT_EQ(src.Find('x').size(), 2u) << "the blockers stay: " << c.mechanic;
  }
}

TEST(Gates, ReadsTheGeneratorsNotes) {
  EXPECT_EQ(solver::LayoutOf(kLevel), "plus");
  EXPECT_EQ(solver::PatrolKindsOf(kLevel), "loop, standing guard");
  EXPECT_EQ(solver::LayoutOf("scene: Level 1\nkind: Single\n---\n#CF#\n"), "hand-made");
  EXPECT_EQ(solver::PatrolKindsOf("scene: Level 1\nkind: Single\n---\n#CF#\n"), "-");
}

// Only a level the generator drew as a peak is judged as one; a teaching level sits in a peak's
// slot drawn calm, and the mark in a map row or another comment is no mark.
TEST(Gates, ReadsThePeakMarkOfTheLayoutComment) {
  struct Case {
    const char* header;
    bool peak;
  };
  const Case cases[] = {
      {"; layout: ring (peak)\n", true},
      {"; layout: zig-zag (pressure) (peak)\n", true},
      {"; layout: L (teaching)\n", false},
      {"; layout: plus (milestone)\n", false},
      {"; officer A: loop (peak)\n; layout: U\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(c.header) + "scene: Level 53\nkind: Single\n---\n#CF#\n";
    EXPECT_EQ(solver::MarkedPeak(text), c.peak) << c.header;
  }
}

// The cannon, a block on its rail, doors, cabinets and hidden rooms: each taken away as the level
// would stand without it, the hidden rooms only named as scenery.
TEST(Gates, TakesAwayTheCannonTheBlockAndTheFurniture) {
  const char* level = R"(scene: Level 900
kind: Single
---
#########
#C.k..c.#
#.==m=..#
###d#####
#rr....F#
#########
)";
  const auto mechanics = solver::MechanicsOf(level);
  std::vector<std::string> names;
  for (const auto& m : mechanics) names.push_back(m.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"cannon", "pushable block", "doors", "cabinets", "hidden rooms"}));
  struct Case {
    const char* mechanic;
    char gone;
    size_t rails;  // rail cells left
  };
  const Case cases[] = {
      {"cannon", 'k', 3}, {"pushable block", 'm', 4}, {"doors", 'd', 3}, {"cabinets", 'c', 3}};
  for (const Case& c : cases) {
    const auto it =
        std::find_if(mechanics.begin(), mechanics.end(), [&](const auto& m) { return m.name == c.mechanic; });
    ASSERT_NE(it, mechanics.end()) << c.mechanic;
    EXPECT_FALSE(it->scenery) << c.mechanic;
    const levelc::LevelSource src = levelc::Parse("without.lvl", solver::WithoutMechanic(level, *it));
    EXPECT_TRUE(src.Find(c.gone).empty()) << c.mechanic;
    EXPECT_EQ(src.Find('=').size(), c.rails) << c.mechanic;
  }
  EXPECT_TRUE(mechanics.back().scenery) << "a hidden room changes nothing the cat or an officer meets";
}

// The police gate plays its routes late too. An officer in a side passage watches the corridor
// from its mouth for three seconds, then walks down the passage and looks away for three: walking
// straight at once is caught, waiting for its back and then walking wins.
TEST(Gates, ARouteThatWaitsAndWalksStraightBeatsALevelWhoseOfficersDoNotMatter) {
  const ScratchLevel level("police", R"(scene: Level 1
kind: Single
patrol A: 4,2@0 4,6@180 speed=2.5 wait=3 view=90 range=4
---
#########
#C.....F#
####A####
####.####
####.####
####.####
####.####
#########
)");
  ASSERT_TRUE(level.ok) << level.problem;
  const solver::PoliceCheck atOnce = solver::CheckIgnoringPolice(level.path, level.variant.Dir(), 0);
  EXPECT_EQ(atOnce.outcome, LevelOutcome::Lost) << atOnce.note;
  EXPECT_EQ(atOnce.plans, 2);
  EXPECT_EQ(atOnce.waits, 1);
  const solver::PoliceCheck late = solver::CheckIgnoringPolice(level.path, level.variant.Dir(), 10, 0.25);
  EXPECT_EQ(late.outcome, LevelOutcome::Won) << "the officers' sight never mattered after a wait";
  EXPECT_EQ(late.waits, 41);
  EXPECT_NE(late.winner.find("after"), std::string::npos) << late.winner;
  EXPECT_EQ(late.winner.find("after 0.00 s"), std::string::npos) << late.winner;
}

// A combination: the box wall goes only with the cat food, the live floor past it only with its
// button. Both are needed; the same pair with the live floor off the way needs only the food.
TEST(Gates, ACombinationNeedsEachOfItsMechanics) {
  struct Case {
    const char* name;
    const char* source;
    int needed;
    bool allNeeded;
  };
  const Case cases[] = {
      {"both", R"(scene: Level 1
kind: Single
electric: on
---
#########
#C.....f#
#.......#
###xx####
#.......#
#.......#
#b......#
###ee####
#...F...#
#########
)",
       2, true},
      {"food only", R"(scene: Level 1
kind: Single
electric: on
---
#########
#C.....f#
#.......#
###xx####
#.......#
#.......#
#b......#
#......e#
#...F...#
#########
)",
       1, false},
  };
  for (const Case& c : cases) {
    const ScratchLevel level(c.name, c.source);
    ASSERT_TRUE(level.ok) << level.problem;
    const solver::SolveResult own = level.Solve();
    ASSERT_TRUE(own.won) << c.name << ": " << own.problem;
    const solver::MechanicsVerdict v =
        solver::CheckMechanics(level.path, level.variant.Dir(), own.seconds, 8);
    EXPECT_EQ(v.neededCount, c.needed) << c.name << ": " << v.required;
    EXPECT_EQ(v.allNeeded, c.allNeeded) << c.name << ": " << v.required;
    EXPECT_NE(v.required.find("cat food lost ("), std::string::npos) << c.name << ": " << v.required;
    EXPECT_NE(v.required.find(" of 8 attempts, caution"), std::string::npos)
        << "the level's own 8: " << v.required;
    EXPECT_EQ(v.required.find("electric button lost") != std::string::npos, c.allNeeded) << v.required;
    EXPECT_EQ(v.required.find("not needed") != std::string::npos, !c.allNeeded) << v.required;
  }
}

// Floors compared turned, mirrored and shifted: a copy laid any of the eight ways or moved a few
// cells is the same floor; a different shape shares far less. A near copy within reach fails the
// later level, one played far off does not, and a third level of one layout in a row is a run.
TEST(Gates, AMirroredOrTurnedCopyIsANearCopy) {
  const std::string header = "scene: Level 1\nkind: Single\n---\n";
  const std::string l = header + "######\n#C...#\n#.####\n#.#\n#.####\n#...F#\n######\n";
  const std::string mirrored = header + "######\n#...C#\n####.#\n   #.#\n####.#\n#F...#\n######\n";
  const std::string turned = header + "#######\n#C....#\n#.###.#\n#.# #.#\n#F# #.#\n### ###\n";
  const std::string longer =
      header + "  ######\n  #C...#\n  #.####\n  #.#\n  #.#####\n  #....F#\n  #######\n";
  const std::string open = header + "########\n#C.....#\n#......#\n#......#\n#......#\n#.....F#\n########\n";
  const solver::Cells floor = solver::FloorOf(l);
  EXPECT_EQ(floor.size(), 11u);
  EXPECT_DOUBLE_EQ(solver::FloorSimilarity(floor, solver::FloorOf(mirrored)), 1.0);
  EXPECT_DOUBLE_EQ(solver::FloorSimilarity(solver::FloorOf(turned), floor), 1.0);
  EXPECT_DOUBLE_EQ(solver::FloorSimilarity(floor, solver::FloorOf(longer)), 11.0 / 12.0)
      << "of the larger floor";
  EXPECT_LT(solver::FloorSimilarity(floor, solver::FloorOf(open)), 0.4);

  const solver::FloorReview review = solver::ReviewFloors({
      {"Level 1", "S", 1, solver::FloorOf(l)},
      {"Level 2", "S", 2, solver::FloorOf(open)},
      {"Level 3", "S", 3, solver::FloorOf(mirrored)},
      {"Level 20", "hall", 20, solver::FloorOf(l)},
  });
  EXPECT_TRUE(review.levels.at("Level 3").repeats);
  EXPECT_EQ(review.levels.at("Level 3").nearest, "Level 1");
  EXPECT_FALSE(review.levels.at("Level 1").repeats) << "the earlier of the two stays";
  EXPECT_FALSE(review.levels.at("Level 20").repeats) << "played 17 levels later";
  EXPECT_EQ(review.pairs, 1);
  EXPECT_TRUE(review.levels.at("Level 3").layoutRun);
  EXPECT_FALSE(review.levels.at("Level 2").layoutRun);
  EXPECT_EQ(review.runs, 1);
}
