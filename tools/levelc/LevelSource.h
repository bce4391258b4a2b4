// LevelSource: a level written as a character map plus a short header, parsed and checked.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace levelc {

// A source error: the build stops and names the file, line and column.
class SourceError : public std::runtime_error {
 public:
  SourceError(const std::string& file, int line, int column, const std::string& problem)
      : std::runtime_error(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + problem),
        line(line),
        column(column) {}
  int line, column;
};

struct Cell {
  int col = 0, row = 0;
};

struct WayPoint {
  Cell cell;
  float heading = 0;  // degrees, the direction the officer faces while it waits there
};

struct Patrol {
  char letter = 'A';
  std::vector<WayPoint> points;
  float speed = 2.0f;
  float wait = 1.0f;
  float viewAngle = 70.0f;
  float viewRadius = 4.0f;
  float heading = 0.0f;  // for an officer that stands (fewer than two way points)
  bool staticRotate = true;
  int line = 0;
};

struct Teleport {
  int pad = 0, exit = 0;
};

struct LevelSource {
  std::string file;
  std::string scene;  // "Level 12", "LevelBonus 3", "LevelRescue 1"
  std::string kind;   // Single, Rescue, Bonus
  std::vector<std::string> rows;
  int mapLine = 0;  // line number of the first map row
  std::map<char, Patrol> patrols;
  std::vector<int> petIds;
  std::vector<Teleport> teleports;
  std::optional<float> catSpeed;
  bool electricOn = true;
  bool laserOn = true;
  float turretHeading = 180.0f;
  float turretInterval = 2.0f;

  int Width() const;
  int Height() const { return static_cast<int>(rows.size()); }
  char At(int col, int row) const;
  std::vector<Cell> Find(char c) const;
};

// The characters a map may hold, with what each stands for (the legend of the README).
const std::map<char, std::string>& Legend();
bool IsWalkable(char c);

// Parses and checks a source. Throws SourceError naming the place of the first problem.
LevelSource Parse(const std::string& file, const std::string& text);

// Things a source may do on purpose but rarely should, each at a map place.
struct Warning {
  int line = 0, column = 0;
  std::string problem;
};
// The finish lies under the in-game top bar when the level starts (the player cannot see it).
std::vector<Warning> Warnings(const LevelSource& src);

}  // namespace levelc
