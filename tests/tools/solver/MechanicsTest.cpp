// The solver's use of the cat's tools on small levels written for the test, each solved by the
// planner and won through the real game: a guard that only a shot gets past, a button only a shot
// reaches. The same level without the tool is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Gates.h"
#include "Solver.h"

namespace fs = std::filesystem;

namespace {

struct Case {
  const char* name;
  const char* source;
  char tool;         // the map character of the tool the level needs
  char stepOn;       // what the tool becomes when the level goes without it
  bool wantsShot;    // the winning plan fires the cannon
};

// Solves a source through a scratch assets folder that holds its scene.
solver::SolveResult Solve(const std::string& name, const std::string& text) {
  const fs::path scratch = fs::temp_directory_path() / ("tiptoe-mechanics-" + std::to_string(getpid()) + "-" + name);
  solver::VariantAssets variant(TIPTOE_ASSETS_DIR, scratch.string());
  std::string path, problem;
  if (!variant.Write(text, &path, &problem)) {
    solver::SolveResult r;
    r.problem = problem;
    return r;
  }
  solver::SolveOptions options;
  options.assetsDir = variant.Dir();
  options.probeSeconds = 30;
  options.maxAttempts = 8;
  if (getenv("SOLVER_TEST_LOG")) {
    options.verbose = true;
    options.log = [name](const std::string& line) { std::fprintf(stderr, "[%s] %s\n", name.c_str(), line.c_str()); };
  }
  return solver::SolveLevel(path, options);
}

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

const Case kCases[] = {
    {"guard", kGuard, 'k', '.', true},
    {"button", kButton, 'k', '.', true},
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
    const solver::SolveResult with = Solve(c.name, c.source);
    EXPECT_TRUE(with.won) << c.name << ": " << with.problem;
    const solver::SolveResult without = Solve(std::string(c.name) + "-without", Without(c.source, c.tool, c.stepOn));
    EXPECT_FALSE(without.won) << c.name << " won without '" << c.tool << "' in " << without.seconds << " s";
  }
}
