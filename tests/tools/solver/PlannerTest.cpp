// The solver's planning, on small levels written for the test: the level rules the route obeys
// (live floors and their button, box walls and food, belts, teleports, the rescue door) and the
// timing around a view cone, with the police's movements given instead of probed from a level.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DangerMap.h"
#include "LevelGrid.h"
#include "LevelSource.h"
#include "Planner.h"

namespace {

using solver::Caution;
using solver::ConePose;
using solver::DangerMap;
using solver::LevelGrid;
using solver::Plan;
using solver::Planner;
using solver::PlanStep;
using solver::Probe;

levelc::LevelSource Source(const std::string& header, const std::string& map) {
  return levelc::Parse("test.lvl", "scene: Level 900\n" + header + "---\n" + map);
}

// A probe of `seconds` in which the officers stand as `cones` says at each frame.
Probe Quiet(double seconds, const std::function<std::vector<ConePose>(int frame)>& cones = {}) {
  Probe p;
  p.loaded = true;
  p.frames = static_cast<int>(seconds * 60);
  for (int f = 0; f < p.frames; ++f) {
    p.cones.push_back(cones ? cones(f) : std::vector<ConePose>{});
    p.shots.emplace_back();
  }
  return p;
}

// The cells the cat steps onto, in order.
std::vector<char> Visited(const LevelGrid& grid, const Plan& plan) {
  std::vector<char> out;
  for (const PlanStep& s : plan.steps) {
    if (s.kind != PlanStep::Kind::Move) continue;
    if (s.via >= 0) out.push_back(grid.At(s.via));
    out.push_back(grid.At(s.to));
  }
  return out;
}

size_t IndexOf(const std::vector<char>& cells, char c) {
  return static_cast<size_t>(std::find(cells.begin(), cells.end(), c) - cells.begin());
}

TEST(LevelGrid, CellRulesFollowTheLevelState) {
  const LevelGrid grid(
      Source("kind: Single\nelectric: on\n", "#######\n#F....#\n##ee###\n#..b..#\n#C.fx.#\n#######\n"), 5.0f);
  const auto cell = [&](int col, int row) { return grid.Index(col, row); };
  const unsigned on = grid.InitialFlags();
  ASSERT_TRUE(on & solver::kElectricOn);
  EXPECT_FALSE(grid.Passable(cell(2, 2), on));                         // a live floor
  EXPECT_TRUE(grid.Passable(cell(2, 2), on & ~solver::kElectricOn));   // the same floor switched off
  EXPECT_FALSE(grid.Passable(cell(1, 3), on));                         // beside a live floor
  EXPECT_EQ(grid.Enter(cell(3, 3), on), on & ~solver::kElectricOn);    // the button flips the current
  EXPECT_FALSE(grid.Passable(cell(4, 4), on));                         // a box wall
  EXPECT_TRUE(grid.Passable(cell(4, 4), grid.Enter(cell(3, 4), on)));  // gone once the food is eaten
  EXPECT_FALSE(grid.IsGoal(cell(2, 1), on));
  EXPECT_TRUE(grid.IsGoal(cell(1, 1), on));
}

TEST(Planner, PressesTheButtonBeforeCrossingTheLiveFloor) {
  const LevelGrid grid(Source("kind: Single\nelectric: on\n",
                              "#########\n#...F...#\n####ee###\n#.......#\n#C.....b#\n#########\n"),
                       5.0f);
  const DangerMap danger(grid, Quiet(30), Caution{});
  const auto plan = Planner(grid).Solve(danger);
  ASSERT_TRUE(plan);
  const auto cells = Visited(grid, *plan);
  ASSERT_LT(IndexOf(cells, 'b'), cells.size());
  ASSERT_LT(IndexOf(cells, 'e'), cells.size());
  EXPECT_LT(IndexOf(cells, 'b'), IndexOf(cells, 'e'));
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 'b'), 1)
      << "a second press would switch the floor on again";
  EXPECT_EQ(cells.back(), 'F');
}

TEST(Planner, FreesEveryPetBeforeTheRescueDoor) {
  const LevelGrid grid(
      Source("kind: Rescue\n",
             "#########\n#...F...#\n####R####\n#P.....P#\n#...P...#\n#...C...#\n#########\n"),
      5.0f);
  const DangerMap danger(grid, Quiet(40), Caution{});
  const auto plan = Planner(grid).Solve(danger);
  ASSERT_TRUE(plan);
  int bumps = 0;
  for (const PlanStep& s : plan->steps) {
    if (s.kind == PlanStep::Kind::Bump) ++bumps;
    if (s.kind == PlanStep::Kind::Move && grid.At(s.to) == 'R') {
      EXPECT_EQ(bumps, 3) << "the door opens only for three pets";
    }
  }
  EXPECT_EQ(bumps, 3);
  EXPECT_EQ(grid.At(plan->steps.back().to), 'F');
}

TEST(Planner, RidesBeltsOnlyTheWayTheyPushAndTakesTheTeleport) {
  // The belt column pushes down, away from the finish; the teleport sends the cat past the wall.
  const LevelGrid grid(
      Source("kind: Single\nteleport 1: 2\n", "#######\n#F.2..#\n#####v#\n#....v#\n#C1..v#\n#######\n"),
      5.0f);
  const DangerMap danger(grid, Quiet(30), Caution{});
  const auto plan = Planner(grid).Solve(danger);
  ASSERT_TRUE(plan);
  const auto cells = Visited(grid, *plan);
  EXPECT_EQ(IndexOf(cells, 'v'), cells.size()) << "no way up a belt that pushes down";
  EXPECT_LT(IndexOf(cells, '1'), cells.size());
  EXPECT_EQ(cells.back(), 'F');
}

TEST(Planner, WaitsOutAConeThatWatchesTheOnlyWay) {
  const LevelGrid grid(Source("kind: Single\n", "#####\n#.F.#\n#...#\n#...#\n#...#\n#.C.#\n#####\n"), 5.0f);
  // An officer beside the finish looks down the room for three seconds, then turns away. Its
  // reach ends short of the cat's start.
  const auto officer = [](int frame) {
    return std::vector<ConePose>{{1.0f, 5.0f, 0.0f, frame < 180 ? -1.0f : 1.0f, 3.0f, 60.0f, true}};
  };
  const DangerMap watched(grid, Quiet(30, officer), Caution{});
  const DangerMap open(grid, Quiet(30), Caution{});
  ASSERT_FALSE(watched.CatSeen(grid.CatCell(), 0));
  ASSERT_TRUE(watched.CatSeen(grid.Index(2, 3), 0));
  Planner planner(grid);
  const auto late = planner.Solve(watched);
  const auto early = planner.Solve(open);
  ASSERT_TRUE(late);
  ASSERT_TRUE(early);
  EXPECT_LT(early->EndTick() * solver::kTickSeconds, 2.0);
  EXPECT_GT(late->EndTick() * solver::kTickSeconds, 3.0);
  // Where the cat is: on the cell it waits on, or on the cell it leaves for the first half of a move
  // and the one it enters for the second.
  for (const PlanStep& s : late->steps) {
    const int mid = s.t0 + (s.t1 - s.t0 + 1) / 2;
    for (int t = s.t0 + 1; t <= s.t1; ++t) {
      const int at = s.kind == PlanStep::Kind::Move && t < mid ? s.from : s.to;
      EXPECT_FALSE(watched.CatSeen(at, t)) << "in sight at tick " << t;
    }
  }
}

TEST(Planner, ABonusTourPassesEveryCoin) {
  const LevelGrid grid(Source("kind: Bonus\n", "#######\n#o.F.o#\n#.....#\n#o...o#\n#..C..#\n#######\n"),
                       18.0f);
  Planner planner(grid);
  std::vector<int> coins;
  for (int cell = 0; cell < grid.Cells(); ++cell)
    if (grid.At(cell) == 'o') coins.push_back(cell);
  const auto stops = planner.Tour(coins);
  ASSERT_EQ(stops.size(), 4u);
  const DangerMap danger(grid, Quiet(20), Caution{});
  const auto plan = planner.Solve(danger, stops);
  ASSERT_TRUE(plan);
  const auto cells = Visited(grid, *plan);
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 'o'), 4);
  EXPECT_EQ(cells.back(), 'F');
}

}  // namespace

// A cone fills the lane before the finish for good. One safe volume along it lets the cat walk
// through unseen; the same lane written as two volumes shows the cat where it crosses from one to
// the other (the marker comes back when it leaves a volume), so there is no way.
TEST(Planner, CrossesAWatchedLaneOnlyInsideOneSafeVolume) {
  const auto officer = [](int) {
    return std::vector<ConePose>{{2.0f, 6.0f, 0.0f, -1.0f, 3.0f, 35.0f, true}};
  };
  const LevelGrid whole(Source("kind: Single\n", "####\n#F.#\n#ss#\n#ss#\n#ss#\n#..#\n#C.#\n####\n"), 5.0f);
  const LevelGrid split(Source("kind: Single\n", "####\n#F.#\n#ss#\n#s.#\n#ss#\n#..#\n#C.#\n####\n"), 5.0f);
  EXPECT_EQ(whole.SafeVolume(whole.Index(1, 2)), whole.SafeVolume(whole.Index(2, 4)));
  EXPECT_NE(split.SafeVolume(split.Index(1, 2)), split.SafeVolume(split.Index(1, 3)));
  const DangerMap wholeDanger(whole, Quiet(20, officer), Caution{});
  ASSERT_TRUE(wholeDanger.CatSeen(whole.Index(2, 3), 0)) << "the cone must cover the lane";
  ASSERT_FALSE(wholeDanger.CatSeen(whole.CatCell(), 0));
  const auto through = Planner(whole).Solve(wholeDanger);
  ASSERT_TRUE(through);
  EXPECT_EQ(whole.At(through->steps.back().to), 'F');
  const DangerMap splitDanger(split, Quiet(20, officer), Caution{});
  EXPECT_FALSE(Planner(split).Solve(splitDanger));
}
