// The solver's use of the cat's tools on small levels written for the test, each solved by the
// planner and won through the real game: a guard that only a shot gets past, a button only a shot
// reaches, a block pushed into a guard's line of sight, a door that hides the cat until the guard
// looks away, a cabinet the cat hides behind. The same level without the tool is refused, and its
// winning track loses there.
#include <gtest/gtest.h>

#include <string>

#include "ScratchLevel.h"

namespace {

struct Case {
  const char* name;
  const char* source;
  char tool;    // the map character of the tool the level needs
  char stepOn;  // what the tool becomes when the level goes without it
};

// A guard stands in the hall and watches its whole width; from the cannon's cell it stands five
// cells ahead, where the lobbed shot comes down on it.
const char* kGuard = R"(scene: Level 1
kind: Single
patrol A: heading=180 view=160 range=3.5
---
#######
#..F..#
#.....#
#..A..#
#.....#
#.....#
#.....#
#.....#
#..k..#
#..C..#
#######
)";

// The live floor bars the way to the finish; its button lies on a patch of floor across empty
// space, five cells from the room, where only a shot comes down.
const char* kButton = R"(scene: Level 1
kind: Single
electric: on
---
#########
#...F...#
###eee###
#.......#
#..k....#
#...C...#
#########
         
         
    b    
)";

// A guard looks along the lane between the cat's room and the finish, where the only way up is.
// Come up behind the block (its shadow), the cat pushes it twice along its rail until it stands
// between the guard and the way up.
const char* kBlock = R"(scene: Level 1
kind: Single
patrol A: heading=90 view=20 range=9
---
##########
#####F####
#A..==m..#
#######.##
#......C.#
##########
)";

// A guard across the hall looks down at the door of the cat's closet, then turns to the right and
// back. The shut door hides the cat until the guard looks away; an open doorway shows it at once.
const char* kDoor = R"(scene: Level 1
kind: Single
patrol A: 5,2@90 5,2@180 heading=180 wait=3 view=50 range=6
---
##########
#F.......#
#....A...#
#........#
#####d####
#####.####
#####.####
#####C####
##########
)";

// The same guard in an open room; only the cabinet in front of the cat's start keeps it out of
// sight until the guard turns.
const char* kCabinet = R"(scene: Level 1
kind: Single
patrol A: 3,2@90 3,2@180 heading=180 wait=3 view=50 range=6
---
#######
#F....#
#..A..#
#.....#
#.....#
#..c..#
#..C..#
#######
)";

const Case kCases[] = {
    {"guard", kGuard, 'k', '.'}, {"button", kButton, 'k', '.'},   {"block", kBlock, 'm', '='},
    {"door", kDoor, 'd', '.'},   {"cabinet", kCabinet, 'c', '.'},
};

std::string Without(std::string text, char tool, char with) {
  const size_t map = text.find("---\n");
  for (size_t i = map; i < text.size(); ++i)
    if (text[i] == tool) text[i] = with;
  return text;
}

}  // namespace

TEST(SolverMechanics, WinsThroughTheGameWithTheToolAndNotWithout) {
  for (const Case& c : kCases) {
    const ScratchLevel with(c.name, c.source);
    ASSERT_TRUE(with.ok) << c.name << ": " << with.problem;
    const solver::SolveResult won = with.Solve();
    EXPECT_TRUE(won.won) << c.name << ": " << won.problem;

    const ScratchLevel without(std::string(c.name) + "-without", Without(c.source, c.tool, c.stepOn));
    ASSERT_TRUE(without.ok) << c.name << ": " << without.problem;
    const solver::SolveResult lost = without.Solve();
    EXPECT_FALSE(lost.won) << c.name << " won without '" << c.tool << "' in " << lost.seconds << " s";
    // And the game agrees: the winning track, played where the tool is missing, does not win.
    if (won.won) {
      const LevelReplay replay = ReplayTrack(won.track, LevelRunnerOptions{12345, without.variant.Dir()});
      EXPECT_EQ(replay.outcome, LevelOutcome::Lost) << c.name << " ends " << LevelOutcomeName(replay.outcome);
    }
  }
}
