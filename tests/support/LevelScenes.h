// The level sources the tests walk: their scene names as the sources' headers give them, and the
// scenes of a group of levels (one kind, a range of numbers) in play order.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace testlevels {

inline std::filesystem::path SourcesDir() {
  return std::filesystem::path(TIPTOE_ASSETS_DIR).parent_path() / "content" / "levels";
}

// The scene names of every level source.
inline std::vector<std::string> Scenes() {
  std::vector<std::string> scenes;
  for (const auto& e : std::filesystem::directory_iterator(SourcesDir())) {
    if (e.path().extension() != ".lvl") continue;
    std::ifstream in(e.path());
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("scene:", 0) == 0) {
        std::string s = line.substr(6);
        s.erase(0, s.find_first_not_of(" \t"));
        s.erase(s.find_last_not_of(" \t\r") + 1);
        scenes.push_back(s);
        break;
      }
  }
  return scenes;
}

inline int Number(const std::string& scene) { return std::stoi(scene.substr(scene.rfind(' ') + 1)); }

struct Group {
  const char* name;
  const char* prefix;  // "Level ", "LevelBonus " or "LevelRescue "
  int first, last;     // scene numbers
};
inline void PrintTo(const Group& g, std::ostream* os) { *os << g.name; }

// The group's scenes, in the order of their numbers.
inline std::vector<std::string> ScenesOf(const Group& g) {
  std::vector<std::string> scenes;
  for (const std::string& s : Scenes())
    if (s.rfind(g.prefix, 0) == 0 && s.find(' ') == std::string(g.prefix).size() - 1 &&
        Number(s) >= g.first && Number(s) <= g.last)
      scenes.push_back(s);
  std::sort(scenes.begin(), scenes.end(), [](const auto& a, const auto& b) { return Number(a) < Number(b); });
  return scenes;
}

}  // namespace testlevels
