// puzzlegen: writes the fourteen connect-puzzle level records and reports each board.
//   puzzlegen <assets/LevelsData>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "PuzzleGenerator.h"

// Builds the whole set of levels before opening the first file, so a failed search leaves the
// folder untouched. It then writes one JSON record per level and prints a table row with its
// counts, taps and seed. The exit code is 2 for a wrong argument count, 1 for a failed search or a
// file that does not open, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: puzzlegen <output folder, e.g. assets/LevelsData>\n";
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<puzzle::Generated> levels;
  try {
    levels = puzzle::GenerateLevels();
  } catch (const std::exception& e) {
    std::cerr << "puzzlegen: " << e.what() << "\n";
    return 1;
  }
  std::printf("%-5s %-6s %5s %6s %7s %6s %8s %10s %8s %s\n", "level", "size", "tiles", "curves", "straight",
              "cross", "searched", "taps(mean)", "taps(max)", "seed");
  for (size_t i = 0; i < levels.size(); ++i) {
    const puzzle::Generated& g = levels[i];
    char name[64];
    // Numbers start at 1 and are padded to three digits, so index 0 becomes Level_001_Data.
    std::snprintf(name, sizeof name, "Level_%03zu_Data", i + 1);
    nlohmann::ordered_json record = puzzle::ToRecord(g.board, g.line);
    record["seed"] = g.seed;
    const std::string path = folder + "/" + name + ".json";
    // Opening replaces an existing record but does not create the folder; on failure, records
    // written earlier in the loop stay.
    std::ofstream out(path);
    if (!out) {
      std::cerr << "puzzlegen: cannot write " << path << "\n";
      return 1;
    }
    out << record.dump(1) << "\n";
    const puzzle::Taps taps = puzzle::ScrambleTaps(g.board);
    char size[16];
    std::snprintf(size, sizeof size, "%dx%d", g.board.columns, g.board.rows);
    std::printf("%-5zu %-6s %5d %6d %7d %6d %8lld %10.2f %8d %llu\n", i + 1, size, g.board.Tiles(),
                g.board.Count(puzzle::Piece::Curve), g.board.Count(puzzle::Piece::Straigh),
                g.board.Count(puzzle::Piece::Cross), g.proof.searched, taps.expected, taps.most,
                static_cast<unsigned long long>(g.seed));
  }
  return 0;
}
