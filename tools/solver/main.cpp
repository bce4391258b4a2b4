// solver: finds and checks the winning track of every level, headless, one process per level.
//
//   solver [--levels DIR] [--assets DIR] [--jobs N] [--force] [--gates] [--stats FILE] [-v] [LEVEL...]
//
// --gates solves every named level afresh and checks it as a level worth keeping: each of the cat's
// mechanics in it is needed (without it the level is lost or at least 25 % slower), a route that
// ignores the officers' sight is caught (from Level 4, bonus levels excepted), the play time fits
// (at least 15 s from Level 10, 20 to 45 s from Level 30), and from Level 30 on at least 30 % of the
// levels need a bolder plan than the most careful one. It prints a line per level as it finishes,
// writes the verdicts into STATS.md, reports the largest wall overlap of two levels played within
// 20 of each other, and exits with 1 when a gate fails.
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

#include "Gates.h"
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
  // Gate results (with --gates).
  std::string layout = "-", patrols = "-", required = "-", police = "-";
  bool gated = false, needsHold = true, policeHolds = true;
  bool peak = false;  // drawn as a peak of the difficulty's sawtooth (its source says "(peak)")
  std::string wallsLike;  // an earlier level (within 20) whose walls this one repeats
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
    << r.caution << "\t" << Field(r.problem) << "\t" << Field(r.layout) << "\t" << Field(r.patrols) << "\t"
    << Field(r.required) << "\t" << Field(r.police) << "\t" << r.gated << "\t" << r.needsHold << "\t" << r.policeHolds
    << "\t" << r.peak << "\n";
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
  if (f.size() >= 20) {
    r.layout = f[13];
    r.patrols = f[14];
    r.required = f[15];
    r.police = f[16];
    r.gated = f[17] == "1";
    r.needsHold = f[18] == "1";
    r.policeHolds = f[19] == "1";
  }
  r.peak = f.size() > 20 && f[20] == "1";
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

// The level's number in its kind ("Level 12" -> 12).
int NumberOf(const std::string& scene) { return Order(scene).second; }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

// Each of the cat's mechanics in the level: solved again without it.
void CheckMechanics(const std::string& source, const std::string& assets, Row& row) {
  const std::string text = ReadText(source);
  const auto mechanics = solver::MechanicsOf(text);
  row.required = mechanics.empty() ? "-" : "";
  row.needsHold = true;
  const fs::path scratch = fs::temp_directory_path() / ("tiptoe-gates-" + std::to_string(getpid()));
  solver::VariantAssets variant(assets, scratch.string());
  for (const auto& m : mechanics) {
    std::string path, problem, verdict;
    bool needed = false;
    if (m.scenery) {
      row.required += (row.required.empty() ? "" : "; ") + m.name + " scenery, no rule";
      continue;
    }
    if (!variant.Write(solver::WithoutMechanic(text, m), &path, &problem)) {
      verdict = "does not build without it";
      needed = true;
    } else {
      solver::SolveOptions options;
      options.assetsDir = variant.Dir();
      options.maxAttempts = 12;
      const solver::SolveResult r = solver::SolveLevel(path, options);
      char buf[64];
      if (!r.won) {
        verdict = "lost";
        needed = true;
      } else {
        const double slower = row.seconds > 0 ? (r.seconds / row.seconds - 1) * 100 : 0;
        std::snprintf(buf, sizeof buf, "%+.0f %%", slower);
        verdict = buf;
        needed = slower >= 25;
        if (!needed) verdict += " (not needed)";
      }
    }
    row.required += (row.required.empty() ? "" : "; ") + m.name + " " + verdict;
    row.needsHold = row.needsHold && needed;
  }
}

int RunOne(const std::string& source, const std::string& resultPath, const std::string& assets, bool replayOnly,
           bool verbose, bool gates) {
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
  {
    const std::string text = ReadText(source);
    row.layout = solver::LayoutOf(text);
    row.patrols = solver::PatrolKindsOf(text);
    row.peak = solver::MarkedPeak(text);
  }
  if (gates && row.status == "won") {
    row.gated = true;
    std::string note;
    const LevelOutcome blind = solver::IgnorePoliceOutcome(source, assets, &note);
    row.police = blind == LevelOutcome::Lost ? "caught" : blind == LevelOutcome::Won ? "won" : "no route";
    const bool policeGate = kind != "Bonus" && (kind == "Rescue" || NumberOf(scene) > 3);
    row.policeHolds = !policeGate || blind != LevelOutcome::Won;
    CheckMechanics(source, assets, row);
  }
  WriteRow(resultPath, row);
  return row.status == "won" ? 0 : 1;
}

// Where the flow plays a level: ordinary level n at n, rescue k after ordinary level 5k, bonus k
// after ordinary level 9k.
double PlayedAt(const std::string& scene) {
  const auto [kind, n] = Order(scene);
  return kind == 0 ? n : kind == 2 ? 5.0 * n + 0.5 : 9.0 * n + 0.6;
}

// The wall cells a player sees: walls next to something that is not a wall.
std::vector<std::string> VisibleWalls(const fs::path& source) {
  std::vector<std::string> map;
  std::istringstream in(ReadText(source));
  std::string line;
  bool inMap = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (inMap) map.push_back(line);
    else if (line == "---") inMap = true;
  }
  auto at = [&](int x, int y) {
    if (y < 0 || y >= static_cast<int>(map.size()) || x < 0 || x >= static_cast<int>(map[y].size())) return '#';
    return map[y][x] == ' ' ? '#' : map[y][x];
  };
  std::vector<std::string> walls = map;
  for (int y = 0; y < static_cast<int>(map.size()); ++y)
    for (int x = 0; x < static_cast<int>(map[y].size()); ++x) {
      bool visible = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) visible = visible || at(x + dx, y + dy) != '#';
      walls[y][x] = map[y][x] == '#' && visible ? '#' : '.';
    }
  return walls;
}

struct Overlap {
  double share = 0;
  std::string a, b;
  std::map<std::string, std::string> repeats;  // scene -> an earlier-played level sharing > 80 % of its walls
};

// The largest share of wall cells two levels played within 20 of each other have in common (of the
// level with more walls), maps laid on each other at their top left corner.
Overlap LargestWallOverlap(const std::vector<fs::path>& sources) {
  struct Walls {
    std::string scene;
    double at;
    std::vector<std::string> cells;
    int count = 0;
  };
  std::vector<Walls> all;
  for (const auto& s : sources) {
    Walls w{SceneOf(s), PlayedAt(SceneOf(s)), VisibleWalls(s), 0};
    for (const auto& r : w.cells) w.count += static_cast<int>(std::count(r.begin(), r.end(), '#'));
    all.push_back(std::move(w));
  }
  Overlap best;
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      if (std::abs(all[i].at - all[j].at) > 20) continue;
      int both = 0;
      for (size_t y = 0; y < all[i].cells.size() && y < all[j].cells.size(); ++y)
        for (size_t x = 0; x < all[i].cells[y].size() && x < all[j].cells[y].size(); ++x)
          both += all[i].cells[y][x] == '#' && all[j].cells[y][x] == '#';
      const double share = static_cast<double>(both) / std::max(1, std::max(all[i].count, all[j].count));
      if (share > best.share) best.share = share, best.a = all[i].scene, best.b = all[j].scene;
      if (share > 0.8) {
        const bool iLater = all[i].at > all[j].at;
        best.repeats[iLater ? all[i].scene : all[j].scene] = iLater ? all[j].scene : all[i].scene;
      }
    }
  return best;
}

struct GateSummary {
  int failed = 0;
  std::vector<std::string> lines;
};

// The gates of one level, as the words of its last column ("" when all hold).
std::string FailedGates(const Row& r) {
  std::string out;
  auto add = [&](const std::string& g) { out += (out.empty() ? "" : ", ") + g; };
  if (r.status != "won") return r.status + ": " + r.problem;
  const int n = NumberOf(r.scene);
  if (r.gated && !r.needsHold) add("a mechanic is not needed");
  if (r.gated && !r.policeHolds) add("ignoring the police wins");
  if (!r.wallsLike.empty()) add("walls like " + r.wallsLike);
  // The peaks of the difficulty's sawtooth from Level 30 on are the tight ones: they need a bolder
  // plan than the most careful. The generator marks them in the source; a teaching level in a
  // peak's slot is drawn calm and is no peak.
  if (r.kind == "Single" && n >= 30 && r.peak && r.caution >= 3) add("a peak level the most careful plan wins");
  if (r.kind != "Bonus") {
    const int at = r.kind == "Rescue" ? 5 * n : n;
    if (at >= 10 && r.seconds < 15) add("shorter than 15 s");
    if (at >= 30 && (r.seconds < 20 || r.seconds > 45)) add("outside 20-45 s");
  }
  return out;
}

void WriteStats(const fs::path& path, std::vector<Row> rows, bool gates, const Overlap& overlap) {
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return Order(a.scene) < Order(b.scene); });
  std::ofstream o(path);
  o << "# Level statistics\n\n";
  o << "Written by `tools/solver` from fresh solves (`solver --gates`, see README.md): per level its layout,\n";
  o << "the kinds of its officers' patrols, the officers and hazards (electric floors, laser walls, turrets) it\n";
  o << "holds, the pets following at the finish, the coins the track picks up, the game seconds from the\n";
  o << "start to the win and how many of them the cat stands still, how long the cat's start stays out of\n";
  o << "every officer's sight (capped at 30), the caution of the winning plan (3 the most careful, 0 the\n";
  o << "boldest), each of the cat's mechanics with the result of solving the level without it, and how a\n";
  o << "route that ignores the officers' sight ends. The last column names the gates a level fails.\n\n";
  double total = 0, longest = 0;
  int won = 0, late = 0, lateBold = 0, failing = 0;
  for (const Row& r : rows) {
    if (r.status == "won") {
      ++won;
      total += r.seconds;
      longest = std::max(longest, r.seconds);
    }
    if (!FailedGates(r).empty()) ++failing;
    if (r.kind == "Single" && NumberOf(r.scene) >= 30) {
      ++late;
      if (r.status == "won" && r.caution < 3) ++lateBold;
    }
  }
  char buf[512];
  std::snprintf(buf, sizeof buf, "%d of %zu levels won; play time %.0f s in all, %.1f s on average, %.1f s at most.\n\n",
                won, rows.size(), total, won ? total / won : 0.0, longest);
  o << buf;
  if (gates) {
    std::snprintf(buf, sizeof buf,
                  "Gates: %d of %zu levels pass every gate of their own. Tightness: %d of %d ordinary levels from "
                  "Level 30 (%.0f %%) are lost by the most careful plan (at least 30 %% wanted). Largest wall overlap "
                  "of two levels played within 20 of each other: %.0f %% (%s and %s; at most 80 %% wanted).\n\n",
                  static_cast<int>(rows.size()) - failing, rows.size(), lateBold, late,
                  late ? 100.0 * lateBold / late : 0.0, overlap.share * 100, overlap.a.c_str(), overlap.b.c_str());
    o << buf;
  }
  o << "| Scene | Kind | Layout | Patrols | Officers | Hazards | Pets | Coins | Play time (s) | Standing (s) | Safe start (s) "
       "| Caution | Required mechanics | Ignoring police | Gates |\n";
  o << "|---|---|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---|---|---|\n";
  for (const Row& r : rows) {
    const std::string failed = FailedGates(r);
    std::snprintf(buf, sizeof buf, "| %s | %s | %s | %s | %d | %d | %d | %d | %.1f | %.1f | %.1f | %d | %s | %s | %s |\n",
                  r.scene.c_str(), r.kind.c_str(), r.layout.c_str(), r.patrols.c_str(), r.officers, r.hazards, r.pets,
                  r.coins, r.seconds, r.waiting, r.safeStart, r.caution, r.required.c_str(), r.police.c_str(),
                  failed.empty() ? "pass" : failed.c_str());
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
  bool force = false, replayOnly = false, verbose = false, gates = false;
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
    else if (a == "--gates") gates = true;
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
  if (!one.empty()) return RunOne(one, resultPath, assets, replayOnly, verbose, gates);
  if (gates) force = true;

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
    if (gates && !isWanted(s)) continue;  // a gate run checks only the levels it names
    const bool solve = isWanted(s) && (force || !fs::exists(s.parent_path() / LevelTrack::FileName(SceneOf(s))));
    queue.push_back({s, !solve, scratch / (s.stem().string() + ".result")});
  }
  // Replays first for levels we were asked about, so a broken stored track gets solved again.
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  auto spawn = [&](Job& job) {
    std::vector<std::string> a = {self, "--one", job.source.string(), "--result", job.result.string(), "--assets", assets};
    if (job.replay) a.push_back("--replay");
    if (gates && !job.replay) a.push_back("--gates");
    if (verbose) a.push_back("-v");
    std::vector<char*> cargs;
    for (auto& s : a) cargs.push_back(s.data());
    cargs.push_back(nullptr);
    if (posix_spawn(&job.pid, self.c_str(), nullptr, nullptr, cargs.data(), environ) != 0) job.pid = -1;
  };
  auto runAll = [&](std::vector<Job*> list) {
    size_t next = 0;
    int running = 0, finished = 0;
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
      if (auto it = live.find(done); it != live.end()) {
        --running;
        ++finished;
        Row r;
        if (gates && !it->second->replay && ReadRow(it->second->result.string(), r)) {
          const std::string failed = FailedGates(r);
          std::printf("[%3d/%3zu] %-16s %s %5.1f s caution %d; police %s; %s -> %s\n", finished, list.size(),
                      r.scene.c_str(), r.status.c_str(), r.seconds, r.caution, r.police.c_str(), r.required.c_str(),
                      failed.empty() ? "pass" : failed.c_str());
          std::fflush(stdout);
        }
        live.erase(it);
      }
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
  Overlap overlap;
  if (gates) {
    overlap = LargestWallOverlap(sources);
    for (Row& r : rows)
      if (auto it = overlap.repeats.find(r.scene); it != overlap.repeats.end()) {
        r.wallsLike = it->second;
        std::printf("%-16s repeats the walls of %s -> walls like %s\n", r.scene.c_str(), it->second.c_str(), it->second.c_str());
      }
    std::printf("largest wall overlap within 20 levels: %.0f %% (%s and %s)\n", overlap.share * 100, overlap.a.c_str(),
                overlap.b.c_str());
  }
  int gateFailures = 0;
  for (const Row& r : rows)
    if (gates && isWanted(fs::path(r.scene)) && !FailedGates(r).empty()) ++gateFailures;
  WriteStats(statsPath.empty() ? fs::path(levels) / "STATS.md" : fs::path(statsPath), rows, gates, overlap);
  fs::remove_all(scratch);
  std::printf("%zu levels, %d unsolved\n", rows.size(), unsolved);
  if (gates) std::printf("%d levels fail a gate\n", gateFailures);
  return unsolved || gateFailures ? 1 : 0;
}
