// PuzzleBoard: openings, the stored line, the uniqueness search, scramble taps and the record form.
#include "PuzzleBoard.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace puzzle {

namespace {

// Turns a piece and its quarter turn into a four-bit mask of open sides, and builds the line
// tracing and the search on that mask. StoredLine follows the orientations held in the cells,
// while ProveUnique first checks that line and then tries the other orientations by the same entry
// and exit rules. LeastTaps and ScrambleTaps measure how far tiles stand from those stored
// orientations. ToRecord and FromRecord carry a board to and from JSON, converting between yaw and
// the record's opposite angle, and between cell indexes and positions.
int Bit(int side) { return 1 << side; }

// Moves each set side on by `quarters` steps, wrapping west to north. North and east (3) turned
// once become east and south (6). `quarters` must not be negative, or the shift in Bit could be
// too.
int Rotate(int mask, int quarters) {
  int out = 0;
  for (int s = 0; s < 4; ++s)
    if (mask & Bit(s)) out |= Bit((s + quarters) % 4);
  return out;
}

// These strings are also the keys FromRecord looks up, so a spelling changed here must change
// there too, "Straigh" included.
const char* PieceName(Piece p) {
  switch (p) {
    case Piece::Empty:
      return "Empty";
    case Piece::Source:
      return "Source";
    case Piece::Straigh:
      return "Straigh";
    case Piece::Cross:
      return "Cross";
    case Piece::Curve:
      return "Curve";
  }
  return "Empty";
}

const char* RoleName(Role r) {
  switch (r) {
    case Role::Line:
      return "Line";
    case Role::Start:
      return "Start";
    case Role::Target:
      return "Target";
  }
  return "Line";
}

// Where the line leaves a piece it entered on `in`; -1 when it cannot enter there.
int Exit(Piece piece, int quarters, int in) {
  const int open = Openings(piece, quarters);
  if (!(open & Bit(in))) return -1;
  // Source falls to the default: a line can start or end on it but never run through it, so
  // callers must test for the target before asking for an exit.
  switch (piece) {
    case Piece::Straigh:
    case Piece::Cross:
      return Opposite(in);
    case Piece::Curve:
      for (int s = 0; s < 4; ++s)
        if (s != in && (open & Bit(s))) return s;
      return -1;
    default:
      return -1;
  }
}

}  // namespace

int Openings(Piece piece, int quarters) {
  switch (piece) {
    case Piece::Empty:
      return 0;
    case Piece::Source:
      return Rotate(Bit(kNorth), quarters);
    case Piece::Straigh:
      return Rotate(Bit(kNorth) | Bit(kSouth), quarters);
    case Piece::Curve:
      return Rotate(Bit(kNorth) | Bit(kEast), quarters);
    case Piece::Cross:
      return 0xF;
  }
  return 0;
}

int Classes(Piece piece) {
  switch (piece) {
    case Piece::Empty:
      return 1;
    case Piece::Cross:
      return 1;
    case Piece::Straigh:
      // A half turn maps north-south onto itself, so quarters 0 and 2 are one class, and so are 1
      // and 3.
      return 2;
    default:
      return 4;
  }
}

// The added 360 and second modulo keep the result in 0-359 for yaws past a full turn: 450 gives
// -90, then 270. The mapping is its own inverse, which is why YawForAngle can simply call it.
int AngleForYaw(int yawDegrees) { return ((360 - yawDegrees) % 360 + 360) % 360; }
int YawForAngle(int angleDegrees) { return AngleForYaw(angleDegrees); }

int Board::Tiles() const {
  return static_cast<int>(
      std::count_if(cells.begin(), cells.end(), [](const Cell& c) { return c.piece != Piece::Empty; }));
}
int Board::Count(Piece piece) const {
  return static_cast<int>(
      std::count_if(cells.begin(), cells.end(), [piece](const Cell& c) { return c.piece == piece; }));
}
int Board::StartIndex() const {
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i].role == Role::Start) return static_cast<int>(i);
  return -1;
}
int Board::TargetIndex() const {
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i].role == Role::Target) return static_cast<int>(i);
  return -1;
}
std::pair<double, double> Board::Centre(int index) const {
  const int r = index / columns, c = index % columns;
  const double x = (c - (columns - 1) * 0.5) * spacing;
  const double y = ((rows - 1) * 0.5 - r) * spacing;
  // Whole thousandths, so the record reads the same on every machine.
  auto tidy = [](double v) { return std::round(v * 1000.0) / 1000.0 + 0.0; };
  // With 4 columns at spacing 0.6, column 0 lies at -1.5 * 0.6 = -0.9. Adding 0.0 in `tidy` turns
  // a negative zero into a plain one.
  return {tidy(x), tidy(y)};
}
int Board::Neighbour(int index, int side) const {
  int r = index / columns, c = index % columns;
  if (side == kNorth) --r;
  if (side == kSouth) ++r;
  if (side == kEast) ++c;
  if (side == kWest) --c;
  // Checked on row and column rather than on the index, since one step east of the last column
  // would otherwise land on the next row.
  if (r < 0 || r >= rows || c < 0 || c >= columns) return -1;
  return r * columns + c;
}

std::vector<int> StoredLine(const Board& board) {
  std::vector<int> line;
  const int start = board.StartIndex();
  if (start < 0) return {};
  const Cell& s = board.cells.at(static_cast<size_t>(start));
  int out = -1;
  for (int side = 0; side < 4; ++side)
    if (Openings(s.piece, s.quarters) & Bit(side)) out = side;
  line.push_back(start);
  // Holds (cell, side) pairs rather than cells, so a cross may be passed once on each axis while a
  // second entry through the same side ends the trace.
  std::set<std::pair<int, int>> used;
  int at = start;
  while (true) {
    const int next = board.Neighbour(at, out);
    if (next < 0) return {};
    const Cell& c = board.cells.at(static_cast<size_t>(next));
    const int in = Opposite(out);
    if (c.piece == Piece::Empty || !(Openings(c.piece, c.quarters) & Bit(in))) return {};
    if (!used.insert({next, in}).second) return {};
    line.push_back(next);
    // Must come before the Exit call, which gives -1 for a Source and would turn a finished line
    // into a failure.
    if (c.role == Role::Target) return line;
    if (c.role == Role::Start) return {};
    out = Exit(c.piece, c.quarters, in);
    if (out < 0) return {};
    used.insert({next, out});
    at = next;
  }
}

Proof ProveUnique(const Board& board, long long cap) {
  Proof proof;
  const int start = board.StartIndex(), target = board.TargetIndex();
  if (start < 0 || target < 0) {
    proof.problem = "the board needs one start and one target";
    return proof;
  }
  // The stored line must join and pass every tile, a cross in both directions.
  const std::vector<int> line = StoredLine(board);
  if (line.empty()) {
    proof.problem = "the stored orientations do not join start to target";
  } else {
    // Counting visits catches a line that reaches the target early: a skipped tile has 0 visits,
    // and a cross passed on one axis has 1 instead of 2.
    std::map<int, int> visits;
    for (int i : line) ++visits[i];
    bool all = true;
    for (size_t i = 0; i < board.cells.size(); ++i) {
      const Cell& c = board.cells[i];
      if (c.piece == Piece::Empty) continue;
      const int want = c.piece == Piece::Cross ? 2 : 1;
      if (visits[static_cast<int>(i)] != want) all = false;
    }
    proof.storedJoins = all;
    if (!all) proof.problem = "the stored line leaves a tile out or crosses a cross only once";
  }

  // Depth-first over the line from the start: each tile's class is fixed when the line first
  // reaches it; a line that reaches the target counts every way of turning the tiles it missed.
  const size_t n = board.cells.size();
  std::vector<int> chosen(n, -1);
  std::vector<int> usedSides(n, 0);
  std::function<void(int, int)> go = [&](int cell, int in) {
    if (proof.joining >= cap) return;
    // Counted before the dead-end checks, so steps off the board or onto empty cells are included.
    ++proof.searched;
    if (cell < 0) return;
    const Cell& c = board.cells[static_cast<size_t>(cell)];
    if (c.piece == Piece::Empty || c.role == Role::Start) return;
    if (usedSides[static_cast<size_t>(cell)] & Bit(in)) return;
    auto tryClass = [&](int k) {
      // -2 marks arrival at the target, kept apart from the -1 that means this class cannot be
      // entered from `in`.
      const int exit = c.role == Role::Target ? -2 : Exit(c.piece, k, in);
      if (exit == -1) return;
      if (c.role == Role::Target && !(Openings(c.piece, k) & Bit(in))) return;
      // Only the visit that fixed the class may clear it again. A second pass over a cross finds
      // it already chosen and must leave it for the first pass to undo.
      const bool fresh = chosen[static_cast<size_t>(cell)] < 0;
      const int before = usedSides[static_cast<size_t>(cell)];
      if (fresh) chosen[static_cast<size_t>(cell)] = k;
      usedSides[static_cast<size_t>(cell)] |= Bit(in);
      if (exit == -2) {
        // A missed Straigh and a missed Curve can stand in 2 * 4 = 8 ways without touching this
        // line, so one short route already rules out uniqueness. Missed crosses multiply by 1.
        long long ways = 1;
        for (size_t i = 0; i < n; ++i)
          if (board.cells[i].piece != Piece::Empty && chosen[i] < 0) ways *= Classes(board.cells[i].piece);
        proof.joining = std::min(cap, proof.joining + ways);
      } else if (!(usedSides[static_cast<size_t>(cell)] & Bit(exit))) {
        usedSides[static_cast<size_t>(cell)] |= Bit(exit);
        go(board.Neighbour(cell, exit), Opposite(exit));
      }
      // Restores the state from before this try, so the next class or branch starts with the same
      // used sides.
      usedSides[static_cast<size_t>(cell)] = before;
      if (fresh) chosen[static_cast<size_t>(cell)] = -1;
    };
    const int fixed = chosen[static_cast<size_t>(cell)];
    // A tile already on the line keeps its class; trying others here would let one tile stand in
    // two orientations at once.
    if (fixed >= 0) {
      tryClass(fixed);
    } else {
      for (int k = 0; k < Classes(c.piece); ++k) tryClass(k);
    }
  };
  const Cell& s = board.cells[static_cast<size_t>(start)];
  for (int k = 0; k < Classes(s.piece) && proof.joining < cap; ++k) {
    // Setting the start's class also keeps it from being counted among the missed tiles when a
    // line reaches the target.
    chosen[static_cast<size_t>(start)] = k;
    int out = -1;
    for (int side = 0; side < 4; ++side)
      if (Openings(s.piece, k) & Bit(side)) out = side;
    usedSides[static_cast<size_t>(start)] = Bit(out);
    go(board.Neighbour(start, out), Opposite(out));
    usedSides[static_cast<size_t>(start)] = 0;
  }
  // Tested only when the stored line holds, so the earlier, more basic problem text is not
  // overwritten.
  if (proof.storedJoins && proof.joining > 1)
    proof.problem = "another arrangement also joins start to target";
  return proof;
}

int LeastTaps(const Cell& cell, int fromQuarters) {
  if (cell.piece == Piece::Empty || cell.piece == Piece::Cross) return 0;
  int best = 4;
  for (int k = 0; k < 4; ++k) {
    // Accepts every quarter that looks like the solution. A Straigh stored at 3 and standing at 0
    // matches k = 1 and k = 3, so it needs 1 tap, not 3.
    if (k % Classes(cell.piece) != cell.quarters % Classes(cell.piece)) continue;
    best = std::min(best, ((k - fromQuarters) % 4 + 4) % 4);
  }
  return best;
}

Taps ScrambleTaps(const Board& board) {
  Taps taps;
  // The scramble from yaw 0: 0 with chance 1/16, each other quarter 5/16.
  const double chance[4] = {1.0 / 16, 5.0 / 16, 5.0 / 16, 5.0 / 16};
  for (const Cell& c : board.cells) {
    if (c.piece == Piece::Empty) continue;
    int most = 0;
    for (int q = 0; q < 4; ++q) {
      // A quarter comes up on the first draw (1/4) or after a first 0 (1/4 * 1/4), giving 5/16; 0
      // needs both draws, giving 1/16. A Source stored at 0 needs 0, 3, 2 and 1 taps, so it adds 6
      // * 5/16 = 1.875 to `expected` and 3 to `most`.
      taps.expected += chance[q] * LeastTaps(c, q);
      most = std::max(most, LeastTaps(c, q));
    }
    taps.most += most;
  }
  return taps;
}

nlohmann::ordered_json ToRecord(const Board& board, const std::vector<int>& line) {
  nlohmann::ordered_json cells = nlohmann::ordered_json::array();
  for (size_t i = 0; i < board.cells.size(); ++i) {
    const Cell& c = board.cells[i];
    const auto [x, y] = board.Centre(static_cast<int>(i));
    nlohmann::ordered_json e;
    e["pos"] = {x, y};
    e["angle"] = c.piece == Piece::Empty ? 0 : AngleForYaw(c.quarters * 90);
    e["gridType"] = RoleName(c.role);
    e["lineType"] = PieceName(c.piece);
    cells.push_back(e);
  }
  nlohmann::ordered_json route = nlohmann::ordered_json::array();
  // Starts at 1 because the route lists the moves after the start cell. An empty line gives an
  // empty array.
  for (size_t i = 1; i < line.size(); ++i) {
    const auto [x, y] = board.Centre(line[i]);
    route.push_back({x, y, 0});
  }
  nlohmann::ordered_json record;
  record["GridDatas"] = cells;
  record["sizeBoard"] = {board.columns, board.rows};
  record["posMoves"] = route;
  return record;
}

// On failure returns nullopt with the reason in `problem`; on success `problem` is left untouched.
// Whether the board has a start and a target is not checked here; ProveUnique reports that.
std::optional<Board> FromRecord(const nlohmann::json& record, std::string& problem) {
  try {
    Board b;
    b.columns = record.at("sizeBoard").at(0).get<int>();
    b.rows = record.at("sizeBoard").at(1).get<int>();
    const auto& cells = record.at("GridDatas");
    if (b.columns < 1 || b.rows < 1 || cells.size() != static_cast<size_t>(b.columns * b.rows)) {
      problem = "GridDatas does not hold sizeBoard's cells";
      return std::nullopt;
    }
    // The set is sorted, so its first two values are neighbouring columns and their difference is
    // the spacing. This needs equal x values within a column, which the rounding in Centre
    // provides. A single column falls back to 0.6.
    std::set<float> xs;
    for (const auto& c : cells) xs.insert(c.at("pos").at(0).get<float>());
    b.spacing = xs.size() > 1 ? *std::next(xs.begin()) - *xs.begin() : 0.6f;
    b.cells.resize(cells.size());
    static const std::map<std::string, Piece> pieces{{"Empty", Piece::Empty},
                                                     {"Source", Piece::Source},
                                                     {"Straigh", Piece::Straigh},
                                                     {"Cross", Piece::Cross},
                                                     {"Curve", Piece::Curve}};
    static const std::map<std::string, Role> roles{
        {"Line", Role::Line}, {"Start", Role::Start}, {"Target", Role::Target}};
    for (const auto& c : cells) {
      const float x = c.at("pos").at(0).get<float>(), y = c.at("pos").at(1).get<float>();
      // Inverts Centre: x = -0.9 at spacing 0.6 with 4 columns gives -1.5 + 1.5 = column 0.
      // Rounding absorbs float error, and since the position picks the cell, the order of
      // GridDatas does not matter.
      const int col = static_cast<int>(std::lround(x / b.spacing + (b.columns - 1) * 0.5f));
      const int row = static_cast<int>(std::lround((b.rows - 1) * 0.5f - y / b.spacing));
      if (col < 0 || col >= b.columns || row < 0 || row >= b.rows) {
        problem = "a cell lies off the board";
        return std::nullopt;
      }
      Cell& cell = b.At(row, col);
      // An unknown name makes `at` throw, and the catch below turns that into a problem text, as
      // it does for a missing key or a wrong type.
      cell.piece = pieces.at(c.at("lineType").get<std::string>());
      cell.role = roles.at(c.at("gridType").get<std::string>());
      const float angle = c.at("angle").get<float>();
      if (std::fmod(angle, 90.0f) != 0.0f) {
        problem = "an angle is not a whole quarter turn";
        return std::nullopt;
      }
      // An angle of 270 becomes yaw 90 and quarter 1; a negative angle such as -90 also ends up in
      // 0-3, as quarter 1.
      cell.quarters = YawForAngle(static_cast<int>(angle)) / 90;
    }
    return b;
  } catch (const std::exception& e) {
    problem = e.what();
    return std::nullopt;
  }
}

}  // namespace puzzle
