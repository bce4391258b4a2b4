// The puzzle generator's proof: small boards it must accept or refuse, the taps from the game's
// scramble, and the fourteen stored boards, each proven to have exactly one solution.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "PuzzleBoard.h"
#include "PuzzleGenerator.h"

namespace {

using puzzle::Board;
using puzzle::Cell;
using puzzle::Piece;
using puzzle::Role;

// One tile in a test's short board list. The row comes before the column here, while Make takes
// columns before rows. The quarter turns are the stored answer the proof starts from, not a
// scrambled position.
struct Place {
  int row, column;
  Piece piece;
  int quarters;
  // Left out, the tile is a plain part of the line. The "no target" case depends on this: its
  // second source gets no Target role, so the board has a start but nothing to reach.
  Role role = Role::Line;
};

// Builds a board from the tiles listed; cells not named keep a default Cell, so a test lists only
// what matters to it.
Board Make(int columns, int rows, std::initializer_list<Place> places) {
  Board b;
  b.columns = columns;
  b.rows = rows;
  b.cells.assign(static_cast<size_t>(columns * rows), Cell{});
  // Cell wants the role before the quarter turns, the reverse of Place, so the fields are passed
  // by name here.
  for (const Place& p : places) b.At(p.row, p.column) = Cell{p.piece, p.role, p.quarters};
  return b;
}

// Quarter turns: a source at 1 opens east, at 2 south, at 3 west; a curve at 0 joins north and east.
TEST(PuzzleProof, AStraightRunHasOneSolutionUpToTheStraightsOwnSymmetry) {
  const Board b = Make(3, 1,
                       {{0, 0, Piece::Source, 1, Role::Start},
                        {0, 1, Piece::Straigh, 1},
                        {0, 2, Piece::Source, 3, Role::Target}});
  const puzzle::Proof p = puzzle::ProveUnique(b);
  EXPECT_TRUE(p.storedJoins);
  // A straight at 3 lies the same way as at 1, so the two count as one arrangement. Counting both
  // would give 2 and refuse a good board.
  EXPECT_EQ(p.joining, 1);
  EXPECT_TRUE(p.Unique()) << p.problem;
}

// Each board breaks one rule. In "shortcut" the start at 2 and the target at 0 face each other
// directly, which bypasses both curves.
TEST(PuzzleProof, BoardsWithAnotherWayOrALooseTileOrABrokenLineAreRefused) {
  struct Case {
    const char* what;
    Board board;
    const char* problem;
  };
  const Case cases[] = {
      // Around a square, or straight down from the start into the target: two ways.
      {"shortcut",
       Make(2, 2,
            {{0, 0, Piece::Source, 1, Role::Start},
             {0, 1, Piece::Curve, 2},
             {1, 1, Piece::Curve, 3},
             {1, 0, Piece::Source, 1, Role::Target}}),
       "another arrangement"},
      // A tile off the line can be turned any way without breaking it.
      {"loose tile",
       Make(3, 2,
            {{0, 0, Piece::Source, 1, Role::Start},
             {0, 1, Piece::Straigh, 1},
             {0, 2, Piece::Source, 3, Role::Target},
             {1, 1, Piece::Curve, 0}}),
       "leaves a tile out"},
      // The stored straight is turned across the line.
      {"broken",
       Make(3, 1,
            {{0, 0, Piece::Source, 1, Role::Start},
             {0, 1, Piece::Straigh, 0},
             {0, 2, Piece::Source, 3, Role::Target}}),
       "do not join"},
      // A cross the line passes only once.
      {"half cross",
       Make(3, 1,
            {{0, 0, Piece::Source, 1, Role::Start},
             {0, 1, Piece::Cross, 0},
             {0, 2, Piece::Source, 3, Role::Target}}),
       "crosses a cross only once"},
      {"no target", Make(2, 1, {{0, 0, Piece::Source, 1, Role::Start}, {0, 1, Piece::Source, 3}}),
       "one target"},
  };
  for (const Case& c : cases) {
    const puzzle::Proof p = puzzle::ProveUnique(c.board);
    EXPECT_FALSE(p.Unique()) << c.what;
    // The reason is checked as well as the refusal, so a board turned down on other grounds than
    // the one its case is about still fails.
    EXPECT_NE(p.problem.find(c.problem), std::string::npos) << c.what << ": " << p.problem;
  }
}

TEST(PuzzleProof, ALineThatCrossesItselfIsFollowedThroughTheCrossBothWays) {
  // Start west, across the middle, round the east side and the bottom, back up through the cross.
  const Board b = Make(3, 4,
                       {{2, 0, Piece::Source, 1, Role::Start},
                        {2, 1, Piece::Cross, 0},
                        {2, 2, Piece::Curve, 2},
                        {3, 2, Piece::Curve, 3},
                        {3, 1, Piece::Curve, 0},
                        {1, 1, Piece::Straigh, 0},
                        {0, 1, Piece::Source, 2, Role::Target}});
  // Cells are numbered row by row, row * columns + column: the start at row 2, column 0 of three
  // columns is 6. The cross, 7, appears twice, once on the way east and once on the way north.
  const std::vector<int> line = puzzle::StoredLine(b);
  EXPECT_EQ(line, (std::vector<int>{6, 7, 8, 11, 10, 7, 4, 1}));
  EXPECT_TRUE(puzzle::ProveUnique(b).Unique()) << puzzle::ProveUnique(b).problem;
}

TEST(PuzzleProof, LeastTapsCountQuarterTurnsForwardToTheNearestPlacedYaw) {
  struct Case {
    Piece piece;
    int solution, from, taps;
  };
  // Taps only turn forward, so a curve from 1 to 0 goes 2, 3, 0: three taps. A straight repeats
  // every two quarters, so 2 already matches 0, and a cross looks the same at every turn and needs
  // none.
  const Case cases[] = {{Piece::Curve, 0, 1, 3},   {Piece::Curve, 2, 1, 1},   {Piece::Source, 3, 0, 3},
                        {Piece::Straigh, 0, 1, 1}, {Piece::Straigh, 1, 2, 1}, {Piece::Straigh, 0, 2, 0},
                        {Piece::Cross, 0, 3, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(puzzle::LeastTaps(Cell{c.piece, Role::Line, c.solution}, c.from), c.taps)
        << static_cast<int>(c.piece) << " " << c.solution << " from " << c.from;
}

// A file that cannot be opened fails the test but still returns, with a null record, because a
// gtest ASSERT cannot be used in a function that returns a value.
nlohmann::json ReadRecord(int level) {
  char path[256];
  std::snprintf(path, sizeof path, "%s/LevelsData/Level_%03d_Data.json", TIPTOE_ASSETS_DIR, level);
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  return in ? nlohmann::json::parse(in) : nlohmann::json();
}

TEST(StoredBoards, EachOfTheFourteenHasExactlyOneSolutionAndTheyGrowFromThreeToSixColumns) {
  int columns = 0, difficulty = 0;
  for (int level = 1; level <= 14; ++level) {
    SCOPED_TRACE("Level_" + std::to_string(level));
    std::string problem;
    const auto board = puzzle::FromRecord(ReadRecord(level), problem);
    // Stops the whole test at the first unreadable record, since the lines below dereference the
    // board.
    ASSERT_TRUE(board) << problem;
    const puzzle::Proof proof = puzzle::ProveUnique(*board);
    EXPECT_TRUE(proof.Unique()) << proof.problem;
    EXPECT_GE(board->columns, columns);
    columns = board->columns;
    // Curves and crosses count twice, once as tiles and once for their kind: five tiles with two
    // curves score 7. The score must rise strictly from board to board, while the width may stay
    // the same.
    const int d = board->Tiles() + board->Count(Piece::Curve) + board->Count(Piece::Cross);
    EXPECT_GT(d, difficulty) << "harder than the board before";
    difficulty = d;
  }
  EXPECT_EQ(columns, 6);
  std::string problem;
  EXPECT_EQ(puzzle::FromRecord(ReadRecord(1), problem)->columns, 3);
}

TEST(StoredBoards, TheGeneratorStillWritesTheStoredBoardsFromTheirSeeds) {
  const std::vector<puzzle::Generated> levels = puzzle::GenerateLevels();
  ASSERT_EQ(levels.size(), 14u);
  for (size_t i = 0; i < levels.size(); ++i) {
    nlohmann::json stored = ReadRecord(static_cast<int>(i) + 1);
    EXPECT_EQ(stored.value("seed", uint64_t{0}), levels[i].seed) << "level " << i + 1;
    // The seed has been compared already and ToRecord is given only the board and the line, so it
    // must go before the records are compared whole.
    stored.erase("seed");
    // Writing the new record out and parsing it again puts both sides through the same parser
    // before they are compared.
    EXPECT_EQ(stored, nlohmann::json::parse(puzzle::ToRecord(levels[i].board, levels[i].line).dump()))
        << "level " << i + 1 << ": run tools/puzzlegen again";
  }
}

TEST(StoredBoards, TheRouteRunsFromTheCellAfterTheStartAlongTheLineToTheTarget) {
  for (int level = 1; level <= 14; ++level) {
    const nlohmann::json record = ReadRecord(level);
    std::string problem;
    const auto board = puzzle::FromRecord(record, problem);
    ASSERT_TRUE(board) << problem;
    const std::vector<int> line = puzzle::StoredLine(*board);
    const auto& route = record.at("posMoves");
    // The route leaves out the start, so a line of eight cells has seven points. This must hold
    // before the loop reads line[i + 1], and it also rejects an empty line.
    ASSERT_EQ(route.size() + 1, line.size()) << level;
    for (size_t i = 0; i < route.size(); ++i) {
      const auto [x, y] = board->Centre(line[i + 1]);
      EXPECT_NEAR(route[i][0].get<double>(), x, 1e-6) << level;
      EXPECT_NEAR(route[i][1].get<double>(), y, 1e-6) << level;
    }
  }
}

}  // namespace
