// levelc: compiles level sources (content/levels/*.lvl) into scene files for the game.
//
//   levelc OUT_DIR SOURCE...     writes OUT_DIR/<scene name>.json for each source
//   levelc --check SOURCE...     only parses and checks
// Any error prints FILE:LINE:COLUMN: problem and the exit status is 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "LevelSource.h"
#include "SceneWriter.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: levelc OUT_DIR SOURCE... | levelc --check SOURCE...\n");
    return 2;
  }
  std::string out = argv[1];
  bool checkOnly = out == "--check";
  int failures = 0;
  std::set<std::string> scenes;
  for (int i = 2; i < argc; ++i) {
    std::string file = argv[i];
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s:1:1: cannot read the file\n", file.c_str());
      ++failures;
      continue;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    try {
      levelc::LevelSource src = levelc::Parse(file, buf.str());
      if (!scenes.insert(src.scene).second)
        throw levelc::SourceError(file, 1, 1, "scene '" + src.scene + "' is defined twice");
      for (const auto& w : levelc::Warnings(src))
        std::fprintf(stderr, "%s:%d:%d: warning: %s\n", file.c_str(), w.line, w.column, w.problem.c_str());
      if (checkOnly) continue;
      std::filesystem::create_directories(out);
      // The parser allows only plain scene names; the file must still land inside the folder.
      const std::filesystem::path folder = std::filesystem::weakly_canonical(out);
      const std::filesystem::path target = std::filesystem::weakly_canonical(folder / (src.scene + ".json"));
      if (target.parent_path() != folder)
        throw levelc::SourceError(file, 1, 1, "scene '" + src.scene + "' would be written outside " + out);
      std::string path = target.string();
      std::ofstream o(path + ".tmp", std::ios::binary);
      o << levelc::WriteScene(src).dump(1) << "\n";
      o.close();
      std::filesystem::rename(path + ".tmp", path);
    } catch (const levelc::SourceError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
