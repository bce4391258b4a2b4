// PuzzleGenerator: the random line with crossings, the pieces it makes, and the choice per level.
#include "PuzzleGenerator.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Random.h"

namespace puzzle {

namespace {

// One pass of the line through a cell. A crossed cell gets two visits, one per axis, and Generate
// merges their sides into a single piece.
struct Visit {
  int cell;
  int in;   // side entered (-1 for the start)
  int out;  // side left (-1 for the target)
};

// A random line: a self-avoiding walk that may cross a cell it passed straight through, at right
// angles and straight on.
std::optional<std::vector<Visit>> DrawLine(const Board& shape, int length, engine::Random& rng) {
  const int n = shape.columns * shape.rows;
  // The start, curves and the cell the line stands on hold -1, and a crossed cell holds 2, so none
  // of them can match the crossing test below.
  std::vector<int> straightAxis(static_cast<size_t>(n), -1);  // 0 north-south, 1 east-west, 2 crossed
  std::vector<bool> used(static_cast<size_t>(n), false);
  std::vector<Visit> line;
  const int start = rng.Range(0, n);
  line.push_back({start, -1, -1});
  used[static_cast<size_t>(start)] = true;
  int at = start, in = -1;
  // Each pass adds one visit, or two over a crossing, so the line may end one visit longer than
  // asked.
  for (int steps = 0; steps < length * 4 && static_cast<int>(line.size()) < length; ++steps) {
    std::vector<int> sides{0, 1, 2, 3};
    rng.Shuffle(sides.begin(), sides.end());
    bool moved = false;
    for (int out : sides) {
      if (out == in) continue;
      const int next = shape.Neighbour(at, out);
      if (next < 0) continue;
      const int enter = Opposite(out);
      if (!used[static_cast<size_t>(next)]) {
        line.back().out = out;
        line.push_back({next, enter, -1});
        used[static_cast<size_t>(next)] = true;
        at = next;
        in = enter;
        moved = true;
        break;
      }
      // Crossing: the cell was passed straight on the other axis; go straight over it.
      const int axis = out % 2 == 0 ? 0 : 1;
      // Going east (side 1) gives axis 1, so the cell must hold 0, passed north-south.
      if (straightAxis[static_cast<size_t>(next)] != 1 - axis) continue;
      const int beyond = shape.Neighbour(next, out);
      // The line has to land on a fresh cell past the crossing, since that cell becomes its new
      // end.
      if (beyond < 0 || used[static_cast<size_t>(beyond)]) continue;
      line.back().out = out;
      line.push_back({next, enter, out});
      straightAxis[static_cast<size_t>(next)] = 2;
      line.push_back({beyond, enter, -1});
      used[static_cast<size_t>(beyond)] = true;
      at = beyond;
      in = enter;
      moved = true;
      break;
    }
    // A dead end drops the whole line without backtracking; GenerateLevels simply goes on to the
    // next seed.
    if (!moved) return std::nullopt;
    // The cell just left is straight when it was crossed in line.
    if (line.size() >= 2) {
      // After a crossing this is the crossed cell, and the test for -1 keeps its 2 from being
      // overwritten.
      Visit& left = line[line.size() - 2];
      if (left.in >= 0 && left.out >= 0 && left.out == Opposite(left.in) &&
          straightAxis[static_cast<size_t>(left.cell)] == -1)
        straightAxis[static_cast<size_t>(left.cell)] = left.in % 2 == 0 ? 0 : 1;
    }
  }
  if (static_cast<int>(line.size()) < length) return std::nullopt;
  return line;
}

// The yaw (in quarters) that turns a piece's own openings onto `mask`.
int QuartersFor(Piece piece, int mask) {
  for (int q = 0; q < 4; ++q)
    if (Openings(piece, q) == mask) return q;
  throw std::logic_error("no orientation gives these openings");
}

}  // namespace

std::optional<Generated> Generate(const LevelPlan& plan, uint64_t seed) {
  // The length and the walk draw from this one generator in turn, so adding or reordering draws
  // changes the board a seed gives.
  engine::Random rng(seed);
  Board board;
  board.columns = plan.columns;
  board.rows = plan.rows;
  board.cells.assign(static_cast<size_t>(plan.columns * plan.rows), Cell{});
  // Line length in visits; a crossing adds a visit without a new tile.
  const int length = rng.Range(plan.minTiles, plan.maxTiles + 3);
  auto drawn = DrawLine(board, length, rng);
  if (!drawn) return std::nullopt;
  const std::vector<Visit>& line = *drawn;

  // Sides become bits: north 1, east 2, south 4, west 8. Entering west and leaving east gives 10,
  // a straight; a later north-south crossing adds 5, making 15, a cross.
  std::vector<int> openings(board.cells.size(), 0);
  for (const Visit& v : line) {
    if (v.in >= 0) openings[static_cast<size_t>(v.cell)] |= 1 << v.in;
    if (v.out >= 0) openings[static_cast<size_t>(v.cell)] |= 1 << v.out;
  }
  for (size_t i = 0; i < board.cells.size(); ++i) {
    const int m = openings[i];
    if (m == 0) continue;
    Cell& c = board.cells[i];
    const int bits = __builtin_popcount(static_cast<unsigned>(m));
    // Only the two ends have one side. Three sides cannot occur, because a second visit always
    // adds both sides of the other axis.
    if (bits == 1)
      c.piece = Piece::Source;
    else if (bits == 4)
      c.piece = Piece::Cross;
    else if (m == 0b0101 || m == 0b1010)
      c.piece = Piece::Straigh;
    else
      c.piece = Piece::Curve;
    c.quarters = c.piece == Piece::Cross ? 0 : QuartersFor(c.piece, m);
    if (c.piece == Piece::Straigh) c.quarters %= 2;
  }
  board.cells[static_cast<size_t>(line.front().cell)].role = Role::Start;
  board.cells[static_cast<size_t>(line.back().cell)].role = Role::Target;

  const int tiles = board.Tiles();
  // Tiles are counted here, not visits: 12 visits with 2 crossings cover 10 tiles. Testing this
  // first spares the search on boards that miss the plan.
  if (tiles < plan.minTiles || tiles > plan.maxTiles || board.Count(Piece::Cross) < plan.minCrosses)
    return std::nullopt;
  Generated g;
  g.board = board;
  g.line = StoredLine(board);
  // The default cap of 2 is enough, as a second joining arrangement already rules the board out.
  g.proof = ProveUnique(board);
  g.seed = seed;
  // For example, 10 tiles with 4 curves and 1 cross score 15.
  g.difficulty = tiles + board.Count(Piece::Curve) + board.Count(Piece::Cross);
  if (!g.proof.Unique()) return std::nullopt;
  return g;
}

const std::vector<LevelPlan>& LevelPlans() {
  static const std::vector<LevelPlan> plans{
      {3, 3, 4, 6, 0},   {3, 4, 6, 8, 0},   {3, 4, 7, 9, 1},   {4, 4, 8, 10, 0},  {4, 5, 9, 12, 1},
      {4, 5, 11, 14, 1}, {5, 5, 12, 15, 1}, {5, 6, 14, 18, 1}, {5, 6, 16, 20, 2}, {5, 7, 18, 22, 2},
      {6, 6, 18, 22, 2}, {6, 7, 20, 25, 2}, {6, 7, 23, 28, 3}, {6, 8, 26, 32, 3},
  };
  return plans;
}

std::vector<Generated> GenerateLevels(int candidatesPerLevel) {
  std::vector<Generated> levels;
  int previous = 0;
  const auto& plans = LevelPlans();
  for (size_t i = 0; i < plans.size(); ++i) {
    std::vector<Generated> found;
    // The base follows the plan's position, so inserting or moving a plan changes the boards of
    // the levels that shift.
    const uint64_t base = 1000003ull * (i + 1);
    for (uint64_t s = 0; s < 2000000 && static_cast<int>(found.size()) < candidatesPerLevel; ++s)
      if (auto g = Generate(plans[i], base + s)) found.push_back(std::move(*g));
    // Fewer candidates than asked for are accepted; only none at all is an error, which also keeps
    // the pick below valid.
    if (found.empty()) throw std::runtime_error("no board passes for level " + std::to_string(i + 1));
    // Stable, so boards of equal difficulty stay in seed order and the pick is repeatable.
    std::stable_sort(found.begin(), found.end(),
                     [](const Generated& a, const Generated& b) { return a.difficulty < b.difficulty; });
    // With 14 before and candidates 12, 14, 15, 18, this takes 15.
    auto pick = std::find_if(found.begin(), found.end(),
                             [previous](const Generated& g) { return g.difficulty > previous; });
    // When none is harder, the hardest one found is taken, so difficulty can stay level or drop
    // here.
    if (pick == found.end()) pick = std::prev(found.end());
    previous = pick->difficulty;
    levels.push_back(*pick);
  }
  return levels;
}

}  // namespace puzzle
