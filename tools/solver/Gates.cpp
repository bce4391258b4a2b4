// Gates: mechanics found in a source, the source without one, the police-blind routes, floors
// compared and patrols counted.
#include "Gates.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DangerMap.h"
#include "Executor.h"
#include "LevelGrid.h"
#include "LevelSource.h"
#include "Planner.h"
#include "SceneWriter.h"

namespace fs = std::filesystem;

namespace solver {

namespace {

struct Split {
  std::vector<std::string> header, map;
};

// The first "---" divides and is itself dropped; a later one is kept as a map row. Without a
// divider every line is header and the map is empty.
Split SplitSource(const std::string& text) {
  Split s;
  std::istringstream in(text);
  std::string line;
  bool inMap = false;
  while (std::getline(in, line)) {
    // A carriage return left in place would hide the divider and count as a floor cell in FloorOf.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inMap && line == "---") {
      inMap = true;
      continue;
    }
    (inMap ? s.map : s.header).push_back(line);
  }
  return s;
}

// Looks at map rows alone, since header text is full of the same letters.
bool MapHolds(const Split& s, const std::string& chars) {
  for (const auto& row : s.map)
    if (row.find_first_of(chars) != std::string::npos) return true;
  return false;
}

// On a blank string the first erase removes everything, and the second then starts at npos + 1,
// which is 0, so the result is empty.
std::string Trim(std::string s) {
  s.erase(0, s.find_first_not_of(" \t"));
  s.erase(s.find_last_not_of(" \t") + 1);
  return s;
}

}  // namespace

// Results come in the table's order, not the map's, so reports on different levels list mechanics
// alike.
std::vector<MechanicUse> MechanicsOf(const std::string& sourceText) {
  const Split s = SplitSource(sourceText);
  std::vector<MechanicUse> out;
  // The name "teleport" is also a key: WithoutMechanic compares it to drop the matching header
  // lines, so both places must change together.
  const std::vector<MechanicUse> all = {
      {"cat food", "f"},
      {"hiding item", "h"},
      {"electric button", "b"},
      {"laser button", "l"},
      {"safe area", "s"},
      {"teleport", "123456789"},
      {"belts", "<>^v"},
      {"cannon", "k"},
      {"pushable block", "m", '='},
      // A shut door stops sight; the cat, officers and pets swing it open by coming through.
      {"doors", "d"},
      // A cabinet is solid and stands on the walls' layer: it bars the way and hides what is behind.
      {"cabinets", "c"},
      // A turret's shots stun the officers they hit (and catch the cat in their way).
      {"turret", "t"},
      // A hidden room only takes its roof off while the cat is inside: nothing a player or an
      // officer meets.
      {"hidden rooms", "r", '.', true},
  };
  for (const auto& m : all)
    if (MapHolds(s, m.chars)) out.push_back(m);
  return out;
}

// Characters are swapped one for one, so every cell keeps its place: for the pushable block,
// "#.m=#" becomes "#.==#". Header comments stay, and line ends come out as plain newlines.
std::string WithoutMechanic(const std::string& sourceText, const MechanicUse& mechanic) {
  Split s = SplitSource(sourceText);
  std::ostringstream o;
  for (const auto& line : s.header) {
    if (mechanic.name == "teleport" && line.rfind("teleport ", 0) == 0) continue;
    o << line << "\n";
  }
  o << "---\n";
  for (auto row : s.map) {
    for (char& c : row)
      if (mechanic.chars.find(c) != std::string::npos) c = mechanic.becomes;
    o << row << "\n";
  }
  return o.str();
}

// The first layout line decides. "; layout: ring (peak)" loses its nine-character prefix, is
// trimmed and cut at " (", giving "ring". The fallback "hand-made" is a value ReviewFloors tests
// for.
std::string LayoutOf(const std::string& sourceText) {
  for (const auto& line : SplitSource(sourceText).header)
    if (line.rfind("; layout:", 0) == 0) {
      std::string v = Trim(line.substr(9));
      const auto paren = v.find(" (");
      return paren == std::string::npos ? v : v.substr(0, paren);
    }
  return "hand-made";
}

bool MarkedPeak(const std::string& sourceText) {
  for (const auto& line : SplitSource(sourceText).header)
    if (line.rfind("; layout:", 0) == 0) return line.find("(peak)") != std::string::npos;
  return false;
}

// Each kind is listed once, in order of first appearance: officers loop, walker, loop give "loop,
// walker".
std::string PatrolKindsOf(const std::string& sourceText) {
  std::vector<std::string> kinds;
  for (const auto& line : SplitSource(sourceText).header)
    if (line.rfind("; officer ", 0) == 0) {
      const auto colon = line.find(':');
      if (colon == std::string::npos) continue;
      const std::string k = Trim(line.substr(colon + 1));
      bool seen = false;
      for (const auto& e : kinds) seen = seen || e == k;
      if (!seen) kinds.push_back(k);
    }
  std::string out;
  for (const auto& k : kinds) out += (out.empty() ? "" : ", ") + k;
  return out.empty() ? "-" : out;
}

// Stops at the first win. A source that does not parse or a scene that does not load returns early
// with the outcome still Playing and the reason in the note.
PoliceCheck CheckIgnoringPolice(const std::string& sourcePath, const std::string& assetsDir, double maxWait,
                                double waitStep) {
  PoliceCheck check;
  check.maxWait = maxWait;
  // The start at zero counts too: 10 s in steps of 0.25 s gives 41. The small addend keeps a
  // quotient such as 0.3 / 0.1, which lands just under 3, from losing its last wait. A step of
  // zero or less leaves one start.
  check.waits = waitStep > 0 ? static_cast<int>(std::floor(maxWait / waitStep + 1e-6)) + 1 : 1;
  std::ifstream in(sourcePath, std::ios::binary);
  std::stringstream buf;
  buf << in.rdbuf();
  levelc::LevelSource source;
  try {
    source = levelc::Parse(sourcePath, buf.str());
  } catch (const levelc::SourceError& e) {
    check.note = e.what();
    return check;
  }
  const Probe probe = RunProbe(source.scene, assetsDir, 150 * 60);
  if (!probe.loaded) {
    check.note = "the scene does not load";
    return check;
  }
  const LevelGrid grid(source, probe.catSpeed);
  const Planner planner(grid);
  // Officers that see nothing: only their bodies (and turret shots) stay in the way.
  Probe blind = probe;
  for (auto& frame : blind.cones)
    for (auto& cone : frame) cone.radius = 0, cone.halfAngle = 0;
  // No officers at all: the shortest way, turret shots aside.
  Probe absent = probe;
  for (auto& frame : absent.cones)
    for (auto& cone : frame) cone.active = false;
  struct Route {
    const char* name;
    DangerMap danger;
  };
  const Route routes[] = {
      {"keeping clear of the officers", DangerMap(grid, blind, Caution{0, 0, 0, 0, 0})},
      {"officers ignored", DangerMap(grid, absent, Caution{0, 0, 0, 0, 0})},
  };
  check.plans = static_cast<int>(std::size(routes));
  bool anyRoute = false;
  // Lost stands unless a route wins or no plan is found at any start.
  check.outcome = LevelOutcome::Lost;
  for (int w = 0; w < check.waits; ++w) {
    const double wait = w * waitStep;
    const int waitTicks = static_cast<int>(std::lround(wait / kTickSeconds));
    for (const Route& route : routes) {
      // The cat holds still on its start until the wait is over, then goes.
      DangerMap danger = route.danger;
      // Barring every other cell through tick waitTicks - 1 leaves the planner nothing but
      // standing still. With no wait that last tick would be -1, so the step is skipped.
      if (waitTicks > 0)
        for (int cell = 0; cell < grid.Cells(); ++cell)
          if (cell != grid.CatCell()) danger.Forbid(cell, 0, waitTicks - 1);
      const std::optional<Plan> plan = planner.Solve(danger);
      // A route may have no plan at one wait and one at another, so this moves on without counting
      // it as played.
      if (!plan) continue;
      anyRoute = true;
      ++check.played;
      const Execution ex = Execute(grid, *plan, assetsDir);
      // On a rescue level a win with fewer than three pets does not count, and the search goes on.
      const bool petsOk = !grid.Rescue() || ex.pets >= 3;
      check.note = ex.stuck ? "stuck" : ex.report;
      if (ex.outcome == LevelOutcome::Won && petsOk) {
        char line[160];
        std::snprintf(line, sizeof line, "%s, after %.2f s", route.name, wait);
        check.winner = line;
        check.outcome = LevelOutcome::Won;
        return check;
      }
    }
  }
  // Tells a level with no route to test from one where every played route failed.
  if (!anyRoute) {
    check.outcome = LevelOutcome::Playing;
    check.note = "no route even ignoring the officers";
  }
  return check;
}

// Buttons, belts, items and the like count as floor. Cells are column, row, and each appears once,
// which FloorSimilarity's counting relies on.
Cells FloorOf(const std::string& sourceText) {
  const Split s = SplitSource(sourceText);
  Cells out;
  for (size_t y = 0; y < s.map.size(); ++y)
    for (size_t x = 0; x < s.map[y].size(); ++x)
      if (s.map[y][x] != '#' && s.map[y][x] != ' ') out.push_back({static_cast<int>(x), static_cast<int>(y)});
  return out;
}

// The empty check also guards the helper below, which reads the first cell.
double FloorSimilarity(const Cells& a, const Cells& b, int shift) {
  if (a.empty() || b.empty()) return 0;
  // Both floors moved so that their bounding boxes start at 0,0; the first as a bitmap.
  auto normalised = [](Cells c) {
    int x0 = c.front().first, y0 = c.front().second;
    for (const auto& [x, y] : c) x0 = std::min(x0, x), y0 = std::min(y0, y);
    for (auto& [x, y] : c) x -= x0, y -= y0;
    return c;
  };
  const Cells first = normalised(a);
  int w = 0, h = 0;
  for (const auto& [x, y] : first) w = std::max(w, x + 1), h = std::max(h, y + 1);
  std::vector<char> floor(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (const auto& [x, y] : first)
    floor.at(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) = 1;
  int best = 0;
  // The three bits of `way` are a swap of axes (4) and mirrors in x (1) and y (2); 5, for
  // instance, is a quarter turn. The swap comes first.
  for (int way = 0; way < 8; ++way) {
    Cells turned = b;
    for (auto& [x, y] : turned) {
      if (way & 4) std::swap(x, y);
      if (way & 1) x = -x;
      if (way & 2) y = -y;
    }
    // Mirroring makes coordinates negative, so the corner is brought back to 0,0 before shifting.
    turned = normalised(turned);
    for (int dy = -shift; dy <= shift; ++dy)
      for (int dx = -shift; dx <= shift; ++dx) {
        int both = 0;
        for (const auto& [x, y] : turned) {
          const int fx = x + dx, fy = y + dy;
          // Cells shifted off the bitmap count as unshared; without this test a column past the
          // edge would read from a neighbouring row.
          if (fx >= 0 && fy >= 0 && fx < w && fy < h)
            both += floor[static_cast<size_t>(fy) * static_cast<size_t>(w) + static_cast<size_t>(fx)];
        }
        best = std::max(best, both);
      }
  }
  // Dividing by the larger floor keeps a small floor lying wholly inside a big one from scoring
  // high: 50 cells within 100 give 0.5.
  return static_cast<double>(best) / static_cast<double>(std::max(a.size(), b.size()));
}

// Unlike PatrolKindsOf this keeps duplicates, one entry per officer line that has a colon.
std::vector<std::string> PatrolsOf(const std::string& sourceText) {
  std::vector<std::string> out;
  for (const auto& line : SplitSource(sourceText).header)
    if (line.rfind("; officer ", 0) == 0) {
      const auto colon = line.find(':');
      if (colon != std::string::npos) out.push_back(Trim(line.substr(colon + 1)));
    }
  return out;
}

bool PlainWalk(const std::string& patrolKind) { return patrolKind == "walker"; }

FloorReview ReviewFloors(std::vector<LevelFloor> all, double limit, double reach) {
  // The order decides which of a pair is the later one, and lets the inner loop stop at the first
  // level out of reach. Levels with equal `at` keep the order given.
  std::stable_sort(all.begin(), all.end(),
                   [](const LevelFloor& x, const LevelFloor& y) { return x.at < y.at; });
  FloorReview review;
  // Makes an entry for every scene, so a level without neighbours still reports "-" and 0.
  for (const LevelFloor& f : all) review.levels[f.scene];
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size() && all[j].at - all[i].at <= reach; ++j) {
      const double share = FloorSimilarity(all[i].cells, all[j].cells);
      if (share > review.share) review.share = share, review.a = all[i].scene, review.b = all[j].scene;
      // Both levels learn of each other, though just the later one is marked as a repeat below.
      for (const auto& [self, other] : {std::pair{&all[i], &all[j]}, std::pair{&all[j], &all[i]}}) {
        FloorVerdict& v = review.levels[self->scene];
        if (share > v.share) v.share = share, v.nearest = other->scene;
      }
      // Strictly more: a share equal to the limit passes.
      if (share > limit) {
        ++review.pairs;
        review.levels[all[j].scene].repeats = true;
      }
    }
  std::vector<const LevelFloor*> runs;
  for (const LevelFloor& f : all)
    if (f.inRuns) runs.push_back(&f);
  // The third and each further level of a row counts, so five alike give 3. Levels kept out of
  // `runs` neither extend nor break a row, and reach plays no part here.
  for (size_t i = 2; i < runs.size(); ++i)
    if (runs[i]->layout == runs[i - 1]->layout && runs[i]->layout == runs[i - 2]->layout &&
        runs[i]->layout != "hand-made") {
      ++review.runs;
      review.levels[runs[i]->scene].layoutRun = true;
    }
  return review;
}

MechanicsVerdict CheckMechanics(const std::string& sourcePath, const std::string& assetsDir,
                                double ownSeconds, int attempts) {
  std::ifstream in(sourcePath, std::ios::binary);
  std::stringstream buf;
  buf << in.rdbuf();
  const std::string text = buf.str();
  const auto mechanics = MechanicsOf(text);
  MechanicsVerdict out;
  // Clears the "-" placeholder so that the joined list starts empty; a level without mechanics
  // keeps it.
  if (!mechanics.empty()) out.required.clear();
  // The process id keeps solvers running side by side out of each other's folder.
  const fs::path scratch = fs::temp_directory_path() / ("tiptoe-gates-" + std::to_string(getpid()));
  VariantAssets variant(assetsDir, scratch.string());
  for (const auto& m : mechanics) {
    std::string path, problem, verdict;
    bool needed = false;
    // Scenery leaves the loop here, so it touches neither `allNeeded` nor the count.
    if (m.scenery) {
      out.required += (out.required.empty() ? "" : "; ") + m.name + " scenery, no rule";
      continue;
    }
    if (!variant.Write(WithoutMechanic(text, m), &path, &problem)) {
      verdict = "does not build without it";
      needed = true;
    } else {
      // The variant gets the same attempts as the level's own solve: a route found only at the
      // last of them still tells that the mechanic is not needed.
      SolveOptions options;
      options.assetsDir = variant.Dir();
      options.maxAttempts = attempts;
      const SolveResult r = SolveLevel(path, options);
      char line[160];
      const std::string cautions =
          r.boldest == r.careful ? "caution " + std::to_string(r.careful)
                                 : "cautions " + std::to_string(r.careful) + "-" + std::to_string(r.boldest);
      if (!r.won) {
        // (A solve stops before its last attempt when no route is left at any caution.)
        std::snprintf(line, sizeof line, "lost (%d of %d attempts, %s)", r.attempts, attempts,
                      cautions.c_str());
        verdict = line;
        needed = true;
      } else {
        // 50 s against the level's own 40 s is +25 %, just enough to be needed. Without a positive
        // own time the figure is 0, so a won variant reads as not needed.
        const double slower = ownSeconds > 0 ? (r.seconds / ownSeconds - 1) * 100 : 0;
        std::snprintf(line, sizeof line, "%+.0f %% (won at attempt %d of %d, %s)", slower, r.attempts,
                      attempts, cautions.c_str());
        verdict = line;
        // Tests the unrounded figure: 24.6 prints as +25 % and is still not needed.
        needed = slower >= 25;
        if (!needed) verdict += " not needed";
      }
    }
    out.required += (out.required.empty() ? "" : "; ") + m.name + " " + verdict;
    out.allNeeded = out.allNeeded && needed;
    if (needed) {
      out.needed += (out.needed.empty() ? "" : ", ") + m.name;
      ++out.neededCount;
    }
  }
  return out;
}

// Scenes is made as a real folder with a link per file, so one scene can be replaced while the
// rest stay shared. Link targets are absolute because a relative one would be resolved from the
// link's own folder. An existing link of the same name makes this throw.
VariantAssets::VariantAssets(const std::string& assets, const std::string& scratch) {
  root_ = scratch;
  dir_ = (fs::path(scratch) / "assets").string();
  fs::create_directories(fs::path(dir_) / "Scenes");
  for (const auto& e : fs::directory_iterator(assets)) {
    if (e.path().filename() == "Scenes") continue;
    fs::create_symlink(fs::absolute(e.path()), fs::path(dir_) / e.path().filename());
  }
  for (const auto& e : fs::directory_iterator(fs::path(assets) / "Scenes"))
    fs::create_symlink(fs::absolute(e.path()), fs::path(dir_) / "Scenes" / e.path().filename());
}

// Deletes the whole scratch folder, so nothing else should live there. Links are removed without
// following them, and the error code keeps a failed removal from throwing out of the destructor.
VariantAssets::~VariantAssets() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

// Each call overwrites the same source file, so an earlier path then names the newer variant. On
// failure `sourcePath` is left untouched.
bool VariantAssets::Write(const std::string& sourceText, std::string* sourcePath, std::string* problem) {
  const std::string path = (fs::path(root_) / "variant.lvl").string();
  std::ofstream(path, std::ios::binary) << sourceText;
  try {
    const levelc::LevelSource src = levelc::Parse(path, sourceText);
    const fs::path scene = fs::path(dir_) / "Scenes" / (src.scene + ".json");
    std::error_code ec;
    // The scene's entry may be a link to the real file. Writing without removing it first would go
    // through the link and overwrite the real scene.
    fs::remove(scene, ec);
    std::ofstream(scene, std::ios::binary) << levelc::WriteScene(src).dump(1) << "\n";
  } catch (const levelc::SourceError& e) {
    if (problem) *problem = e.what();
    return false;
  }
  *sourcePath = path;
  return true;
}

}  // namespace solver
