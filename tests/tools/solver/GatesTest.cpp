// The level gates' reading of a source: which of the cat's mechanics a level holds, the level
// without one of them, and what the generator wrote about its layout and patrols.
#include <gtest/gtest.h>

#include "Gates.h"
#include "LevelSource.h"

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
  EXPECT_EQ(names, (std::vector<std::string>{"cat food", "electric button", "safe area", "teleport", "belts"}));
  struct Case {
    const char* mechanic;
    const char* gone;       // characters the map no longer holds
    bool teleportHeader;    // whether "teleport 1: 2" stays
  };
  const Case cases[] = {
      {"cat food", "f", true}, {"electric button", "b", true}, {"safe area", "s", true},
      {"teleport", "12", false}, {"belts", "^", true},
  };
  for (const Case& c : cases) {
    const auto it = std::find_if(mechanics.begin(), mechanics.end(), [&](const auto& m) { return m.name == c.mechanic; });
    ASSERT_NE(it, mechanics.end()) << c.mechanic;
    const std::string without = solver::WithoutMechanic(kLevel, *it);
    const levelc::LevelSource src = levelc::Parse("without.lvl", without);  // still a level
    for (const char* g = c.gone; *g; ++g) EXPECT_TRUE(src.Find(*g).empty()) << c.mechanic << " left '" << *g << "'";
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
  EXPECT_EQ(names, (std::vector<std::string>{"cannon", "pushable block", "doors", "cabinets", "hidden rooms"}));
  struct Case {
    const char* mechanic;
    char gone;
    size_t rails;  // rail cells left
  };
  const Case cases[] = {{"cannon", 'k', 3}, {"pushable block", 'm', 4}, {"doors", 'd', 3}, {"cabinets", 'c', 3}};
  for (const Case& c : cases) {
    const auto it = std::find_if(mechanics.begin(), mechanics.end(), [&](const auto& m) { return m.name == c.mechanic; });
    ASSERT_NE(it, mechanics.end()) << c.mechanic;
    EXPECT_FALSE(it->scenery) << c.mechanic;
    const levelc::LevelSource src = levelc::Parse("without.lvl", solver::WithoutMechanic(level, *it));
    EXPECT_TRUE(src.Find(c.gone).empty()) << c.mechanic;
    EXPECT_EQ(src.Find('=').size(), c.rails) << c.mechanic;
  }
  EXPECT_TRUE(mechanics.back().scenery) << "a hidden room changes nothing the cat or an officer meets";
}
