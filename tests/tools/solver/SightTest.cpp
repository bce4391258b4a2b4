// What stands between an officer and the cat in the solver's view of sight: a wall cell, a shut
// door (as the probe saw it), a cabinet, a pushable block where it stands now, box walls until the
// food goes; and what does not: an open door, a block pushed aside or one the officers shove
// about, box walls once eaten. And the game's officers do shove a block that stands on their walk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "DangerMap.h"
#include "Gates.h"
#include "LevelGrid.h"
#include "LevelSource.h"

namespace {

struct Case {
  const char* name;
  const char* between;  // row 3 of the room, between the officer (row 1) and the cat (row 5)
  float doorAngle;      // the probe's door swing, when the row holds a door
  bool foodEaten;
  int blockCol;   // where the block stands, when the row holds one (-1: where it starts)
  bool shutView;  // the plan may count on shut doors and standing box walls
  bool seen;
  bool shoved = false;  // an officer pushed the block off its place in the probe
};

}  // namespace

TEST(Sight, WhatStandsBetweenAnOfficerAndTheCat) {
  const Case cases[] = {
      {"an empty room", "#.....#", 0, false, -1, true, true},
      {"a wall", "#.###.#", 0, false, -1, true, false},
      {"a shut door", "###d###", 0, false, -1, true, false},
      {"a door an officer holds open", "###d###", 90, false, -1, true, true},
      {"a shut door the cat has just come through", "###d###", 0, false, -1, false, true},
      {"a cabinet", "#..c..#", 0, false, -1, false, false},
      {"a block in the line", "#.=m=.#", 0, false, -1, true, false},
      {"a block pushed aside", "#.=m=.#", 0, false, 2, true, true},
      {"a block an officer shoves about", "#.=m=.#", 0, false, -1, true, true, true},
      {"box walls", "#xxxxx#", 0, false, -1, true, false},
      {"box walls once the food is eaten", "#xxxxx#", 0, true, -1, true, true},
  };
  for (const Case& c : cases) {
    const std::string map =
        std::string("#######\n#.....#\n#.....#\n") + c.between + "\n#.....#\n#..C..#\n#F....#\n#######\n";
    const levelc::LevelSource src = levelc::Parse("sight.lvl", "scene: Level 900\nkind: Single\n---\n" + map);
    const solver::LevelGrid grid(src, 5.0f);
    solver::Probe probe;
    probe.loaded = true;
    probe.frames = 30;
    for (const auto& cell : src.Find('d')) probe.doors.push_back(grid.Centre(grid.Index(cell.col, cell.row)));
    for (const auto& cell : src.Find('m')) {
      probe.blocks.push_back(grid.Centre(grid.Index(cell.col, cell.row)));
      probe.blockShoved.push_back(c.shoved);
    }
    for (int f = 0; f < probe.frames; ++f) {
      // The officer stands at row 1 and looks down the room.
      probe.cones.push_back({solver::ConePose{3.0f, 6.0f, 0.0f, -1.0f, 6.0f, 30.0f, true}});
      probe.shots.emplace_back();
      probe.doorAngles.push_back(std::vector<float>(probe.doors.size(), c.doorAngle));
    }
    const solver::DangerMap danger(grid, probe, solver::Caution{0, 0, 0, 0, 0});
    unsigned state = grid.InitialFlags();
    if (c.foodEaten) state |= solver::kFood;
    if (c.blockCol >= 0) state = grid.WithBlockAt(0, c.blockCol, state);
    EXPECT_EQ(danger.CatSeen(grid.CatCell(), 3, state, c.shutView), c.seen) << c.name;
  }
}

TEST(Sight, AnOfficerWalkingThroughABlockShovesIt) {
  struct Case {
    const char* rows;  // the officer walks along row 2
    bool shoved;
  };
  const Case cases[] = {{"#A..=m=..#\n#........#\n", true}, {"#A.......#\n#...=m=..#\n", false}};
  for (const Case& c : cases) {
    const std::string text =
        std::string("scene: Level 1\nkind: Single\npatrol A: 1,2@90 8,2@270 speed=2 wait=0.5\n---\n") +
        "##########\n#F.......#\n" + c.rows + "#.......C#\n##########\n";
    solver::VariantAssets variant(TIPTOE_ASSETS_DIR,
                                  (std::filesystem::temp_directory_path() /
                                   ("tiptoe-shove-" + std::to_string(getpid()) + (c.shoved ? "-on" : "-off")))
                                      .string());
    std::string path, problem;
    ASSERT_TRUE(variant.Write(text, &path, &problem)) << problem;
    const solver::Probe probe = solver::RunProbe("Level 1", variant.Dir(), 600);
    ASSERT_EQ(probe.blockShoved.size(), 1u);
    EXPECT_EQ(probe.blockShoved[0], c.shoved) << c.rows;
  }
}
