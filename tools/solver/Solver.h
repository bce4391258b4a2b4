// Solver: finds a winning track for one level: probe the patrols, plan a timed route, play it in the
// real game, and when the cat is caught learn where and when, and plan again more carefully.
#pragma once

#include <functional>
#include <string>

#include "game/autoplay/LevelRunner.h"
#include "game/autoplay/LevelTrack.h"

namespace solver {

struct SolveOptions {
  std::string assetsDir;
  double probeSeconds = 150;  // how far ahead plans may reach
  int maxAttempts = 24;
  std::function<void(const std::string&)> log;  // progress lines, when set
  bool verbose = false;                         // also each plan and what caught the cat
};

struct SolveResult {
  std::string scene;
  std::string kind;
  bool won = false;
  LevelTrack track;
  int attempts = 0;
  double seconds = 0;  // game seconds from the start to the win
  LevelCensus census;
  int coins = 0;                 // coins the winning run picked up
  int caution = 0;               // how careful the winning plan was (0 bold to 3 careful)
  int careful = 3, boldest = 3;  // the cautions the attempts were planned at, from the first to the last
  std::string problem;           // why it was not solved
};

SolveResult SolveLevel(const std::string& sourcePath, const SolveOptions& options);

// Seconds from the start until an officer could first see the cat where it starts (`horizon` when
// none does by then): a level must give the player a moment before the first danger.
double StartSafeSeconds(const std::string& sourcePath, const std::string& assetsDir, double horizon);

}  // namespace solver
