// LevelGrid: cell rules of the level legend as the cat meets them in the game.
#include "LevelGrid.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/ConveryorBelt.h"

namespace solver {

// Turns the level's character map into per-cell tables plus one packed state word, then answers
// movement questions from the two together. The constructor does all the scanning and the other
// methods leave the grid unchanged; whatever varies during play is passed in as `flags`, so a
// search can hold many states against one grid. Enter and WithBlockAt return a new word, while
// Passable, BlockCol and IsGoal read one. Cells are numbered row by row from the top, but world z
// grows up the map, so Centre and CellAt flip the row.
LevelGrid::LevelGrid(const levelc::LevelSource& source, float catSpeed)
    : src_(source), w_(source.Width()), h_(source.Height()), catSpeed_(catSpeed) {
  chars_.assign(static_cast<size_t>(w_ * h_), ' ');
  teleportExit_.assign(static_cast<size_t>(w_ * h_), -1);
  for (int r = 0; r < h_; ++r)
    for (int c = 0; c < w_; ++c) chars_[Index(c, r)] = src_.At(c, r);
  for (int cell = 0; cell < Cells(); ++cell) {
    const char ch = chars_[cell];
    if (ch == 'C') cat_ = cell;
    if (ch == 'F') finishes_.push_back(cell);
    if (ch == 'P') pets_.push_back(cell);
    // The walls count here, not the food: without an 'x' the food bit bars no way, and the planner
    // masks it out of its static states.
    if (ch == 'x') usedFlags_ |= kFood;
    if (ch == 'e' || ch == 'b') usedFlags_ |= kElectricOn;
    if (ch == 'L' || ch == 'l') usedFlags_ |= kLaserOn;
    if (ch == 'h') usedFlags_ |= kHiding;
    if (ch == 'k') usedFlags_ |= kCannon;
  }
  for (const auto& tp : src_.teleports) {
    const auto pads = src_.Find(static_cast<char>('0' + tp.pad));
    const auto exits = src_.Find(static_cast<char>('0' + tp.exit));
    // A pad is linked only if both digits occur exactly once on the map; otherwise its entry stays
    // -1. The link runs one way, from pad to exit.
    if (pads.size() == 1 && exits.size() == 1)
      teleportExit_[Index(pads[0].col, pads[0].row)] = Index(exits[0].col, exits[0].row);
  }
  // Three pets at most, since a fourth bit would land on bit 7, the planner's own.
  for (size_t i = 0; i < pets_.size() && i < 3; ++i) usedFlags_ |= kPet0 << i;
  // Safe cells in the compiler's rectangles: runs along a row, grown down while the next row holds
  // the same run.
  safeVolume_.assign(static_cast<size_t>(w_ * h_), -1);
  int volumes = 0;
  auto free = [&](int c, int r) {
    return Inside(c, r) && chars_[Index(c, r)] == 's' && safeVolume_[Index(c, r)] < 0;
  };
  for (int r = 0; r < h_; ++r)
    for (int c = 0; c < w_; ++c) {
      if (!free(c, r)) continue;
      int c1 = c, r1 = r;
      while (free(c1 + 1, r)) ++c1;
      // Only the columns c..c1 are tested, so a wider row below still joins: "ss" above "sss"
      // gives one 2x2 volume, and the cell left over becomes a volume of its own.
      auto rowFree = [&](int row) {
        for (int x = c; x <= c1; ++x)
          if (!free(x, row)) return false;
        return true;
      };
      while (r1 + 1 < h_ && rowFree(r1 + 1)) ++r1;
      for (int y = r; y <= r1; ++y)
        for (int x = c; x <= c1; ++x) safeVolume_[Index(x, y)] = volumes;
      ++volumes;
    }
  // Blocks on their rails; a block whose place does not fit in the state's bits stays where it is.
  int shift = kBlockShift;
  for (int cell = 0; cell < Cells(); ++cell) {
    if (chars_[cell] != 'm') continue;
    Block b;
    b.row = Row(cell);
    b.start = b.lo = b.hi = Col(cell);
    while (b.lo - 1 >= 0 && RailCell(Index(b.lo - 1, b.row))) --b.lo;
    while (b.hi + 1 < w_ && RailCell(Index(b.hi + 1, b.row))) ++b.hi;
    // The state stores the offset from `lo`, so five places (offsets 0 to 4) take 3 bits.
    const int places = b.hi - b.lo + 1;
    while ((1 << b.bits) < places) ++b.bits;
    // At shift 30 a block needing 3 bits would end at 33, so it is fixed. Closing its range to one
    // column also makes the planner refuse to push it, and `shift` stays put for a smaller block
    // later.
    if (b.bits == 0 || shift + b.bits > 32) {
      b.lo = b.hi = b.start;
      b.bits = 0;
    }
    b.shift = shift;
    shift += b.bits;
    if (b.bits) usedFlags_ |= ((1u << b.bits) - 1) << b.shift;
    initialFlags_ |= static_cast<unsigned>(b.start - b.lo) << b.shift;
    blocks_.push_back(b);
  }
  if (src_.electricOn && (usedFlags_ & kElectricOn)) initialFlags_ |= kElectricOn;
  if (src_.laserOn && (usedFlags_ & kLaserOn)) initialFlags_ |= kLaserOn;
}

Point LevelGrid::Centre(int cell) const {
  // Centres lie on whole units: in a map 10 rows high, row 0 is at z = 9 and row 9 at z = 0.
  return {static_cast<float>(Col(cell)), static_cast<float>(h_ - 1 - Row(cell))};
}

int LevelGrid::CellAt(float x, float z) const {
  const int col = static_cast<int>(std::lround(x));
  const int row = h_ - 1 - static_cast<int>(std::lround(z));
  // The bounds are checked before indexing, or a column past the right edge would turn into a cell
  // of the next row.
  return Inside(col, row) ? Index(col, row) : -1;
}

bool LevelGrid::Passable(int cell, unsigned flags) const {
  switch (At(cell)) {
    case '#':
    case ' ':
    case '$':
    case 'P':
    case 'c':
    case 't':  // solid props
      return false;
    case 'x':
      return (flags & kFood) != 0;
    case 'e':
      return (flags & kElectricOn) == 0;
    case 'L':
      return (flags & kLaserOn) == 0;
    case 'R':
      // This way opens only once all three pet bits are set.
      return (flags & kAllPets) == kAllPets;
    default:
      break;
  }
  if (HasBlock(cell, flags)) return false;
  return !NearLiveFloor(cell, flags);
}

bool LevelGrid::Waitable(int cell, unsigned flags) const {
  if (!Passable(cell, flags)) return false;
  const auto b = Belt(cell);
  return b[0] == 0 && b[1] == 0;
}

unsigned LevelGrid::Enter(int cell, unsigned flags) const {
  switch (At(cell)) {
    case 'f':
      return flags | kFood;
    case 'h':
      return flags | kHiding;
    case 'b':
      // A button toggles, so entering it a second time undoes the first; apply Enter once per step
      // onto the cell.
      return flags ^ kElectricOn;
    case 'l':
      return flags ^ kLaserOn;
    case 'k':
      return flags | kCannon;
    default:
      return flags;
  }
}

bool LevelGrid::Open(int cell) const {
  switch (At(cell)) {
    case '.':
    case 'C':
    case 'o':
    case 's':
    case 'r':
    case 'd':
    case '=':
    case 'm':
      return true;
    default:
      // 'F' stays closed, so the planner, which wants all four cells of a diagonal open, reaches a
      // finish by straight steps only.
      if (At(cell) >= 'A' && At(cell) <= 'H' && At(cell) != 'C' && At(cell) != 'F')
        return true;  // an officer's start
      return false;
  }
}

bool LevelGrid::NearLiveFloor(int cell, unsigned flags) const {
  if ((flags & kElectricOn) == 0) return false;
  const int c = Col(cell), r = Row(cell);
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc) {
      // The cell itself is skipped; Passable judges an 'e' cell in its own case.
      if ((dr || dc) && Inside(c + dc, r + dr) && At(Index(c + dc, r + dr)) == 'e') return true;
    }
  return false;
}

std::array<int, 2> LevelGrid::Belt(int cell) const {
  switch (At(cell)) {
    case '^':
      return {0, -1};
    case 'v':
      return {0, 1};
    case '<':
      return {-1, 0};
    case '>':
      return {1, 0};
    default:
      return {0, 0};
  }
}

Point LevelGrid::BeltPush(Point at, Point heading) const {
  Point push{0, 0};
  const int centre = CellAt(at.x, at.z);
  if (centre < 0) return push;
  // The neighbours suffice: a belt reaches at most 0.48 + 0.36 = 0.84 from its centre, and a cell
  // two away is at least 1.5 off.
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc) {
      const int c = Col(centre) + dc, r = Row(centre) + dr;
      if (!Inside(c, r)) continue;
      const int cell = Index(c, r);
      const auto way = Belt(cell);
      if (way[0] == 0 && way[1] == 0) continue;
      // The body (a sphere) touches the trigger (a box) when it comes nearer than its radius.
      const Point mid = Centre(cell);
      // The gap to the box is zero inside it. At 0.8 from the centre along one axis it is 0.32:
      // out of touch for the 0.3 body, but still held at 0.36 when leaving.
      const float gx = std::max(0.0f, std::fabs(at.x - mid.x) - kBeltHalfWidth);
      const float gz = std::max(0.0f, std::fabs(at.z - mid.z) - kBeltHalfWidth);
      // A positive dot product means moving away from the belt's centre; a zero heading never
      // counts as leaving.
      const bool leaving = (at.x - mid.x) * heading.x + (at.z - mid.z) * heading.z > 0;
      const float reach = kCatBodyRadius + (leaving ? kBeltLetGo : 0.0f);
      if (gx * gx + gz * gz >= reach * reach) continue;
      push.x += ConveryorBelt::kPush * static_cast<float>(way[0]);
      push.z -= ConveryorBelt::kPush * static_cast<float>(way[1]);  // a map row down is -z
    }
  return push;
}

bool LevelGrid::SightBlocker(int col, int row) const {
  if (!Inside(col, row)) return false;
  return At(Index(col, row)) == '#';
}

int LevelGrid::BlockCol(int block, unsigned flags) const {
  const Block& b = blocks_.at(block);
  // A fixed block has no bits in the state, so its column comes from the block itself.
  if (b.bits == 0) return b.start;
  return b.lo + static_cast<int>((flags >> b.shift) & ((1u << b.bits) - 1));
}

unsigned LevelGrid::WithBlockAt(int block, int col, unsigned flags) const {
  const Block& b = blocks_.at(block);
  if (b.bits == 0) return flags;
  const unsigned mask = ((1u << b.bits) - 1) << b.shift;
  // `col` must lie within lo..hi, or the offset would spill into other bits; the planner checks
  // this before a push. With lo = 4, column 6 is stored as 2.
  return (flags & ~mask) | (static_cast<unsigned>(col - b.lo) << b.shift);
}

int LevelGrid::BlockOn(int cell, unsigned flags) const {
  const int row = Row(cell), col = Col(cell);
  for (int i = 0; i < static_cast<int>(blocks_.size()); ++i)
    if (blocks_[i].row == row && BlockCol(i, flags) == col) return i;
  return -1;
}

bool LevelGrid::IsGoal(int cell, unsigned flags) const {
  if (At(cell) != 'F') return false;
  return !Rescue() || (flags & kAllPets) == kAllPets;
}

}  // namespace solver
