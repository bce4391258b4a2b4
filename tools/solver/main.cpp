// solver: finds and checks the winning track of every level, headless, one process per level.
//
//   solver [--levels DIR] [--assets DIR] [--jobs N] [--force] [--stats FILE] [-v] [LEVEL...]
//
// LEVEL is a scene name ("Level 12") or a source file; by default every *.lvl in the levels folder.
// A level whose track still wins is only replayed; the others (all with --force) are solved and get
// a new <source>.track beside their source. Afterwards STATS.md in the levels folder lists every
// level: officers, hazards, pets, play time and coins of its track. The exit status is 1 when a
// level stays unsolved.
//
// Internal: solver --one SOURCE --result FILE [--replay]   (one level, in a child process)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "Solver.h"
#include "engine/core/Log.h"
#include "game/autoplay/LevelRunner.h"
#include "game/autoplay/LevelTrack.h"

#ifndef TIPTOE_SOURCE_DIR
#define TIPTOE_SOURCE_DIR "."
#endif

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Row {
  std::string scene, kind, status;
  int officers = 0, hazards = 0, pets = 0, coins = 0, attempts = 0, caution = -1;
  double seconds = 0, waiting = 0, safeStart = 0;
  std::string problem;
};

std::string Field(const std::string& s) {
  std::string out = s;
  std::replace(out.begin(), out.end(), '\t', ' ');
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}

void WriteRow(const std::string& path, const Row& r) {
  std::ofstream o(path);
  o << Field(r.scene) << "\t" << r.kind << "\t" << r.status << "\t" << r.officers << "\t" << r.hazards << "\t" << r.pets
    << "\t" << r.coins << "\t" << r.attempts << "\t" << r.seconds << "\t" << r.waiting << "\t" << r.safeStart << "\t"
    << r.caution << "\t" << Field(r.problem) << "\n";
}

bool ReadRow(const std::string& path, Row& r) {
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line)) return false;
  std::vector<std::string> f;
  std::stringstream ss(line);
  std::string part;
  while (std::getline(ss, part, '\t')) f.push_back(part);
  if (f.size() < 12) return false;
  r.scene = f[0];
  r.kind = f[1];
  r.status = f[2];
  r.officers = std::stoi(f[3]);
  r.hazards = std::stoi(f[4]);
  r.pets = std::stoi(f[5]);
  r.coins = std::stoi(f[6]);
  r.attempts = std::stoi(f[7]);
  r.seconds = std::stod(f[8]);
  r.waiting = std::stod(f[9]);
  r.safeStart = std::stod(f[10]);
  r.caution = std::stoi(f[11]);
  r.problem = f.size() > 12 ? f[12] : "";
  return true;
}

std::string SceneOf(const fs::path& source) {
  std::ifstream in(source);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("scene:", 0) == 0) {
      std::string s = line.substr(6);
      s.erase(0, s.find_first_not_of(" \t"));
      s.erase(s.find_last_not_of(" \t\r") + 1);
      return s;
    }
  return source.stem().string();
}

// Level order of the game: ordinary levels, then bonus, then rescue, each by number.
std::pair<int, int> Order(const std::string& scene) {
  const int kind = scene.rfind("LevelBonus ", 0) == 0 ? 1 : scene.rfind("LevelRescue ", 0) == 0 ? 2 : 0;
  const size_t space = scene.rfind(' ');
  int n = 0;
  try {
    n = std::stoi(scene.substr(space + 1));
  } catch (const std::exception&) {
  }
  return {kind, n};
}

// Seconds of a track with the stick let go.
double StillSeconds(const LevelTrack& track) {
  int frames = 0;
  for (const auto& s : track.segments)
    if (s.horizontal == 0 && s.vertical == 0) frames += s.frames;
  return frames / 60.0;
}

constexpr double kSafeStartHorizon = 30;

int RunOne(const std::string& source, const std::string& resultPath, const std::string& assets, bool replayOnly,
           bool verbose) {
  engine::LogCapture quiet;
  Row row;
  const std::string scene = SceneOf(source);
  const fs::path trackPath = fs::path(source).parent_path() / LevelTrack::FileName(scene);
  row.scene = scene;
  std::optional<LevelTrack> track;
  if (replayOnly) {
    track = LevelTrack::Load(trackPath.string(), &row.problem);
  } else {
    solver::SolveOptions options;
    options.assetsDir = assets;
    if (verbose) options.log = [&](const std::string& line) { std::fprintf(stderr, "[%s] %s\n", scene.c_str(), line.c_str()); };
    options.verbose = verbose;
    const solver::SolveResult r = solver::SolveLevel(source, options);
    row.attempts = r.attempts;
    row.caution = r.caution;
    row.problem = r.problem;
    if (r.won) {
      track = r.track;
      if (!r.track.Save(trackPath.string(), &row.problem)) track.reset();
    }
  }
  row.status = "unsolved";
  if (track) {
    const LevelReplay replay = ReplayTrack(*track, LevelRunnerOptions{12345, assets});
    row.officers = replay.census.officers;
    row.hazards = replay.census.hazards;
    row.pets = replay.pets;
    row.coins = replay.coins;
    row.seconds = replay.Seconds();
    row.waiting = StillSeconds(*track);
    row.safeStart = solver::StartSafeSeconds(source, assets, kSafeStartHorizon);
    if (replay.Passed(*track)) row.status = "won";
    else row.problem = "the stored track ends " + std::string(LevelOutcomeName(replay.outcome));
  }
  if (row.status != "won")
    for (const auto& e : quiet.Entries())
      if (e.level == engine::LogLevel::Error) {
        row.problem += " (" + e.text + ")";
        break;
      }
  std::string kind = "Single";
  if (scene.rfind("LevelBonus ", 0) == 0) kind = "Bonus";
  if (scene.rfind("LevelRescue ", 0) == 0) kind = "Rescue";
  row.kind = kind;
  WriteRow(resultPath, row);
  return row.status == "won" ? 0 : 1;
}

void WriteStats(const fs::path& path, std::vector<Row> rows) {
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return Order(a.scene) < Order(b.scene); });
  std::ofstream o(path);
  o << "# Level statistics\n\n";
  o << "Written by `tools/solver` from the stored winning tracks (`*.track`): the officers and hazards\n";
  o << "(electric floors, laser walls, turrets) each level holds, the pets following at the finish, the\n";
  o << "coins the track picks up, the game seconds from the start to the win and how many of them the\n";
  o << "cat stands still, and how long the cat's start stays out of every officer's sight (capped at 30).\n\n";
  double total = 0, longest = 0;
  int won = 0;
  for (const Row& r : rows)
    if (r.status == "won") {
      ++won;
      total += r.seconds;
      longest = std::max(longest, r.seconds);
    }
  char buf[256];
  std::snprintf(buf, sizeof buf, "%d of %zu levels won; play time %.0f s in all, %.1f s on average, %.1f s at most.\n\n",
                won, rows.size(), total, won ? total / won : 0.0, longest);
  o << buf;
  o << "| Scene | Kind | Officers | Hazards | Pets | Coins | Play time (s) | Standing (s) | Safe start (s) | Result |\n";
  o << "|---|---|---:|---:|---:|---:|---:|---:|---:|---|\n";
  for (const Row& r : rows) {
    std::snprintf(buf, sizeof buf, "| %s | %s | %d | %d | %d | %d | %.1f | %.1f | %.1f | %s |\n", r.scene.c_str(),
                  r.kind.c_str(), r.officers, r.hazards, r.pets, r.coins, r.seconds, r.waiting, r.safeStart,
                  r.status == "won" ? "won" : (r.status + ": " + r.problem).c_str());
    o << buf;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string levels = TIPTOE_SOURCE_DIR "/content/levels";
  std::string assets = TIPTOE_SOURCE_DIR "/assets";
  std::string one, resultPath, statsPath;
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  bool force = false, replayOnly = false, verbose = false;
  std::vector<std::string> wanted;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "solver: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return args[++i];
    };
    if (a == "--levels") levels = value();
    else if (a == "--assets") assets = value();
    else if (a == "--jobs") jobs = std::max(1, std::atoi(value().c_str()));
    else if (a == "--force") force = true;
    else if (a == "--stats") statsPath = value();
    else if (a == "--one") one = value();
    else if (a == "--result") resultPath = value();
    else if (a == "--replay") replayOnly = true;
    else if (a == "-v") verbose = true;
    else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "solver: unknown option %s\n", a.c_str());
      return 2;
    } else wanted.push_back(a);
  }
  if (!one.empty()) return RunOne(one, resultPath, assets, replayOnly, verbose);

  // The levels and what to do with each.
  std::vector<fs::path> sources;
  for (const auto& e : fs::directory_iterator(levels))
    if (e.path().extension() == ".lvl") sources.push_back(e.path());
  std::sort(sources.begin(), sources.end(),
            [](const fs::path& a, const fs::path& b) { return Order(SceneOf(a)) < Order(SceneOf(b)); });
  auto isWanted = [&](const fs::path& p) {
    if (wanted.empty()) return true;
    const std::string scene = SceneOf(p);
    for (const auto& w : wanted)
      if (w == scene || fs::path(w).filename() == p.filename()) return true;
    return false;
  };
  const fs::path scratch = fs::temp_directory_path() / ("tiptoe-solver-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  struct Job {
    fs::path source;
    bool replay;
    fs::path result;
    pid_t pid = 0;
  };
  std::vector<Job> queue;
  for (const auto& s : sources) {
    const bool solve = isWanted(s) && (force || !fs::exists(s.parent_path() / LevelTrack::FileName(SceneOf(s))));
    queue.push_back({s, !solve, scratch / (s.stem().string() + ".result")});
  }
  // Replays first for levels we were asked about, so a broken stored track gets solved again.
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  auto spawn = [&](Job& job) {
    std::vector<std::string> a = {self, "--one", job.source.string(), "--result", job.result.string(), "--assets", assets};
    if (job.replay) a.push_back("--replay");
    if (verbose) a.push_back("-v");
    std::vector<char*> cargs;
    for (auto& s : a) cargs.push_back(s.data());
    cargs.push_back(nullptr);
    if (posix_spawn(&job.pid, self.c_str(), nullptr, nullptr, cargs.data(), environ) != 0) job.pid = -1;
  };
  auto runAll = [&](std::vector<Job*> list) {
    size_t next = 0;
    int running = 0;
    std::map<pid_t, Job*> live;
    while (next < list.size() || running > 0) {
      while (running < jobs && next < list.size()) {
        Job* job = list[next++];
        spawn(*job);
        if (job->pid > 0) {
          live[job->pid] = job;
          ++running;
        }
      }
      int status = 0;
      const pid_t done = wait(&status);
      if (done <= 0) break;
      if (live.erase(done)) --running;
    }
  };
  std::vector<Job*> all;
  for (auto& j : queue) all.push_back(&j);
  runAll(all);
  // A stored track that no longer wins is solved again, when the level was asked for.
  std::vector<Job*> again;
  for (auto& j : queue) {
    Row r;
    if (j.replay && isWanted(j.source) && (!ReadRow(j.result.string(), r) || r.status != "won")) {
      j.replay = false;
      again.push_back(&j);
    }
  }
  if (!again.empty()) {
    std::fprintf(stderr, "solver: %zu stored tracks fail; solving them again\n", again.size());
    runAll(again);
  }

  std::vector<Row> rows;
  int unsolved = 0;
  for (auto& j : queue) {
    Row r;
    if (!ReadRow(j.result.string(), r)) {
      r.scene = SceneOf(j.source);
      r.status = "unsolved";
      r.problem = "the solver stopped without a result";
    }
    if (r.status != "won") {
      ++unsolved;
      std::fprintf(stderr, "solver: %s: %s: %s\n", r.scene.c_str(), r.status.c_str(), r.problem.c_str());
    } else if (!j.replay) {
      std::printf("%-16s won in %5.1f s after %d attempt(s) at caution %d\n", r.scene.c_str(), r.seconds, r.attempts,
                  r.caution);
    }
    rows.push_back(r);
  }
  WriteStats(statsPath.empty() ? fs::path(levels) / "STATS.md" : fs::path(statsPath), rows);
  fs::remove_all(scratch);
  std::printf("%zu levels, %d unsolved\n", rows.size(), unsolved);
  return unsolved ? 1 : 0;
}
