// ScratchLevel: a level source written for a test, compiled into a scratch assets folder (beside
// the real assets) and solved there through the real game.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Gates.h"
#include "Solver.h"

struct ScratchLevel {
  ScratchLevel(const std::string& name, const std::string& text)
      : variant(TIPTOE_ASSETS_DIR, (std::filesystem::temp_directory_path() /
                                    ("tiptoe-solver-test-" + std::to_string(getpid()) + "-" + name))
                                       .string()),
        name(name) {
    ok = variant.Write(text, &path, &problem);
  }
  // SOLVER_TEST_LOG=1 prints each plan and how each attempt ended.
  solver::SolveResult Solve(double probeSeconds = 15, int attempts = 8) const {
    solver::SolveOptions options;
    options.assetsDir = variant.Dir();
    options.probeSeconds = probeSeconds;
    options.maxAttempts = attempts;
    if (getenv("SOLVER_TEST_LOG")) {
      options.verbose = true;
      options.log = [n = name](const std::string& line) {
        std::fprintf(stderr, "[%s] %s\n", n.c_str(), line.c_str());
      };
    }
    return solver::SolveLevel(path, options);
  }
  solver::VariantAssets variant;
  std::string name, path, problem;
  bool ok = false;
};
