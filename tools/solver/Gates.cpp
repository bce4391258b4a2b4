// Gates: mechanics found in a source, the source without one, and the police-blind plan.
#include "Gates.h"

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

// Reads facts out of a level's source text and rewrites that text without a chosen mechanic, then
// plays a level with a plan that ignores the officers' sight. The text helpers all go through one
// split into header lines and map rows. A variant made from such text is first written into a
// scratch copy of the assets, so that the probe and the executor can load its scene by name from
// there.
struct Split {
  std::vector<std::string> header, map;
};

// The first line that is exactly "---" ends the header and is dropped; a later one counts as a map
// row. Without such a line the map stays empty. Carriage returns are stripped, so Windows line
// ends do not hide the divider.
Split SplitSource(const std::string& text) {
  Split s;
  std::istringstream in(text);
  std::string line;
  bool inMap = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inMap && line == "---") {
      inMap = true;
      continue;
    }
    (inMap ? s.map : s.header).push_back(line);
  }
  return s;
}

bool MapHolds(const Split& s, const std::string& chars) {
  for (const auto& row : s.map)
    if (row.find_first_of(chars) != std::string::npos) return true;
  return false;
}

// A string of nothing but blanks comes out empty: the first erase clears it, and npos + 1 wraps to
// 0 in the second.
std::string Trim(std::string s) {
  s.erase(0, s.find_first_not_of(" \t"));
  s.erase(s.find_last_not_of(" \t") + 1);
  return s;
}

}  // namespace

// Looks in map rows alone, so the same letters in the header do not count. The result keeps the
// table's order.
std::vector<MechanicUse> MechanicsOf(const std::string& sourceText) {
  const Split s = SplitSource(sourceText);
  std::vector<MechanicUse> out;
  const std::vector<MechanicUse> all = {
      {"cat food", "f"},    {"hiding item", "h"},  {"electric button", "b"}, {"laser button", "l"},
      {"safe area", "s"},   {"teleport", "123456789"}, {"belts", "<>^v"}, {"cannon", "k"},
      {"pushable block", "m", '='},
      // A shut door stops sight; the cat, officers and pets swing it open by coming through.
      {"doors", "d"},
      // A cabinet is solid and stands on the walls' layer: it bars the way and hides what is behind.
      {"cabinets", "c"},
      // A hidden room only takes its roof off while the cat is inside: nothing a player or an
      // officer meets.
      {"hidden rooms", "r", '.', true},
  };
  for (const auto& m : all)
    if (MapHolds(s, m.chars)) out.push_back(m);
  return out;
}

std::string WithoutMechanic(const std::string& sourceText, const MechanicUse& mechanic) {
  Split s = SplitSource(sourceText);
  std::ostringstream o;
  for (const auto& line : s.header) {
    // The header's teleport lines go together with the digits on the map.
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

// The first layout line decides: "; layout: ring (peak)" gives "ring", as the prefix is 9
// characters long and the name ends at " (".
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

// Each kind is listed once, in order of first appearance: officers with kinds A, B, A give "A, B".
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

// Playing also stands for a run that never began, with the reason in the note. The scene under
// assetsDir must already match the source, since the grid comes from the text but the probe and
// the attempt load the scene.
LevelOutcome IgnorePoliceOutcome(const std::string& sourcePath, const std::string& assetsDir, std::string* note) {
  std::ifstream in(sourcePath, std::ios::binary);
  std::stringstream buf;
  buf << in.rdbuf();
  levelc::LevelSource source;
  try {
    source = levelc::Parse(sourcePath, buf.str());
  } catch (const levelc::SourceError& e) {
    if (note) *note = e.what();
    return LevelOutcome::Playing;
  }
  // 150 seconds at 60 frames each: 9000 frames, or 3000 plan ticks.
  Probe probe = RunProbe(source.scene, assetsDir, 150 * 60);
  if (!probe.loaded) {
    if (note) *note = "the scene does not load";
    return LevelOutcome::Playing;
  }
  // Officers that see nothing: only their bodies (and turret shots) stay in the way.
  for (auto& frame : probe.cones)
    for (auto& cone : frame) cone.radius = 0, cone.halfAngle = 0;
  const LevelGrid grid(source, probe.catSpeed);
  const Planner planner(grid);
  // Zero margins all round, so the plan avoids just what the probe recorded. The cones must be
  // blinded before this, as the map is built from them.
  const DangerMap danger(grid, probe, Caution{0, 0, 0, 0, 0});
  const std::optional<Plan> plan = planner.Solve(danger);
  if (!plan) {
    if (note) *note = "no route even ignoring the officers";
    return LevelOutcome::Playing;
  }
  // The blinding changed the probe's data alone; this plays the level itself, so the attempt can
  // still be lost to an officer.
  const Execution ex = Execute(grid, *plan, assetsDir);
  if (note) *note = ex.stuck ? "stuck" : ex.report;
  return ex.outcome;
}

// Scenes becomes a real directory with a link per file, so a variant's scene can replace one link
// while the original stays as it is. Targets are made absolute because a relative link would be
// resolved from the scratch directory. Creating a link throws if its name is taken, so the scratch
// directory must not hold an earlier copy.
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

VariantAssets::~VariantAssets() {
  std::error_code ec;
  // Removes the links, not what they point to. The error code keeps a failed removal from throwing
  // out of the destructor.
  fs::remove_all(root_, ec);
}

bool VariantAssets::Write(const std::string& sourceText, std::string* sourcePath, std::string* problem) {
  const std::string path = (fs::path(root_) / "variant.lvl").string();
  std::ofstream(path, std::ios::binary) << sourceText;
  try {
    const levelc::LevelSource src = levelc::Parse(path, sourceText);
    const fs::path scene = fs::path(dir_) / "Scenes" / (src.scene + ".json");
    std::error_code ec;
    // The link has to go first: opening it for writing would follow it and overwrite the original
    // scene.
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
