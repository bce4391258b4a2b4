// PuzzleBoard: a connect-puzzle board as the generator and its tests see it: pieces, openings, the
// line a set of orientations draws from the start, the search that proves one arrangement is the
// only one joining start to target, and the taps a player needs from the game's scramble.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace puzzle {

// Sides of a cell: north is the board's +z (up on the screen), east +x. A yaw of 90 degrees turns
// north onto east, as the game's tiles turn.
enum Side { kNorth = 0, kEast = 1, kSouth = 2, kWest = 3 };
inline int Opposite(int side) { return (side + 2) % 4; }

enum class Piece { Empty, Source, Straigh, Cross, Curve };
enum class Role { Line, Start, Target };

// Bit mask of the sides a piece opens on at a yaw of `quarters` quarter turns.
int Openings(Piece piece, int quarters);
// How many orientations of a piece look and join differently: Source and Curve 4, Straigh 2, Cross 1.
int Classes(Piece piece);
// The record's angle for a yaw (the record counts the other way round) and back.
int AngleForYaw(int yawDegrees);
int YawForAngle(int angleDegrees);

struct Cell {
  Piece piece = Piece::Empty;
  Role role = Role::Line;
  // The stored solution as a yaw in quarter turns (0-3).
  int quarters = 0;
};

struct Board {
  int columns = 0;
  int rows = 0;
  // Row by row, row 0 at the top (north).
  std::vector<Cell> cells;
  // Distance between cell centres in world units.
  float spacing = 0.6f;

  Cell& At(int row, int column) { return cells.at(static_cast<size_t>(row * columns + column)); }
  const Cell& At(int row, int column) const { return cells.at(static_cast<size_t>(row * columns + column)); }
  int Tiles() const;
  int Count(Piece piece) const;
  // The cell index of the start and target; -1 when missing.
  int StartIndex() const;
  int TargetIndex() const;
  // A cell's centre on the board (x, and y as the board's z), centred on the board's middle.
  std::pair<double, double> Centre(int index) const;
  // The cell over a side, or -1 off the board.
  int Neighbour(int index, int side) const;
};

// The line the stored orientations draw from the start: the cell indexes it passes, in order
// (a cross crossed twice appears twice), ending on the target. Empty when it does not reach it.
std::vector<int> StoredLine(const Board& board);

struct Proof {
  // Arrangements of orientations, counted up to each piece's own symmetry, that join start to
  // target (capped: the search stops once it has found `cap`).
  long long joining = 0;
  // Partial lines the search followed: a measure of how much there is to try.
  long long searched = 0;
  // The stored arrangement joins start to target through every tile.
  bool storedJoins = false;
  bool Unique() const { return storedJoins && joining == 1; }
  std::string problem;
};

// Follows every line from the start, choosing the orientation of each tile as it is reached.
Proof ProveUnique(const Board& board, long long cap = 2);

struct Taps {
  // Least taps summed over the tiles, for the game's scramble (every tile starts at yaw 0 and is
  // turned to a random quarter, with a second draw when the first leaves it at 0).
  double expected = 0;
  int most = 0;
};
// Least taps of one tile from a yaw to its solution (a tap turns +90 degrees).
int LeastTaps(const Cell& cell, int fromQuarters);
Taps ScrambleTaps(const Board& board);

// The level record's JSON form (the game's "LevelsData" asset) and back.
nlohmann::ordered_json ToRecord(const Board& board, const std::vector<int>& line);
std::optional<Board> FromRecord(const nlohmann::json& record, std::string& problem);

}  // namespace puzzle
