// solver: finds and checks the winning track of every level, headless, one process per level.
//
//   solver [--levels DIR] [--assets DIR] [--jobs N] [--force] [--gates] [--stats FILE] [-v] [LEVEL...]
//
// --gates solves every named level afresh and checks it as a level worth keeping: each of the cat's
// mechanics in it is needed (without it, solved with the level's own attempts, the level is lost or
// at least 25 % slower), routes that ignore the officers' sight are caught (from Level 4, bonus
// levels excepted; from Level 10 and in rescue levels also when they start after any wait up to
// 10 s), the play time fits (15 to 60 s from Level 10, 20 to 45 s from Level 30), no level played
// within 10 of it shares more than 70 % of its floor, no layout comes three times in a row, and from
// Level 30 on at least 30 % of the levels need a bolder plan than the most careful one. It prints a
// line per level as it finishes, writes the verdicts and the goals over the whole game (police,
// mechanics needed, turrets, comebacks, combinations, patrol kinds, near copies) into STATS.md, and
// exits with 1 when a gate fails or a goal is not met.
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
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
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
  bool peak = false;              // drawn as a peak of the difficulty's sawtooth (its source says "(peak)")
  std::string policeTried = "-";  // the routes and starts the police gate played
  std::string needed;             // the mechanics the level is lost or clearly slower without
  int neededCount = 0;
  int walkers = 0, patrolOfficers = 0;  // officers walking between two points, of all the generator named
  bool teaching = false;                // drawn to teach one new thing ("(teaching)")
  // Filled in once every level is read: the level played within 10 before or after it whose floor
  // it shares most of, and how much; and a third level of one layout in a row.
  std::string nearest = "-";
  double similarity = 0;
  bool floorRepeats = false, layoutRun = false;
};

std::string Field(const std::string& s) {
  std::string out = s;
  std::replace(out.begin(), out.end(), '\t', ' ');
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}

void WriteRow(const std::string& path, const Row& r) {
  std::ofstream o(path);
  o << Field(r.scene) << "\t" << r.kind << "\t" << r.status << "\t" << r.officers << "\t" << r.hazards << "\t"
    << r.pets << "\t" << r.coins << "\t" << r.attempts << "\t" << r.seconds << "\t" << r.waiting << "\t"
    << r.safeStart << "\t" << r.caution << "\t" << Field(r.problem) << "\t" << Field(r.layout) << "\t"
    << Field(r.patrols) << "\t" << Field(r.required) << "\t" << Field(r.police) << "\t" << r.gated << "\t"
    << r.needsHold << "\t" << r.policeHolds << "\t" << r.peak << "\t" << Field(r.policeTried) << "\t"
    << Field(r.needed) << "\t" << r.neededCount << "\t" << r.walkers << "\t" << r.patrolOfficers << "\t"
    << r.teaching << "\n";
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
  if (f.size() >= 27) {
    r.policeTried = f[21];
    r.needed = f[22];
    r.neededCount = std::stoi(f[23]);
    r.walkers = std::stoi(f[24]);
    r.patrolOfficers = std::stoi(f[25]);
    r.teaching = f[26] == "1";
  }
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

int RunOne(const std::string& source, const std::string& resultPath, const std::string& assets,
           bool replayOnly, bool verbose, bool gates) {
  engine::LogCapture quiet;
  Row row;
  const std::string scene = SceneOf(source);
  const fs::path trackPath = fs::path(source).parent_path() / LevelTrack::FileName(scene);
  row.scene = scene;
  std::optional<LevelTrack> track;
  int ownAttempts = solver::SolveOptions{}.maxAttempts;
  if (replayOnly) {
    track = LevelTrack::Load(trackPath.string(), &row.problem);
  } else {
    solver::SolveOptions options;
    options.assetsDir = assets;
    if (verbose)
      options.log = [&](const std::string& line) {
        std::fprintf(stderr, "[%s] %s\n", scene.c_str(), line.c_str());
      };
    options.verbose = verbose;
    const solver::SolveResult r = solver::SolveLevel(source, options);
    ownAttempts = options.maxAttempts;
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
    if (replay.Passed(*track))
      row.status = "won";
    else
      row.problem = "the stored track ends " + std::string(LevelOutcomeName(replay.outcome));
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
    row.teaching = text.find("(teaching)") != std::string::npos && row.layout != "hand-made";
    for (const std::string& k : solver::PatrolsOf(text)) {
      ++row.patrolOfficers;
      row.walkers += solver::PlainWalk(k);
    }
  }
  if (gates && row.status == "won") {
    row.gated = true;
    // From Level 10 on (and in every rescue level) the routes that ignore the officers' sight also
    // start late: a player who waits for a gap and then walks straight must still be caught.
    const bool policeGate = kind != "Bonus" && (kind == "Rescue" || NumberOf(scene) > 3);
    const bool waits = kind == "Rescue" || NumberOf(scene) >= 10;
    const solver::PoliceCheck blind = solver::CheckIgnoringPolice(source, assets, waits ? 10 : 0);
    row.police = blind.outcome == LevelOutcome::Lost  ? "caught"
                 : blind.outcome == LevelOutcome::Won ? "won (" + blind.winner + ")"
                                                      : "no route";
    char tried[96];
    std::snprintf(tried, sizeof tried, "%d routes x %d starts (0-%.0f s)", blind.plans, blind.waits,
                  blind.maxWait);
    row.policeTried =
        blind.outcome == LevelOutcome::Won ? std::to_string(blind.played) + " played until a win" : tried;
    row.policeHolds = !policeGate || blind.outcome != LevelOutcome::Won;
    const solver::MechanicsVerdict m = solver::CheckMechanics(source, assets, row.seconds, ownAttempts);
    row.required = m.required;
    row.needed = m.needed;
    row.neededCount = m.neededCount;
    row.needsHold = m.allNeeded;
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

// How alike the floors of levels played near each other are, and runs of one layout (bonus
// levels, which play apart, aside from the runs).
solver::FloorReview CompareFloors(const std::vector<fs::path>& sources, std::vector<Row>& rows) {
  std::vector<solver::LevelFloor> all;
  for (const auto& s : sources) {
    const std::string text = ReadText(s);
    all.push_back({SceneOf(s), solver::LayoutOf(text), PlayedAt(SceneOf(s)), solver::FloorOf(text),
                   SceneOf(s).rfind("LevelBonus ", 0) != 0});
  }
  solver::FloorReview review = solver::ReviewFloors(all);
  for (Row& r : rows)
    if (auto it = review.levels.find(r.scene); it != review.levels.end()) {
      r.nearest = it->second.nearest;
      r.similarity = it->second.share;
      r.floorRepeats = it->second.repeats;
      r.layoutRun = it->second.layoutRun;
    }
  return review;
}

// The gates of one level, as the words of its last column ("" when all hold).
std::string FailedGates(const Row& r) {
  std::string out;
  auto add = [&](const std::string& g) { out += (out.empty() ? "" : ", ") + g; };
  if (r.status != "won") return r.status + ": " + r.problem;
  const int n = NumberOf(r.scene);
  if (r.gated && !r.needsHold) add("a mechanic is not needed");
  if (r.gated && !r.policeHolds) add("ignoring the police wins");
  if (r.floorRepeats) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "floor like %s (%.0f %%)", r.nearest.c_str(), r.similarity * 100);
    add(buf);
  }
  if (r.layoutRun) add("third " + r.layout + " in a row");
  // The peaks of the difficulty's sawtooth from Level 30 on are the tight ones: they need a bolder
  // plan than the most careful. The generator marks them in the source; a teaching level in a
  // peak's slot is drawn calm and is no peak.
  if (r.kind == "Single" && n >= 30 && r.peak && r.caution >= 3)
    add("a peak level the most careful plan wins");
  if (r.kind != "Bonus") {
    const int at = r.kind == "Rescue" ? 5 * n : n;
    if (at >= 10 && (r.seconds < 15 || r.seconds > 60)) add("outside 15-60 s");
    if (at >= 30 && (r.seconds < 20 || r.seconds > 45)) add("outside 20-45 s");
  }
  return out;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char buf[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

// Where the flow plays a level, as the number of the ordinary level it is at or after.
int SlotOf(const Row& r) { return static_cast<int>(PlayedAt(r.scene)); }

std::vector<std::string> Names(const std::string& list) {
  std::vector<std::string> out;
  std::stringstream ss(list);
  std::string part;
  while (std::getline(ss, part, ','))
    if (auto b = part.find_first_not_of(' '); b != std::string::npos) out.push_back(part.substr(b));
  return out;
}

// The game-wide goals, one line each ("met" or "not met" and the figures), and how many are not met.
int Goals(const std::vector<Row>& rows, const solver::FloorReview& similarity,
          std::vector<std::string>& lines) {
  int missed = 0;
  auto goal = [&](bool met, const std::string& text) {
    missed += !met;
    lines.push_back(std::string(met ? "met" : "**not met**") + ": " + text);
  };
  // The police matter from Level 10 on, rescue levels included.
  int policeLevels = 0, policeHold = 0;
  for (const Row& r : rows)
    if (r.gated && r.kind != "Bonus" && (r.kind == "Rescue" || NumberOf(r.scene) >= 10)) {
      ++policeLevels;
      policeHold += r.policeHolds;
    }
  goal(
      policeHold == policeLevels,
      Format("police: %d of %d levels from Level 10 (rescue levels included) are lost by every route that "
             "ignores "
             "the officers' sight (2 routes, each started at once and after every wait of 0.25 s up to 10 s)",
             policeHold, policeLevels));
  // Every mechanic the level holds is needed, solved without it with the level's own attempts.
  int uses = 0, neededUses = 0;
  for (const Row& r : rows)
    if (r.gated) {
      const int held = static_cast<int>(std::count(r.required.begin(), r.required.end(), ';')) +
                       (r.required == "-" ? 0 : 1);
      const int scenery = static_cast<int>(r.required.find("scenery") != std::string::npos);
      uses += held - scenery;
      neededUses += r.neededCount;
    }
  goal(neededUses == uses,
       Format("mechanics: %d of %d uses of a mechanic are needed (without it, solved with the "
              "level's own %d attempts, the level is lost or at least 25 %% slower)",
              neededUses, uses, solver::SolveOptions{}.maxAttempts));
  // Turrets: their shots stun officers, so they are a mechanic like the others.
  int turretLevels = 0, turretNeeded = 0;
  for (const Row& r : rows)
    if (r.gated && r.required.find("turret") != std::string::npos) {
      ++turretLevels;
      for (const auto& n : Names(r.needed)) turretNeeded += n == "turret";
    }
  goal(turretNeeded == turretLevels, Format("turrets: a turret's shot stuns the officers it hits, so a "
                                            "turret is one of the cat's mechanics; %d of %d "
                                            "levels with a turret need it",
                                            turretNeeded, turretLevels));
  // After its lesson and the four levels after it, every mechanic comes back where it is needed.
  std::map<std::string, int> lesson, later;
  std::vector<const Row*> byPlay;
  for (const Row& r : rows) byPlay.push_back(&r);
  std::stable_sort(byPlay.begin(), byPlay.end(),
                   [](const Row* a, const Row* b) { return PlayedAt(a->scene) < PlayedAt(b->scene); });
  for (const Row* r : byPlay)
    for (const auto& n : Names(r->needed)) {
      if (!lesson.count(n))
        lesson[n] = SlotOf(*r), later[n] = 0;
      else if (SlotOf(*r) > lesson[n] + 4)
        ++later[n];
    }
  std::string comeback;
  bool allBack = !lesson.empty();
  for (const auto& [n, count] : later) {
    comeback += (comeback.empty() ? "" : ", ") + n + Format(" %d (from Level %d)", count, lesson[n]);
    allBack = allBack && count >= 4;
  }
  goal(allBack,
       "comebacks: levels after its lesson (and the four after it) that need a mechanic, at least 4 each "
       "wanted: " +
           (comeback.empty() ? std::string("none") : comeback));
  int from60 = 0, combined = 0, from76 = 0, none76 = 0;
  for (const Row& r : rows) {
    if (!r.gated || r.kind != "Single") continue;
    const int n = NumberOf(r.scene);
    if (n >= 60 && !r.teaching) {
      ++from60;
      combined += r.neededCount >= 2 && r.needsHold;
    }
    if (n >= 76) {
      ++from76;
      none76 += r.neededCount == 0;
    }
  }
  goal(2 * combined >= from60 && from60 > 0, Format("combinations: %d of %d ordinary levels from Level 60 "
                                                    "need two or more mechanics together, each one "
                                                    "needed (at least half wanted)",
                                                    combined, from60));
  goal(100 * none76 <= 15 * from76,
       Format("no mechanic: %d of %d levels from Level 76 need none (at most 15 %% wanted)", none76, from76));
  int officers30 = 0, walkers30 = 0;
  for (const Row& r : rows)
    if (r.kind != "Bonus" && SlotOf(r) >= 30) officers30 += r.patrolOfficers, walkers30 += r.walkers;
  goal(2 * (officers30 - walkers30) >= officers30,
       Format("patrols: %d of %d officers from Level 30 go beyond a walk between two points (loops, turners, "
              "pairs, "
              "vertical routes, standing guards, spinners; at least half wanted)",
              officers30 - walkers30, officers30));
  goal(similarity.pairs == 0,
       Format("near copies: %d pairs of levels played within 10 of each other share more than 70 %% of their "
              "floor "
              "(turned, mirrored and shifted up to 5 cells the best way); the most %.0f %% (%s and %s)",
              similarity.pairs, similarity.share * 100, similarity.a.c_str(), similarity.b.c_str()));
  goal(similarity.runs == 0,
       Format("layout runs: %d levels are the third of one layout in a row", similarity.runs));
  int won = 0, timed = 0, inTime = 0, teachingLevels = 0, teachingOne = 0;
  for (const Row& r : rows) {
    won += r.status == "won";
    if (r.kind != "Bonus" && SlotOf(r) >= 10) {
      ++timed;
      inTime += r.status == "won" && r.seconds >= 15 && r.seconds <= 60;
    }
    if (r.gated && r.teaching) {
      ++teachingLevels;
      const int held =
          r.required == "-" ? 0 : static_cast<int>(std::count(r.required.begin(), r.required.end(), ';')) + 1;
      const int scenery = static_cast<int>(r.required.find("scenery") != std::string::npos);
      teachingOne += held - scenery <= 1 && r.neededCount == held - scenery;
    }
  }
  goal(won == static_cast<int>(rows.size()) && inTime == timed && teachingOne == teachingLevels,
       Format("kept: %d of %zu tracks win; %d of %d levels from Level 10 play 15-60 s; %d of %d teaching "
              "levels teach "
              "one thing (hold one mechanic at most, and need it)",
              won, rows.size(), inTime, timed, teachingOne, teachingLevels));
  return missed;
}

int WriteStats(const fs::path& path, std::vector<Row> rows, bool gates,
               const solver::FloorReview& similarity) {
  std::sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return Order(a.scene) < Order(b.scene); });
  std::ofstream o(path);
  o << "# Level statistics\n\n";
  o << "Written by `tools/solver` from fresh solves (`solver --gates`, see README.md): per level its "
       "layout,\n";
  o << "the kinds of its officers' patrols and how many of its officers only walk between two points, the\n";
  o << "officers and hazards (electric floors, laser walls, turrets) it holds, the pets following at the\n";
  o << "finish, the coins the track picks up, the game seconds from the start to the win and how many of "
       "them\n";
  o << "the cat stands still, how long the cat's start stays out of every officer's sight (capped at 30), "
       "the\n";
  o << "caution of the winning plan (3 the most careful, 0 the boldest), each of the cat's mechanics with "
       "the\n";
  o << "result of solving the level without it (with the level's own attempts; the verdict names the "
       "attempts\n";
  o << "and cautions tried), the mechanics the level needs, how the routes that ignore the officers' sight "
       "end\n";
  o << "and which routes and starts were played, the level played within 10 of it with the most floor in\n";
  o << "common (turned, mirrored and shifted the best way) and that share. A turret's shot stuns the "
       "officers\n";
  o << "it hits, so turrets count among the cat's mechanics. The last column names the gates a level "
       "fails.\n\n";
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
  o << Format("%d of %zu levels won; play time %.0f s in all, %.1f s on average, %.1f s at most.\n\n", won,
              rows.size(), total, won ? total / won : 0.0, longest);
  int missed = 0;
  if (gates) {
    o << Format(
        "Gates: %d of %zu levels pass every gate of their own. Tightness: %d of %d ordinary levels from "
        "Level 30 (%.0f %%) are lost by the most careful plan (at least 30 %% wanted).\n\n",
        static_cast<int>(rows.size()) - failing, rows.size(), lateBold, late,
        late ? 100.0 * lateBold / late : 0.0);
    std::vector<std::string> lines;
    missed = Goals(rows, similarity, lines);
    o << "Goals over the game:\n\n";
    for (const auto& l : lines) o << "- " << l << "\n";
    o << "\n";
  }
  o << "| Scene | Kind | Layout | Patrols | Two-point walkers | Officers | Hazards | Pets | Coins | Play "
       "time (s) "
       "| Standing (s) | Safe start (s) | Caution | Required mechanics | Needed | Ignoring police | Police "
       "routes tried "
       "| Nearest floor | Gates |\n";
  o << "|---|---|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|---|---|---|---|---|\n";
  for (const Row& r : rows) {
    const std::string failed = FailedGates(r);
    const std::string needed =
        r.gated ? Format("%d: ", r.neededCount) + (r.needed.empty() ? "-" : r.needed) : "-";
    const std::string nearest = r.nearest == "-" ? "-" : Format("%.0f %% ", r.similarity * 100) + r.nearest;
    o << "| " << r.scene << " | " << r.kind << " | " << r.layout << " | " << r.patrols << " | "
      << Format("%d of %d", r.walkers, r.patrolOfficers) << " | "
      << Format("%d | %d | %d | %d | %.1f | %.1f | %.1f | %d", r.officers, r.hazards, r.pets, r.coins,
                r.seconds, r.waiting, r.safeStart, r.caution)
      << " | " << r.required << " | " << needed << " | " << r.police << " | " << r.policeTried << " | "
      << nearest << " | " << (failed.empty() ? "pass" : failed) << " |\n";
  }
  return missed;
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
    if (a == "--levels")
      levels = value();
    else if (a == "--assets")
      assets = value();
    else if (a == "--jobs")
      jobs = std::max(1, std::atoi(value().c_str()));
    else if (a == "--force")
      force = true;
    else if (a == "--gates")
      gates = true;
    else if (a == "--stats")
      statsPath = value();
    else if (a == "--one")
      one = value();
    else if (a == "--result")
      resultPath = value();
    else if (a == "--replay")
      replayOnly = true;
    else if (a == "-v")
      verbose = true;
    else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "solver: unknown option %s\n", a.c_str());
      return 2;
    } else
      wanted.push_back(a);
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
    const bool solve =
        isWanted(s) && (force || !fs::exists(s.parent_path() / LevelTrack::FileName(SceneOf(s))));
    queue.push_back({s, !solve, scratch / (s.stem().string() + ".result")});
  }
  // Replays first for levels we were asked about, so a broken stored track gets solved again.
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  auto spawn = [&](Job& job) {
    std::vector<std::string> a = {self,       "--one", job.source.string(), "--result", job.result.string(),
                                  "--assets", assets};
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
                      r.scene.c_str(), r.status.c_str(), r.seconds, r.caution, r.police.c_str(),
                      r.required.c_str(), failed.empty() ? "pass" : failed.c_str());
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
      std::printf("%-16s won in %5.1f s after %d attempt(s) at caution %d\n", r.scene.c_str(), r.seconds,
                  r.attempts, r.caution);
    }
    rows.push_back(r);
  }
  solver::FloorReview similarity;
  if (gates) {
    similarity = CompareFloors(sources, rows);
    for (const Row& r : rows)
      if (r.floorRepeats)
        std::printf("%-16s has the floor of %s (%.0f %%) -> floor like %s\n", r.scene.c_str(),
                    r.nearest.c_str(), r.similarity * 100, r.nearest.c_str());
    std::printf("largest floor share within 10 levels: %.0f %% (%s and %s), %d pairs above 70 %%\n",
                similarity.share * 100, similarity.a.c_str(), similarity.b.c_str(), similarity.pairs);
  }
  int gateFailures = 0;
  for (const Row& r : rows)
    if (gates && isWanted(fs::path(r.scene)) && !FailedGates(r).empty()) ++gateFailures;
  const int goalsMissed = WriteStats(statsPath.empty() ? fs::path(levels) / "STATS.md" : fs::path(statsPath),
                                     rows, gates, similarity);
  fs::remove_all(scratch);
  std::printf("%zu levels, %d unsolved\n", rows.size(), unsolved);
  if (gates)
    std::printf("%d levels fail a gate, %d goals over the game are not met (STATS.md)\n", gateFailures,
                goalsMissed);
  return unsolved || gateFailures || goalsMissed ? 1 : 0;
}
