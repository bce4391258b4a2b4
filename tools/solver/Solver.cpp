// Solver: the probe-plan-play loop with learned sightings and rising caution.
#include "Solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "DangerMap.h"
#include "Executor.h"
#include "LevelGrid.h"
#include "LevelSource.h"
#include "Planner.h"
#include "Shot.h"

namespace solver {

namespace {

// One cell to keep out of, and the window for it in planner ticks rather than frames. SolveLevel
// passes these to DangerMap::Forbid.
struct Forbidden {
  int cell, from, to;
};

// Caution levels, from bold to careful.
const Caution kCautions[] = {
    {5.0f, 0.25f, 2, 0.3f, 0.5f},
    {8.0f, 0.4f, 3, 0.35f, 0.6f},
    {12.0f, 0.6f, 5, 0.4f, 0.75f},
    {18.0f, 0.9f, 8, 0.45f, 0.9f},
};
// The top index is the most careful row. SolveLevel starts there and gets bolder by counting down,
// so the rows of kCautions must stay in order.
constexpr int kCautionLevels = static_cast<int>(std::size(kCautions));

}  // namespace

namespace {
// Leaves `source` untouched and sets `problem` when it returns false. Only a SourceError is turned
// into a message; other exceptions pass to the caller.
bool ReadSource(const std::string& path, levelc::LevelSource& source, std::string& problem) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = "cannot read " + path;
    return false;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  try {
    source = levelc::Parse(path, buf.str());
  } catch (const levelc::SourceError& e) {
    problem = e.what();
    return false;
  }
  return true;
}
}  // namespace

// Seconds the cat can stay on its start cell before it is seen. 0 also stands for a source that
// cannot be read or a scene that does not load.
double StartSafeSeconds(const std::string& sourcePath, const std::string& assetsDir, double horizon) {
  levelc::LevelSource source;
  std::string problem;
  if (!ReadSource(sourcePath, source, problem)) return 0;
  const Probe probe = RunProbe(source.scene, assetsDir, static_cast<int>(horizon * 60));
  if (!probe.loaded) return 0;
  const LevelGrid grid(source, probe.catSpeed);
  // All five values are zero, below even the boldest row of kCautions, so the result leaves out
  // the caution that SolveLevel plans with.
  const DangerMap plain(grid, probe, Caution{0, 0, 0, 0, 0});
  // Ends at the first tick that sees the cat, or at plain.Ticks() when none does, so the result is
  // capped by the probed time.
  int t = 0;
  while (t < plain.Ticks() && !plain.CatSeen(grid.CatCell(), t)) ++t;
  return t * kTickSeconds;
}

// Probes the level once, then plans and plays until a win replays alike. What a failed play
// teaches is kept in `learned` or in the planner, so the next plan differs.
SolveResult SolveLevel(const std::string& sourcePath, const SolveOptions& options) {
  SolveResult result;
  auto log = [&](const std::string& line) {
    if (options.log) options.log(line);
  };
  levelc::LevelSource source;
  if (!ReadSource(sourcePath, source, result.problem)) return result;
  result.scene = source.scene;
  result.kind = source.kind;

  const int probeFrames = static_cast<int>(options.probeSeconds * 60);
  const Probe probe = RunProbe(source.scene, options.assetsDir, probeFrames);
  if (!probe.loaded) {
    result.problem = "the scene '" + source.scene + "' does not load";
    return result;
  }
  result.census = probe.census;
  const LevelGrid grid(source, probe.catSpeed);
  // The planner and the shot model keep references to `grid`, and the shot model one to `probe`,
  // so both must outlive the loop below.
  Planner planner(grid);
  const ShotModel shots(grid, probe);
  if (grid.UsedFlags() & kCannon) planner.UseCannon(&shots);

  // A bonus level is for coins: the route picks them up on the way.
  std::vector<int> stops;
  if (grid.Bonus()) {
    std::vector<int> coins;
    for (int cell = 0; cell < grid.Cells(); ++cell)
      if (grid.At(cell) == 'o') coins.push_back(cell);
    stops = planner.Tour(coins);
  }

  std::vector<Forbidden> learned;
  int caution = kCautionLevels - 1;
  result.careful = result.boldest = caution;
  int failuresAtCaution = 0;
  for (int attempt = 1; attempt <= options.maxAttempts; ++attempt) {
    result.attempts = attempt;
    result.careful = std::max(result.careful, caution);
    result.boldest = std::min(result.boldest, caution);
    // Built anew for each attempt: the caution may have changed, and sightings dropped from
    // `learned` must no longer forbid anything.
    DangerMap danger(grid, probe, kCautions[caution]);
    for (const Forbidden& f : learned) danger.Forbid(f.cell, f.from, f.to);
    std::optional<Plan> plan = planner.Solve(danger, stops);
    if (!plan) {
      log("attempt " + std::to_string(attempt) + ": no route at caution " + std::to_string(caution));
      // A level without a route is left at once, without waiting for four failures, but the try
      // still uses up an attempt.
      if (caution > 0) {
        --caution;
        failuresAtCaution = 0;
        continue;
      }
      // Rounding up drops 3 of 5 entries and the last one of 1, so the list shrinks each time. New
      // entries go to the back, so the front is the oldest.
      if (!learned.empty()) {
        // Forget the oldest half of what was learned and try again.
        learned.erase(learned.begin(), learned.begin() + static_cast<long>((learned.size() + 1) / 2));
        continue;
      }
      // With caution at 0 and nothing learned left to drop, another attempt would plan from the
      // same inputs.
      result.problem =
          "no safe route within " + std::to_string(static_cast<int>(options.probeSeconds)) + " s";
      return result;
    }
    if (options.verbose) {
      std::string line = "plan:";
      for (const PlanStep& step : plan->steps) {
        // Four ints of up to 11 characters and 7 other characters make 51, which fits with the
        // terminator.
        char buf[64];
        std::snprintf(buf, sizeof buf, " %c(%d,%d)@%d-%d",
                      step.kind == PlanStep::Kind::Wait    ? 'W'
                      : step.kind == PlanStep::Kind::Bump  ? 'B'
                      : step.kind == PlanStep::Kind::Shoot ? 'S'
                      : step.kind == PlanStep::Kind::Drift ? 'D'
                                                           : 'M',
                      grid.Col(step.to), grid.Row(step.to), step.t0, step.t1);
        line += buf;
      }
      log(line);
    }
    Execution ex = Execute(grid, *plan, options.assetsDir);
    // A rescue level counts as won only with three pets freed; a win with fewer falls through to
    // the last branch below.
    const bool petsOk = !grid.Rescue() || ex.pets >= 3;
    if (ex.outcome == LevelOutcome::Won && petsOk) {
      // The same track in a fresh runner must give the same win.
      const LevelReplay replay = ReplayTrack(ex.track, LevelRunnerOptions{12345, options.assetsDir});
      // The frame count must match as well as the outcome. A mismatch ends the search instead of
      // costing one more attempt.
      if (!replay.Passed(ex.track) || replay.frames != ex.frames) {
        result.problem = "the winning track does not replay the same way (" +
                         std::string(LevelOutcomeName(replay.outcome)) + " after " +
                         std::to_string(replay.frames) + " frames)";
        return result;
      }
      result.won = true;
      result.track = ex.track;
      result.seconds = ex.frames / 60.0;
      result.coins = replay.coins;
      result.caution = caution;
      log("attempt " + std::to_string(attempt) + ": won in " + std::to_string(result.seconds) + " s");
      return result;
    }
    std::string why = ex.missedShot   ? "a shot missed"
                      : ex.missedPush ? "a push missed"
                      : ex.stuck      ? "stuck"
                                      : std::string(LevelOutcomeName(ex.outcome));
    log("attempt " + std::to_string(attempt) + ": " + why + " at frame " + std::to_string(ex.frames) +
        " (plan " + std::to_string(plan->EndTick() * kFramesPerTick) + " frames, caution " +
        std::to_string(caution) + ")");
    // The order decides what is learned: after a missed shot or push the plan no longer holds, so
    // any sightings from the same run are ignored.
    if (ex.missedShot) {
      if (options.verbose)
        log("the shot from (" + std::to_string(grid.Col(ex.missed.from)) + "," +
            std::to_string(grid.Row(ex.missed.from)) + ") missed");
      // A shot due at tick 100 is banned from 92 to 108. Bans stay in the planner for the whole
      // solve, even when sightings are forgotten.
      planner.BanShot(ex.missed.from, ex.missed.dir, ex.missed.fire - 8, ex.missed.fire + 8);
    } else if (ex.missedPush) {
      planner.BanStep(ex.missed.from, ex.missed.to, ex.missed.t0 - 8, ex.missed.t0 + 8);
    } else if (ex.stuck && ex.stuckCell >= 0) {
      // Unlike a ban, this has no time window: the cell stays closed for the remaining attempts.
      planner.Block(ex.stuckCell);
    } else if (ex.outcome == LevelOutcome::Lost) {
      // Sightings are learned in ticks, so the frame of the loss is converted first. A loss at
      // tick 50 forbids the cells near each sighting from 38 to 58.
      const int tick = ex.frames / kFramesPerTick;
      if (options.verbose) log(ex.report);
      for (const Sighting& s : ex.sightings)
        for (int cell = 0; cell < grid.Cells(); ++cell) {
          const Point c = grid.Centre(cell);
          // Cells are one unit apart, so a sighting at a cell's centre takes in that cell and its
          // four direct neighbours, but not the diagonal ones at about 1.41.
          if (std::hypot(c.x - s.where.x, c.z - s.where.z) < 1.05f)
            learned.push_back({cell, tick - 12, tick + 8});
        }
    } else if (ex.outcome == LevelOutcome::Won) {
      result.problem = "won without the three pets";
      return result;
    }
    // Learning goes on at the same caution; a plan that keeps failing tries a bolder one.
    if (++failuresAtCaution >= 4 && caution > 0) {
      --caution;
      failuresAtCaution = 0;
    }
  }
  result.problem = "no win after " + std::to_string(options.maxAttempts) + " attempts";
  return result;
}

}  // namespace solver
