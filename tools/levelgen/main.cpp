// levelgen: writes the level sources in content/levels from a seed and a difficulty curve.
//
//   levelgen [--check] OUT_DIR [--attempts FILE] [LEVEL...]
//
// --check writes nothing: it compares every source in OUT_DIR with what it would write (the test
// that the committed levels are the generator's) and exits with 1 when one differs.
// Every level is built from a layout (stacked halls, zig-zag, ring around a block, L, plus, pillar
// hall, rooms joined by doors, corridor with alcoves, U) with its inner structure from the seed
// (so that two levels of one layout and size differ), turned or mirrored so that start and
// finish move around, with officers whose kind follows the room they guard (walkers on the long
// axis, loops round a block, standing guards that turn, spinners, pairs out of step) and the
// triggers of the level's mechanics placed away from the straight route. Each mechanic goes where
// it is needed: the hiding item before a lane walked end to end by a pair of officers, the carried
// cannon before a standing guard that watches the only way, a pushable block on a rail in the row
// of a guard watching a lane end-on, a door between a guard in a side room and a lane past it.
//
// The seed of a level is a hash of its scene name and its attempt number, so the same inputs give
// the same files on every machine. The attempts file (lines "Level 12 = 3") lets the gate script
// ask for another draw of a level that failed a gate. LEVEL names limit the output to those levels.
// The output is committed: a designer may hand-edit any level afterwards (then stop regenerating it).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Generator.h"

using namespace levelgen;

namespace {

std::string FileName(const std::string& scene) {
  std::string file = scene;
  for (char& c : file)
    if (c == ' ') c = '_';
  return file + ".lvl";
}

std::map<std::string, int> ReadAttempts(const std::string& path) {
  std::map<std::string, int> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (line.empty() || line[0] == ';' || eq == std::string::npos) continue;
    std::string name = line.substr(0, eq);
    name.erase(name.find_last_not_of(" \t") + 1);
    try {
      out[name] = std::stoi(line.substr(eq + 1));
    } catch (const std::exception&) {
      std::fprintf(stderr, "%s: ignoring '%s'\n", path.c_str(), line.c_str());
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out, attemptsPath;
  std::set<std::string> only;
  bool check = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--attempts" && i + 1 < args.size())
      attemptsPath = args[++i];
    else if (args[i] == "--check")
      check = true;
    else if (out.empty())
      out = args[i];
    else
      only.insert(args[i]);
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: levelgen [--check] OUT_DIR [--attempts FILE] [LEVEL...]\n");
    return 2;
  }
  const auto attempts = attemptsPath.empty() ? std::map<std::string, int>{} : ReadAttempts(attemptsPath);
  if (!check) std::filesystem::create_directories(out);
  std::vector<Level> levels;
  for (int i = 1; i <= 110; ++i) levels.push_back({"Level " + std::to_string(i), Kind::Single, i, i});
  // Bonus levels come after every ninth ordinary level; rescue level k after ordinary level 5k.
  for (int i = 1; i <= 8; ++i) levels.push_back({"LevelBonus " + std::to_string(i), Kind::Bonus, 9 * i, i});
  for (int i = 1; i <= 7; ++i) levels.push_back({"LevelRescue " + std::to_string(i), Kind::Rescue, 5 * i, i});
  const auto schedule = ScheduleLayouts(levels);
  // Levels are drawn in the order the flow plays them, so that each knows the layouts the two levels
  // before it were really drawn in (a level whose scheduled layout does not fit it moves on to the
  // next): a third level of one layout in a row leaves that layout out. Every level is drawn, the
  // ones not asked for only for that.
  std::stable_sort(levels.begin(), levels.end(), [](const Level& a, const Level& b) {
    return a.slot * 2 + (a.kind == Kind::Rescue) < b.slot * 2 + (b.kind == Kind::Rescue);
  });
  std::vector<std::string> drawnAs;  // the layouts of the ordinary and rescue levels drawn so far
  int written = 0, failed = 0;
  for (const auto& level : levels) {
    const auto it = attempts.find(level.scene);
    const int attempt = it == attempts.end() ? 0 : it->second;
    const uint64_t seed = HashName(level.scene + "#" + std::to_string(attempt));
    std::string text, summary;
    const auto planned = schedule.find(level.scene);
    std::vector<Layout> layout =
        planned == schedule.end() ? std::vector<Layout>{Layout::Pillars} : planned->second;
    const size_t n = drawnAs.size();
    if (level.kind != Kind::Bonus && n >= 2 && drawnAs[n - 1] == drawnAs[n - 2])
      layout.erase(std::remove_if(layout.begin(), layout.end(),
                                  [&](Layout l) { return LayoutName(l) == drawnAs[n - 1]; }),
                   layout.end());
    const bool built = !layout.empty() && Generator(level, seed, attempt, layout).Build(text, summary);
    if (level.kind != Kind::Bonus) drawnAs.push_back(built ? summary : "");
    if (!only.empty() && !only.count(level.scene)) continue;
    if (!built) {
      std::fprintf(stderr, "levelgen: %s: no layout fits (attempt %d)\n", level.scene.c_str(), attempt);
      ++failed;
      continue;
    }
    std::ostringstream file;
    file << "; generated by levelgen (attempt " << attempt << ", seed " << (seed & 0xffffffffu) << ")\n"
         << text;
    const std::string path = out + "/" + FileName(level.scene);
    if (check) {
      // The committed source must be what the generator draws from its attempt number.
      std::ifstream in(path, std::ios::binary);
      std::stringstream have;
      have << in.rdbuf();
      if (!in || have.str() != file.str()) {
        std::fprintf(stderr, "levelgen: %s differs from what levelgen draws for %s (attempt %d)\n",
                     path.c_str(), level.scene.c_str(), attempt);
        ++failed;
      }
      continue;
    }
    std::ofstream(path, std::ios::binary) << file.str();
    ++written;
  }
  if (check) {
    std::printf("%s: %s\n", out.c_str(),
                failed ? "sources differ from the generator's" : "every source is the generator's");
    return failed ? 1 : 0;
  }
  std::printf("wrote %d level sources to %s\n", written, out.c_str());
  return failed ? 1 : 0;
}
