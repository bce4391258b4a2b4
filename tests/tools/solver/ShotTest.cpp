// The carried cannon's shot as the solver foretells it, with the cannon of the game's own cat: a
// lob that clears a wall a cell or two ahead, bursts on one right in front, comes down about five
// cells ahead, presses the button it lands on and opens the box walls it passes.
#include <gtest/gtest.h>

#include <string>

#include "DangerMap.h"
#include "LevelGrid.h"
#include "LevelSource.h"
#include "Shot.h"

namespace {

// The cat's cannon as the game builds it (read from the first level's cat).
const solver::Ballistics& GameBallistics() {
  static const solver::Probe probe = solver::RunProbe("Level 1", TIPTOE_ASSETS_DIR, 1);
  return probe.ballistics;
}

}  // namespace

TEST(Shot, FliesAsTheGamesCannonLobsIt) {
  ASSERT_GT(GameBallistics().speedForward, 0.0f);
  struct Case {
    const char* name;
    const char* row;   // the lane the cat fires along, to the right, from 'C'
    unsigned flagsOn;  // level state bits the shot must have switched on
    unsigned flagsOff;
  };
  const Case cases[] = {
      {"a button five cells ahead is pressed", "#C....b...#", solver::kElectricOn, 0},
      {"a button three cells ahead is flown over", "#C..b.....#", 0, solver::kElectricOn},
      {"a wall two cells ahead is cleared", "#C.#..b...#", solver::kElectricOn, 0},
      {"a wall right ahead stops it", "#C#...b...#", 0, solver::kElectricOn},
      {"a box wall it passes opens them all", "#C...x....#", solver::kFood, 0},
      {"a wall where it comes down stops it", "#C...#b...#", 0, solver::kElectricOn},
  };
  for (const Case& c : cases) {
    // The finish and the button's floor sit out of the way below.
    const levelc::LevelSource src =
        levelc::Parse("shot.lvl", std::string("scene: Level 900\nkind: Single\n---\n###########\n") + c.row +
                                      "\n#Fe########\n");
    const solver::LevelGrid grid(src, 5.0f);
    solver::Probe probe;
    probe.ballistics = GameBallistics();
    const solver::ShotModel shots(grid, probe);
    const solver::ShotEffect e = shots.Simulate(grid.CatCell(), 0, 0, 0);
    EXPECT_EQ(e.flags & (c.flagsOn | c.flagsOff), c.flagsOn) << c.name;
  }
}

TEST(Shot, StunsAnOfficerItComesDownOnAndNotOneItFliesOver) {
  const levelc::LevelSource src =
      levelc::Parse("shot.lvl", "scene: Level 900\nkind: Single\n---\n##########\n#C.......#\n#F########\n");
  const solver::LevelGrid grid(src, 5.0f);
  for (int ahead : {2, 5}) {
    solver::Probe probe;
    probe.ballistics = GameBallistics();
    probe.frames = 120;
    const solver::Point cat = grid.Centre(grid.CatCell());
    for (int f = 0; f < probe.frames; ++f)
      probe.cones.push_back({solver::ConePose{cat.x + ahead, cat.z, -1.0f, 0.0f, 3.0f, 60.0f, true}});
    const solver::ShotModel shots(grid, probe);
    const auto hit = shots.Fire(grid.CatCell(), 0, 10, 0);
    ASSERT_TRUE(hit) << ahead << " cells ahead: the same for small errors";
    EXPECT_EQ((hit->flags & solver::kStunned0) != 0, ahead == 5) << ahead << " cells ahead";
  }
}
