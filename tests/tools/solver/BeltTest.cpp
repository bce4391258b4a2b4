// Conveyor belts as the solver sees them and as the game moves the cat: a step with a lane of belts
// is quicker than a walk, against one impossible, against a lone belt slow, across one a lean of
// the stick; with the stick let go the belt carries the cat (off its end it comes to rest short of
// the next cell). The model agrees with the cat measured in the game, and through the real game a
// belt lane makes a plan faster, only a belt's speed gets the cat past a guard's sweep, and a plant
// drifts past a guard unseen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Belts.h"
#include "DangerMap.h"
#include "LevelGrid.h"
#include "LevelSource.h"
#include "Planner.h"
#include "ScratchLevel.h"
#include "engine/core/Transform.h"
#include "game/autoplay/LevelRunner.h"
#include "game/gameplay/Player.h"

namespace {

using solver::LevelGrid;

// A lane of belts pushing right along row 2, a lone belt pushing right in row 4, floor around.
const char* kBelts = R"(scene: Level 900
kind: Single
---
###########
#.........#
#.>>>>>>..#
#.........#
#...>.....#
#C.......F#
###########
)";

LevelGrid Grid(const char* text) { return LevelGrid(levelc::Parse("belts.lvl", text), 5.0f); }

std::string WithoutBelts(std::string text) {
  for (size_t i = text.find("---\n"); i < text.size(); ++i)
    if (text[i] == '>' || text[i] == '<' || text[i] == '^' || text[i] == 'v') text[i] = '.';
  return text;
}

}  // namespace

TEST(Belts, StepTimesWithAgainstAndAcrossTheBelts) {
  const LevelGrid grid = Grid(kBelts);
  const double walk = 4.0;          // the plan's pace, units a second
  const double plain = 1.0 / walk;  // a step with no belt
  struct Case {
    const char* name;
    int fromCol, fromRow, toCol, toRow;
    double stick;  // 0: the stick let go
    bool possible;
    double lo, hi;       // bounds on the seconds
    bool rests = false;  // comes to rest short of the next cell
  };
  const Case cases[] = {
      {"along the lane", 4, 2, 5, 2, walk, true, 0.08, plain * 0.6},
      {"onto the lane", 1, 2, 2, 2, walk, true, 0.1, plain},
      {"against the lane: its seams push harder than the stick", 5, 2, 4, 2, walk, false, 0, 0},
      {"against a lone belt", 5, 4, 4, 4, walk, true, plain * 1.5, 2.0},
      {"across the lane, leaning on the stick", 4, 1, 4, 2, walk, true, plain, plain * 2},
      {"carried along the lane", 4, 2, 5, 2, 0, true, 1.0 / 6.5, 1.0 / 3.5},
      {"carried off the lane's end", 7, 2, 8, 2, 0, true, 0.15, 0.4, true},
      {"carried across the lane's way: no", 4, 2, 4, 3, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    const int from = grid.Index(c.fromCol, c.fromRow), to = grid.Index(c.toCol, c.toRow);
    ASSERT_TRUE(solver::BeltsOnTheWay(grid, from, to)) << c.name;
    const solver::BeltCrossing x = solver::CrossCells(grid, from, to, c.stick);
    EXPECT_EQ(x.possible, c.possible) << c.name;
    if (!x.possible || !c.possible) continue;
    EXPECT_GE(x.seconds, c.lo) << c.name;
    EXPECT_LE(x.seconds, c.hi) << c.name;
    if (c.rests) {
      EXPECT_GT(x.reach, 0.7f) << c.name;
      EXPECT_LT(x.reach, 0.97f) << c.name;
    } else {
      EXPECT_EQ(x.reach, 1.0f) << c.name;
    }
    // The course covers the way in order, from the start to where the cat ends.
    for (int k = 1; k <= 16; ++k) EXPECT_GE(x.covered[k], x.covered[k - 1]) << c.name;
    EXPECT_FLOAT_EQ(x.At(1.0), x.reach) << c.name;
  }
  EXPECT_FALSE(solver::BeltsOnTheWay(grid, grid.Index(1, 3), grid.Index(2, 3)));
}

// The planner counts whole ticks; a run of belt steps still adds up to its true time (rounding each
// step up would plan a lane a third slower than the cat rides it), walking and drifting alike, to
// within a tick or two (the first belt, come onto from the floor, is slower than the rest).
TEST(Belts, ARunOfBeltStepsTakesItsTrueTime) {
  const LevelGrid grid = Grid(kBelts);
  const solver::Planner planner(grid);
  const double stick = grid.CatSpeed() * solver::PlannerSettings{}.speedShare;
  int walked = 0, drifted = 0;
  double walkTrue = 0, driftTrue = 0;
  for (int col = 2; col < 7; ++col) {  // along the lane, belt to belt
    const int from = grid.Index(col, 2), to = grid.Index(col + 1, 2);
    walked += planner.BeltStepTicks(from, 0);
    drifted += planner.DriftTicks(from);
    walkTrue += solver::CrossCells(grid, from, to, stick).seconds / solver::kTickSeconds;
    driftTrue += solver::CrossCells(grid, from, to, 0).seconds / solver::kTickSeconds;
  }
  EXPECT_NEAR(walked, walkTrue, 2.0);
  EXPECT_NEAR(drifted, driftTrue, 2.0);
  EXPECT_LT(walked, 5 * planner.OrthTicks() * 0.7) << "the lane is well quicker than walking";
  EXPECT_EQ(planner.BeltStepTicks(grid.Index(5, 2), 1), -1) << "no way back against the lane";
  EXPECT_EQ(planner.BeltStepTicks(grid.Index(1, 3), 0), 0) << "a step no belt touches";
}

// The model's speeds against the cat measured in the game on a lane of belts: walking with them
// at full stick, and standing on them with the stick let go.
TEST(Belts, TheModelMovesTheCatAsTheGameDoes) {
  const char* lane = R"(scene: Level 1
kind: Single
---
################
#F.............#
#C>>>>>>>>>>>>.#
################
)";
  const ScratchLevel level("belt-speed", lane);
  ASSERT_TRUE(level.ok) << level.problem;
  const LevelGrid grid(levelc::Parse(level.path, lane), 5.0f);
  struct Case {
    const char* name;
    float stick;  // the stick along the lane, after a push onto it
    int fromCol, toCol;
  };
  const Case cases[] = {{"walking with the belts", 1.0f, 3, 11}, {"standing on them", 0.0f, 3, 11}};
  for (const Case& c : cases) {
    double model = 0;
    for (int col = c.fromCol; col < c.toCol; ++col) {
      const auto x =
          solver::CrossCells(grid, grid.Index(col, 2), grid.Index(col + 1, 2), c.stick * grid.CatSpeed());
      ASSERT_TRUE(x.possible) << c.name;
      model += x.seconds;
    }
    LevelRunner runner(LevelRunnerOptions{12345, level.variant.Dir()});
    ASSERT_TRUE(runner.Load("Level 1"));
    const engine::Transform& cat = runner.Cat()->GetTransform();
    int frame = 0, reached = -1, left = -1;
    for (; frame < 600 && reached < 0; ++frame) {
      runner.Step(cat.Position().x < 2.3f ? 1.0f : c.stick, 0);
      if (left < 0 && cat.Position().x >= c.fromCol) left = frame;
      if (cat.Position().x >= c.toCol) reached = frame;
    }
    ASSERT_GE(reached, 0) << c.name << " never got there";
    const double game = (reached - left) / 60.0;
    EXPECT_NEAR(model, game, 0.05 * game)
        << c.name << ": the model takes " << model << " s, the game " << game << " s";
  }
}

// Through the real game: the belt lane along the route speeds the plan up well past the gate's
// quarter; without the belts the same route is walked.
TEST(Belts, ALaneAlongTheRouteMakesThePlanFaster) {
  const char* lane = R"(scene: Level 1
kind: Single
---
################
#C>>>>>>>>>>>>F#
#..............#
################
)";
  const ScratchLevel with("belt-lane", lane);
  const ScratchLevel without("belt-lane-without", WithoutBelts(lane));
  ASSERT_TRUE(with.ok && without.ok) << with.problem << without.problem;
  const solver::SolveResult fast = with.Solve(), slow = without.Solve();
  ASSERT_TRUE(fast.won) << fast.problem;
  ASSERT_TRUE(slow.won) << slow.problem;
  EXPECT_LT(fast.seconds * 1.25, slow.seconds)
      << fast.seconds << " s with the belts, " << slow.seconds << " s without";
}

// A guard at the end of a long corridor turns between looking down it and looking at the wall. It
// looks away for about six seconds: the belts carry the cat through in time (about five seconds at
// the plan's pace); walking, even at full stick, takes six and a half. The winning track played
// where the belts are floor does not win.
TEST(Belts, OnlyTheBeltsSpeedGetsTheCatPastTheGuardsSweep) {
  const int belts = 30;
  const std::string corridor = "#." + std::string(belts, '>') + "......A#";
  const int width = static_cast<int>(corridor.size());
  auto row = [&](int open, char c) {
    std::string r(static_cast<size_t>(width), '#');
    if (open >= 0) r[static_cast<size_t>(open)] = c;
    return r + "\n";
  };
  const std::string guard = std::to_string(width - 2) + ",3";
  const std::string text = "scene: Level 1\nkind: Single\npatrol A: " + guard + "@270 " + guard +
                           "@180 heading=270 wait=3.5 view=40 range=40\n---\n" + row(-1, '#') +
                           row(belts + 2, 'F') + row(belts + 2, '.') + corridor + "\n" + row(1, '.') +
                           row(1, 'C') + row(-1, '#');
  const ScratchLevel with("belt-sweep", text);
  const ScratchLevel without("belt-sweep-without", WithoutBelts(text));
  ASSERT_TRUE(with.ok && without.ok) << with.problem << without.problem;
  const solver::SolveResult won = with.Solve(20);
  ASSERT_TRUE(won.won) << won.problem;
  const solver::SolveResult lost = without.Solve(20);
  EXPECT_FALSE(lost.won) << "won without the belts in " << lost.seconds << " s";
  const LevelReplay replay = ReplayTrack(won.track, LevelRunnerOptions{12345, without.variant.Dir()});
  EXPECT_NE(replay.outcome, LevelOutcome::Won);
}

// A guard looks down through a gap onto the middle of a belt lane, for good. Only a plant gets by
// it: the cat takes the hiding item, steps onto the belts and lets go of the stick, and the belts
// carry it past the gap.
TEST(Belts, APlantDriftsPastAGuardOnTheBelts) {
  const char* text = R"(scene: Level 1
kind: Single
patrol A: heading=180 view=30 range=3
---
#############
#######A#####
#######.#####
#Ch.>>>>>>..F#
#############
)";
  const ScratchLevel with("belt-plant", text);
  ASSERT_TRUE(with.ok) << with.problem;
  const solver::SolveResult won = with.Solve();
  ASSERT_TRUE(won.won) << won.problem;
  std::string noItem = text;
  noItem[noItem.find("Ch.") + 1] = '.';
  const ScratchLevel without("belt-plant-without", noItem);
  ASSERT_TRUE(without.ok) << without.problem;
  EXPECT_FALSE(without.Solve().won) << "the guard watches the lane: only a plant passes";
}

// The planner's side of the plant: with the hiding item the lane under a cone that never looks
// away is crossed by letting the belts carry the cat; no wait is planned on a belt.
TEST(Belts, ThePlannerLetsTheBeltsCarryAPlant) {
  const LevelGrid grid(
      levelc::Parse("plant.lvl",
                    "scene: Level 900\nkind: Single\n---\n##########\n#####..###\n#Ch.>>>>F#\n##########\n"),
      5.0f);
  // A cone in the gap above looks down at the lane's middle (cells 5 and 6) for good.
  solver::Probe probe;
  probe.loaded = true;
  probe.frames = 20 * 60;
  for (int f = 0; f < probe.frames; ++f) {
    probe.cones.push_back({{5.5f, 2.2f, 0.0f, -1.0f, 1.8f, 25.0f, true}});
    probe.shots.emplace_back();
  }
  const solver::DangerMap danger(grid, probe, solver::Caution{});
  ASSERT_TRUE(danger.CatSeen(grid.Index(5, 2), 0));
  ASSERT_TRUE(danger.CatSeen(grid.Index(6, 2), 0));
  ASSERT_FALSE(danger.CatSeen(grid.Index(3, 2), 0));
  ASSERT_FALSE(danger.CatSeen(grid.Index(7, 2), 0));
  const auto plan = solver::Planner(grid).Solve(danger);
  ASSERT_TRUE(plan);
  int drifts = 0;
  for (const solver::PlanStep& s : plan->steps) {
    if (s.to == grid.Index(5, 2) || s.to == grid.Index(6, 2) || s.from == grid.Index(6, 2)) {
      EXPECT_EQ(s.kind, solver::PlanStep::Kind::Drift) << "in the cone at tick " << s.t0;
    }
    drifts += s.kind == solver::PlanStep::Kind::Drift;
    EXPECT_FALSE(s.kind == solver::PlanStep::Kind::Wait && grid.IsBelt(s.from)) << "a wait on a belt";
  }
  EXPECT_GE(drifts, 3);
  EXPECT_EQ(grid.At(plan->steps.back().to), 'F');
  // Without the hiding item there is no way past the cone.
  const LevelGrid bare(
      levelc::Parse("bare.lvl",
                    "scene: Level 900\nkind: Single\n---\n##########\n#####..###\n#C..>>>>F#\n##########\n"),
      5.0f);
  EXPECT_FALSE(solver::Planner(bare).Solve(solver::DangerMap(bare, probe, solver::Caution{})));
}
