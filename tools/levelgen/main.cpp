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
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Seeds and numbers: FNV-1a over the name, then splitmix64 steps.

uint64_t HashName(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // A whole number in [a, b].
  int Int(int a, int b) { return b <= a ? a : a + static_cast<int>(Next() % static_cast<uint64_t>(b - a + 1)); }
  bool Chance(double p) { return static_cast<double>(Next() % 1000000) / 1000000.0 < p; }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v.at(static_cast<size_t>(Int(0, static_cast<int>(v.size()) - 1)));
  }

 private:
  uint64_t state_;
};

// ---------------------------------------------------------------------------------------------
// What a level holds.

enum class Kind { Single, Rescue, Bonus };

enum Mechanic : unsigned {
  kNone = 0, kFood = 1 << 0, kHiding = 1 << 1, kElectric = 1 << 2, kLaser = 1 << 3, kCannon = 1 << 4,
  kTurret = 1 << 5, kBelt = 1 << 6, kTeleport = 1 << 7, kDoor = 1 << 8, kHiddenRoom = 1 << 9, kBlock = 1 << 10,
  kSafe = 1 << 11, kChest = 1 << 12,
};

enum class Layout { Halls, ZigZag, Ring, LShape, Plus, Pillars, Rooms, Alcoves, UShape };
const char* LayoutName(Layout l) {
  switch (l) {
    case Layout::Halls: return "halls";
    case Layout::ZigZag: return "zig-zag";
    case Layout::Ring: return "ring";
    case Layout::LShape: return "L";
    case Layout::Plus: return "plus";
    case Layout::Pillars: return "pillar hall";
    case Layout::Rooms: return "rooms and doors";
    case Layout::Alcoves: return "corridor with alcoves";
    case Layout::UShape: return "U";
  }
  return "?";
}

enum class PatrolKind { Walker, Vertical, Loop, Turner, Spinner, Pair, Guard };
const char* PatrolName(PatrolKind k) {
  switch (k) {
    case PatrolKind::Walker: return "walker";
    case PatrolKind::Vertical: return "vertical";
    case PatrolKind::Loop: return "loop";
    case PatrolKind::Turner: return "turner";
    case PatrolKind::Spinner: return "spinner";
    case PatrolKind::Pair: return "pair";
    case PatrolKind::Guard: return "standing guard";
  }
  return "?";
}

// The order players meet the mechanics: one new one every six levels, the first officer at 3.
struct Teaching {
  int level;
  unsigned mechanic;
};
// The design notes' order for the mechanics they name (the carried cannon right after the laser
// walls, before the turret; belts before teleports; doors, cabinets and hidden rooms, then blocks on
// rails), with the safe area, which they do not name, last.
const Teaching kTeaching[] = {
    {7, kChest},   {11, kFood},    {17, kHiding},   {23, kElectric}, {29, kLaser},
    {35, kCannon}, {41, kTurret},  {47, kBelt},     {53, kTeleport}, {59, kDoor | kHiddenRoom},
    {65, kBlock},  {71, kSafe},
};

struct Level {
  std::string scene;
  Kind kind;
  int slot;  // where the flow plays it: the ordinary level it follows (or is)
  int number;
};

struct Rect {
  int x0, y0, x1, y1;  // inclusive
  int W() const { return x1 - x0 + 1; }
  int H() const { return y1 - y0 + 1; }
  bool Has(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

struct Opening {
  std::vector<std::pair<int, int>> cells;
};

struct WayPoint {
  int x, y;
  int heading;
};

struct Officer {
  PatrolKind kind;
  int x, y;  // where it starts
  std::vector<WayPoint> points;
  bool spin = false;
  int heading = 0;
  float range = 0;      // its own view reach (0: the level's)
  int view = 0;         // its own cone angle (0: the level's)
  bool steady = false;  // of a pair: keeps the same wait as the other (its start sets the step)
};

constexpr int kFar = 1 << 28;

// v kept within [lo, hi]; lo wins where the range is empty (a small map).
int Within(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }
constexpr int kDx[4] = {1, -1, 0, 0};
constexpr int kDy[4] = {0, 0, 1, -1};

class Generator {
 public:
  Generator(const Level& level, uint64_t seed, int attempt, std::vector<Layout> layouts)
      : level_(level), rng_(seed), attempt_(attempt), scheduled_(std::move(layouts)) {}

  // Draws until a level fits its slot's play time (estimated from the walk it needs), or keeps the
  // closest draw.
  bool Build(std::string& text, std::string& summary) {
    Plan();
    const int n = level_.slot;
    double lo = 0, hi = 22;
    if (n >= 10) lo = 19, hi = 30;
    if (n >= 30) lo = 27, hi = 38;
    if (level_.kind == Kind::Bonus) lo = 0, hi = 1e9;
    double bestMiss = 1e9;
    int failures = 0;
    // One round of draws in the current layout, growing or shrinking the map toward the play time.
    auto draw = [&] {
      for (int tries = 0; tries < 90; ++tries) {
        if (!TryBuild()) {
          // A combined mechanic that does not fit this layout goes before the layout does.
          if (++failures % 8 == 0) {
            if (!extras_.empty()) mech_ &= ~extras_.back(), extras_.pop_back();
            else ++layoutShift_;
          }
          continue;
        }
        const double est = EstimateSeconds();
        const double miss = est < lo ? lo - est : est > hi ? est - hi : 0;
        const std::string written = Write();
        if (miss < bestMiss) {
          bestMiss = miss;
          text = written;
          summary = LayoutName(layout_);
        }
        if (miss == 0) break;
        sizeBias_ += est < lo ? 2 : -2;
        sizeBias_ = std::clamp(sizeBias_, -8, 10);
      }
    };
    draw();
    // A calm teaching level waits little for its officers: where its layout reaches the play time
    // at no size (a straight corridor), the next layout its slot allows gets its chance too.
    if (teaching_ && bestMiss > 12) {
      ++layoutShift_;
      sizeBias_ = 0;
      secondLayout_ = true;
      draw();
    }
    return bestMiss < 1e9;
  }

 private:
  // ---- the level's plan from its slot
  void Plan() {
    const int n = level_.slot;
    // Difficulty: a sawtooth over five levels (the fifth an easier breather), rising along the game,
    // with a longer milestone every tenth level.
    static const int kSaw[5] = {-1, 1, 3, 5, 0};  // n % 5 == 0 .. 4 -> offsets
    const int saw = kSaw[n % 5];
    intensity_ = std::max(0, n + saw * 2 - (n % 5 == 0 ? 3 : 0));
    milestone_ = level_.kind == Kind::Single && n % 10 == 0;
    // The sawtooth's peaks from Level 30 on are tight: more officers that see farther and wider.
    peak_ = level_.kind == Kind::Single && n >= 30 && (n % 5 == 3 || n % 5 == 4);
    if (milestone_) intensity_ = n + 6;
    mech_ = kNone;
    if (level_.kind == Kind::Bonus) return;
    // The mechanics known by now; the newest one is taught alone in a calm level, then used under
    // pressure two levels later; other levels combine one to three known ones.
    std::vector<unsigned> known;
    int newest = -1;
    for (const auto& t : kTeaching) {
      if (t.level <= n) known.push_back(t.mechanic), newest = t.level;
    }
    teaching_ = level_.kind == Kind::Single && newest == n;
    if (teaching_) peak_ = false;  // a new thing is shown in a calm level, never at a peak
    if (teaching_) {
      mech_ = known.back();
      return;
    }
    if (level_.kind == Kind::Single && newest > 0 && n - newest >= 1 && n - newest <= 4 && known.size() > 0) {
      mech_ |= known.back();  // pressure: the new thing with officers near its trigger
      pressure_ = n - newest == 2;
    }
    if (!known.empty() && n > 12) {
      const int extra = n < 30 ? rng_.Int(0, 1) : n < 70 ? rng_.Int(1, 2) : rng_.Int(1, 3);
      for (int i = 0; i < extra; ++i) {
        const unsigned m = rng_.Pick(known);
        // Belts and the hiding item are taught, not combined: elsewhere they would not be needed.
        if (m != kBelt && m != kHiding && !(mech_ & m)) mech_ |= m, extras_.push_back(m);
      }
    }
    if (level_.kind == Kind::Rescue) mech_ &= ~(kTeleport | kBlock | kDoor);
  }

  bool TryBuild() {
    const int n = level_.slot;
    officers_.clear();
    alcoves_.clear();
    reserved_.clear();
    triggers_.clear();
    openings_.clear();
    rooms_.clear();
    turrets_.clear();
    teleports_ = 0;
    if (level_.kind == Kind::Bonus) {
      const std::vector<Layout> choices = {Layout::Pillars, Layout::Ring, Layout::Plus, Layout::UShape};
      layout_ = choices.at(static_cast<size_t>((HashName(level_.scene + "/layout") + static_cast<uint64_t>(layoutShift_)) % choices.size()));
    } else {
      // The layout comes from the schedule over the whole game (so that no stretch of levels is
      // one shape); only a level that cannot be built in it at all moves on to the next one.
      layout_ = scheduled_.at(static_cast<size_t>(layoutShift_) % scheduled_.size());
    }

    // Size grows along the game; milestones are bigger.
    const int grow = std::min(12, n / 6);
    // Sizes spread widely from the middle line, so that levels with one layout differ in shape.
    w_ = std::clamp(11 + std::min(6, n / 10) + rng_.Int(-2, 3), 11, 21);
    h_ = 14 + grow + rng_.Int(n < 20 ? 0 : -5, 3) + (milestone_ ? 4 : 0) + (level_.kind == Kind::Rescue ? 2 : 0);
    if (n <= 2) w_ = 11 + rng_.Int(0, 2) * (n - 1), h_ = 12 + rng_.Int(0, 3) * (n - 1);
    if (level_.kind == Kind::Bonus) w_ = 15 + rng_.Int(0, 2), h_ = 18 + rng_.Int(0, 4);
    // (A teaching level on its second layout may grow deeper: its officers make it wait little.)
    h_ = std::clamp(h_ + sizeBias_, 12, secondLayout_ ? 34 : 30);
    if (sizeBias_ > 4) w_ = std::min(21, w_ + (sizeBias_ - 4) / 2);
    map_.assign(static_cast<size_t>(h_), std::string(static_cast<size_t>(w_), '#'));

    switch (layout_) {
      case Layout::Halls: BuildHalls(); break;
      case Layout::ZigZag: BuildZigZag(); break;
      case Layout::Ring: BuildRing(); break;
      case Layout::LShape: BuildL(); break;
      case Layout::Plus: BuildPlus(); break;
      case Layout::Pillars: BuildPillars(); break;
      case Layout::Rooms: BuildRooms(); break;
      case Layout::Alcoves: BuildAlcoves(); break;
      case Layout::UShape: BuildU(); break;
    }
    if (!Inside(start_) || !Inside(finish_) || start_ == finish_) return false;
    Set(start_, 'C');
    Set(finish_, 'F');
    if (Dist(start_, finish_, "") >= kFar) return false;

    if (level_.kind == Kind::Rescue && !PlaceRescue()) return false;
    if (!PlaceBlockers()) return false;
    if (!PlaceTeleport()) return false;
    busyRooms_.clear();
    if ((mech_ & kHiding) && !PlaceHidingLane()) return false;
    // Guards that a mechanic answers keep their lanes to themselves: placed before the others.
    if ((mech_ & kBlock) && !PlaceBlockShield()) return false;
    if ((mech_ & kCannon) && !PlaceCannonGuard()) return false;
    // Where doors are taught or used under pressure, a level without a watched doorway is drawn
    // again; where they are only combined, it goes without them.
    if ((mech_ & kDoor) && !PlaceDoors() && std::find(extras_.begin(), extras_.end(), kDoor | kHiddenRoom) == extras_.end())
      return false;
    PlaceOfficers();
    if (n >= 3 && level_.kind != Kind::Bonus && officers_.empty()) return false;
    if (!PlaceExtras()) return false;
    PlaceCoins();
    return Connected();
  }

  // ---- map helpers
  // The rooms' indices in an order drawn from the level's seed (a place is tried room by room).
  std::vector<size_t> ShuffledRooms() {
    std::vector<size_t> order(rooms_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[static_cast<size_t>(rng_.Int(0, static_cast<int>(i) - 1))]);
    return order;
  }
  using P = std::pair<int, int>;
  bool Inside(P p) const { return p.first > 0 && p.second > 0 && p.first < w_ - 1 && p.second < h_ - 1; }
  char Get(P p) const { return map_.at(static_cast<size_t>(p.second)).at(static_cast<size_t>(p.first)); }
  char Get(int x, int y) const { return Get({x, y}); }
  void Set(P p, char c) { map_.at(static_cast<size_t>(p.second)).at(static_cast<size_t>(p.first)) = c; }
  void Carve(const Rect& r) {
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x)
        if (Inside({x, y})) Set({x, y}, '.');
  }
  void Room(const Rect& r) {
    Carve(r);
    rooms_.push_back(r);
  }
  void Open(std::vector<P> cells) {
    for (auto c : cells) Set(c, '.');
    openings_.push_back({cells});
  }
  int RoomOf(P p) const {
    for (size_t i = 0; i < rooms_.size(); ++i)
      if (rooms_[i].Has(p.first, p.second)) return static_cast<int>(i);
    return -1;
  }
  bool InOpening(P p) const {
    for (const auto& o : openings_)
      for (auto c : o.cells)
        if (c == p) return true;
    return false;
  }
  // Cells the cat walks on for the connectivity checks: `closed` chars count as walls.
  bool Walk(P p, const std::string& closed) const {
    const char c = Get(p);
    if (c == '#' || c == '$' || c == 'P' || c == 'c' || c == 't' || c == 'm' || c == 'k') return false;
    return closed.find(c) == std::string::npos;
  }
  std::vector<int> Bfs(P from, const std::string& closed) const {
    std::vector<int> d(static_cast<size_t>(w_ * h_), kFar);
    std::vector<P> q = {from};
    d[Idx(from)] = 0;
    for (size_t i = 0; i < q.size(); ++i) {
      P p = q[i];
      for (int k = 0; k < 4; ++k) {
        P n{p.first + kDx[k], p.second + kDy[k]};
        if (!Inside(n) || d[Idx(n)] < kFar || !Walk(n, closed)) continue;
        d[Idx(n)] = d[Idx(p)] + 1;
        q.push_back(n);
        // A teleport pad sends the cat on to its exit.
        if (Get(n) == '1' && teleports_) {
          const P e = teleportExit_;
          if (d[Idx(e)] >= kFar) d[Idx(e)] = d[Idx(n)], q.push_back(e);
        }
      }
    }
    return d;
  }
  size_t Idx(P p) const { return static_cast<size_t>(p.second * w_ + p.first); }
  int Dist(P a, P b, const std::string& closed) const { return Bfs(a, closed)[Idx(b)]; }
  // The shortest way from the start to the finish (through a teleport when there is one).
  std::vector<P> PathCells(const std::string& closed) const {
    std::vector<int> prev(static_cast<size_t>(w_ * h_), -1);
    std::vector<bool> seen(static_cast<size_t>(w_ * h_), false);
    std::vector<P> q = {start_};
    seen[Idx(start_)] = true;
    for (size_t i = 0; i < q.size(); ++i) {
      const P p = q[i];
      std::vector<P> next;
      for (int k = 0; k < 4; ++k) next.push_back({p.first + kDx[k], p.second + kDy[k]});
      if (Get(p) == '1' && teleports_) next = {teleportExit_};
      for (P n : next) {
        if (!Inside(n) || seen[Idx(n)] || !Walk(n, closed)) continue;
        seen[Idx(n)] = true;
        prev[Idx(n)] = static_cast<int>(Idx(p));
        q.push_back(n);
      }
    }
    std::vector<P> path;
    if (!seen[Idx(finish_)]) return path;
    for (int c = static_cast<int>(Idx(finish_)); c >= 0; c = prev[static_cast<size_t>(c)]) path.push_back({c % w_, c / w_});
    std::reverse(path.begin(), path.end());
    return path;
  }
  int WallNeighbours(P p) const {
    int n = 0;
    for (int k = 0; k < 4; ++k) n += Get({p.first + kDx[k], p.second + kDy[k]}) == '#';
    return n;
  }

  // ---- layouts. Each carves rooms and openings and sets the start and the finish.
  // Openings are two cells wide; the rooms between them are what officers guard.

  // Halls stacked along the long axis, one opening in each wall between them. The walls between
  // them sit at uneven heights, and each hall is set in from the sides by its own amounts (solid
  // wall beside it), so that two hall levels of one size differ in shape.
  void BuildHalls() {
    const int bands = std::clamp(2 + h_ / 9 + rng_.Int(-1, 0), 2, 4);
    std::vector<int> cuts;
    for (int b = 1; b < bands; ++b) cuts.push_back(1 + b * (h_ - 2) / bands + rng_.Int(-2, 2));
    std::vector<Rect> halls;
    int top = 1;
    for (size_t i = 0; i <= cuts.size(); ++i) {
      const int bottom = i < cuts.size() ? cuts[i] - 1 : h_ - 2;
      // Set in from one side or both (a narrow level keeps its full width).
      int x0 = 1, x1 = w_ - 2;
      if (w_ >= 13 && rng_.Chance(0.7)) {
        const int in = rng_.Int(1, std::max(1, (w_ - 9) / 2));
        switch (rng_.Int(0, 2)) {
          case 0: x0 += in; break;
          case 1: x1 -= in; break;
          default: x0 += in / 2 + 1, x1 -= (in + 1) / 2; break;
        }
      }
      halls.push_back({x0, top, x1, bottom});
      Room(halls.back());
      top = i < cuts.size() ? cuts[i] + 1 : top;
    }
    for (size_t i = 0; i + 1 < halls.size(); ++i) {
      const int lo = std::max(halls[i].x0, halls[i + 1].x0), hi = std::min(halls[i].x1, halls[i + 1].x1);
      const int gx = rng_.Int(lo, std::max(lo, hi - 1));
      Open({{gx, cuts[i]}, {gx + 1, cuts[i]}});
    }
    // A hall may hold a short wall stub from its side, a corner to duck behind.
    for (const Rect& r : halls)
      if (r.H() >= 5 && r.W() >= 9 && rng_.Chance(0.6)) {
        const int y = r.y0 + rng_.Int(2, r.H() - 3);
        const int len = rng_.Int(2, std::max(2, r.W() / 3));
        const bool left = rng_.Chance(0.5);
        for (int k = 0; k < len; ++k) Set({left ? r.x0 + k : r.x1 - k, y}, '#');
      }
    start_ = {rng_.Int(halls.back().x0, halls.back().x1), h_ - 2};
    finish_ = {rng_.Int(halls.front().x0, halls.front().x1), 1};
  }

  // Corridors two or three cells high joined at alternate ends: a long way for a small map.
  void BuildZigZag() {
    // Lanes two or three cells high (from Level 20 each its own), joined a little in from the ends.
    std::vector<int> heights;
    int used = 1;
    while (true) {
      const int ch = level_.slot < 20 ? 2 : rng_.Int(2, 3);
      if (used + ch + 1 > h_ && heights.size() >= 3) break;
      heights.push_back(ch);
      used += ch + 1;
    }
    h_ = used;
    map_.assign(static_cast<size_t>(h_), std::string(static_cast<size_t>(w_), '#'));
    const int lanes = static_cast<int>(heights.size());
    int y0 = 1;
    for (int i = 0; i < lanes; ++i) {
      const int ch = heights[static_cast<size_t>(i)];
      Room({1, y0, w_ - 2, y0 + ch - 1});
      if (i + 1 < lanes) {
        const int in = rng_.Int(0, 3);
        const int gx = (i % 2 == 0) ? w_ - 3 - in : 1 + in;
        Open({{gx, y0 + ch}, {gx + 1, y0 + ch}});
      }
      y0 += ch + 1;
    }
    // The bottom lane is left at the end of its opening: the cat starts at the other end.
    const bool bottomRight = (lanes - 1) % 2 == 0;
    start_ = {bottomRight ? 1 : w_ - 2, h_ - 2};
    // The top lane is left through its right end: the finish waits at its left end.
    finish_ = {1, 1};
  }

  // A ring corridor round a solid block; the finish in a chamber set into the block. Each side's
  // width, the chambers' sizes and places and the bays cut into the block come from the seed.
  void BuildRing() {
    const bool wide = level_.slot >= 20 && w_ >= 15;
    auto side = [&] { return wide ? rng_.Int(2, 3) : 2; };
    const int rt = side(), rb = side(), rl = side(), rr = side();
    // The ring stands in from the map's edges by its own amounts (solid ground outside it).
    const int inset = wide ? 2 : 1;
    const int X0 = 1 + rng_.Int(0, inset), X1 = w_ - 2 - rng_.Int(0, inset);
    const int Y0 = 1 + rng_.Int(0, inset), Y1 = h_ - 2 - rng_.Int(0, inset);
    ring_ = {X0, Y0, X1, Y1};
    Room({X0, Y0, X1, Y0 + rt - 1});                          // top side
    Room({X0, Y1 - rb + 1, X1, Y1});                          // bottom side
    Room({X0, Y0 + rt, X0 + rl - 1, Y1 - rb});                // left side
    Room({X1 - rr + 1, Y0 + rt, X1, Y1 - rb});                // right side
    // The block spans bx0..bx1, by0..by1; the chamber inside it, entered from the top side.
    const int bx0 = X0 + rl, bx1 = X1 - rr, by0 = Y0 + rt, by1 = Y1 - rb;
    const int cx0 = bx0 + 1 + (bx1 - bx0 >= 8 ? rng_.Int(0, 2) : 0), cx1 = bx1 - 1 - (bx1 - bx0 >= 8 ? rng_.Int(0, 2) : 0);
    const int cy0 = by0 + 1, cy1 = std::min(by1 - 1, cy0 + rng_.Int(2, 4));
    Room({cx0, cy0, cx1, cy1});
    const int gx = rng_.Int(cx0, cx1 - 1);
    Open({{gx, cy0 - 1}, {gx + 1, cy0 - 1}});
    finish_ = {rng_.Int(cx0, cx1), cy1};
    start_ = {(X0 + X1) / 2 + rng_.Int(-2, 2), Y1};
    // Big rings get a second chamber at the bottom of the block as a side room.
    int low = cy1 + 1;  // the block's rows below the chambers (for the bays)
    if (by1 - 1 - (cy1 + 2) >= 2) {
      const int sy1 = by1 - 1, sy0 = std::max(cy1 + 2, sy1 - rng_.Int(2, 5));
      const int sx0 = bx0 + 1 + rng_.Int(0, 2), sx1 = std::max(sx0 + 3, bx1 - 1 - rng_.Int(0, 2));
      Room({sx0, sy0, sx1, sy1});
      const int sx = rng_.Int(sx0, sx1 - 1);
      Open({{sx, sy1 + 1}, {sx + 1, sy1 + 1}});
      low = sy0 - 1;
    }
    // Bays: two-cell nooks cut into the block's sides from the ring, between the chambers.
    for (int k = 0; k < 2; ++k) {
      if (low - (cy1 + 2) < 3 || !rng_.Chance(0.7)) continue;
      const int y = rng_.Int(cy1 + 2, low - 2);
      const bool left = rng_.Chance(0.5);
      if (left) Carve({bx0, y, bx0, y + 1});
      else Carve({bx1, y, bx1, y + 1});
    }
  }

  // Two arms: up the left side, then along the top to the right. Arm widths, where each arm is
  // split, how far the long arm stands in from the side and the side room's place and size all
  // come from the seed.
  void BuildL() {
    // (Three wide where a door guards the side room: a lane its guard can see across.)
    const bool door = (mech_ & kDoor) != 0;
    const int a = door ? 3 : rng_.Int(3, std::clamp(w_ / 3, 3, 5));
    const int t = door ? rng_.Int(3, 4) : rng_.Int(3, std::clamp(w_ / 3, 3, 5));
    const int lx = w_ >= 15 ? rng_.Int(1, 3) : 1, ax1 = lx + a - 1;
    const int split = Within(h_ / 2 + rng_.Int(-3, 3), t + 5, h_ - 6);
    Room({lx, t + 2, ax1, split});
    Room({lx, split + 2, ax1, h_ - 2});
    const int sx = rng_.Int(lx, ax1 - 1);
    Open({{sx, split + 1}, {sx + 1, split + 1}});
    const int tx = Within(w_ / 2 + rng_.Int(-3, 3), ax1 + 2, w_ - 6);
    Room({lx, 1, tx, t});
    Room({tx + 2, 1, w_ - 2, t});
    const int gy = rng_.Int(1, t - 1);
    Open({{tx + 1, gy}, {tx + 1, gy + 1}});
    const int gx = rng_.Int(lx, ax1 - 1);
    Open({{gx, t + 1}, {gx + 1, t + 1}});
    start_ = {rng_.Int(lx, ax1), h_ - 2};
    finish_ = {w_ - 2, rng_.Int(1, t)};
    // A side room off the long arm holds what the cat must fetch.
    const int sx0 = ax1 + 2, room = w_ - 2 - sx0 + 1;
    if (room >= 4 && h_ - 2 - (split + 2) >= 2) {
      const int y0 = split + 2 + rng_.Int(0, std::max(0, h_ - 2 - (split + 2) - 4));
      const int y1 = std::min(h_ - 2, y0 + rng_.Int(2, 4));
      const int x1 = w_ - 2 - rng_.Int(0, std::max(0, room - 5));
      Room({sx0, y0, x1, y1});
      const int oy = rng_.Int(y0, y1 - 1);
      Open({{ax1 + 1, oy}, {ax1 + 1, oy + 1}});
    }
  }

  // A centre room with four arms: in at one, out at the opposite, the side arms dead ends. The
  // centre's size and place, each arm's width, offset and length and the openings' places come
  // from the seed.
  void BuildPlus() {
    const int cw = rng_.Int(5, std::clamp(w_ - 8, 5, 9));
    const int X0 = Within((w_ - cw) / 2 + rng_.Int(-2, 2), 3, w_ - 3 - cw), X1 = X0 + cw - 1;
    const int ch = rng_.Int(5, 7);
    const int Y0 = Within(h_ / 2 - ch / 2 + rng_.Int(-3, 3), 5, h_ - 6 - ch), Y1 = Y0 + ch - 1;
    Room({X0, Y0, X1, Y1});  // centre
    // The long arms: their own widths, somewhere along the centre's side.
    auto arm = [&](int y0, int y1, bool top) {
      const int aw = rng_.Int(3, std::min(cw, 5));
      const int x0 = rng_.Int(X0, X1 - aw + 1);
      Room({x0, y0, x0 + aw - 1, y1});
      const int ox = rng_.Int(x0, x0 + aw - 2);
      const int wy = top ? Y0 - 1 : Y1 + 1;
      Open({{ox, wy}, {ox + 1, wy}});
      return P{x0, x0 + aw - 1};
    };
    const P topArm = arm(1, Y0 - 2, true);
    const P bottomArm = arm(Y1 + 2, h_ - 2, false);
    // The side arms: dead ends of their own heights and lengths.
    auto side = [&](bool left) {
      const int y0 = Y0 + rng_.Int(0, 1), y1 = Y1 - rng_.Int(0, 1);
      const int len = left ? X0 - 2 : w_ - 3 - X1;
      const int cut = len >= 5 ? rng_.Int(0, 2) : 0;
      const int x0 = left ? 1 + cut : X1 + 2, x1 = left ? X0 - 2 : w_ - 2 - cut;
      if (x1 < x0) return;
      Room({x0, y0, x1, y1});
      const int oy = rng_.Int(y0, y1 - 1);
      const int wx = left ? X0 - 1 : X1 + 1;
      Open({{wx, oy}, {wx, oy + 1}});
    };
    side(true);
    side(false);
    start_ = {rng_.Int(bottomArm.first, bottomArm.second), h_ - 2};
    finish_ = {rng_.Int(topArm.first, topArm.second), 1};
  }

  // One big hall with pillars; the finish in a chamber along the far wall. The pillars' spacing,
  // shape, offset and stagger come from the seed.
  void BuildPillars() {
    const int ch = rng_.Int(2, 3);
    Room({1, ch + 2, w_ - 2, h_ - 2});
    const int sx = rng_.Int(3, 4), sy = rng_.Int(3, 4);
    // 0: two cells deep, 1: two cells wide, 2: two by two (only where the spacing leaves lanes).
    const int shape = rng_.Int(0, sx == 4 && sy == 4 ? 2 : 1);
    const int ox = rng_.Int(2, 1 + sx), oy = ch + 4 + rng_.Int(0, 1);
    const bool stagger = rng_.Chance(0.4);
    int row = 0;
    for (int y = oy; y < h_ - 3; y += sy, ++row)
      for (int x = ox + (stagger && row % 2 ? sx / 2 : 0); x < w_ - 3; x += sx) {
        if (!rng_.Chance(0.85)) continue;
        std::vector<P> cells = {{x, y}};
        if (shape == 0 || shape == 2) cells.push_back({x, y + 1});
        if (shape == 1 || shape == 2) cells.push_back({x + 1, y});
        if (shape == 2) cells.push_back({x + 1, y + 1});
        for (P c : cells)
          if (c.first < w_ - 2 && c.second < h_ - 2) Set(c, '#');
      }
    Room({1, 1, w_ - 2, ch});
    const int gx = rng_.Int(1, w_ - 3);
    Open({{gx, ch + 1}, {gx + 1, ch + 1}});
    start_ = {rng_.Chance(0.5) ? 1 : w_ - 2, h_ - 2};
    finish_ = {gx < w_ / 2 ? w_ - 2 : 1, 1};
  }

  // A grid of rooms joined by a tree of doors: one way through, side rooms off it.
  void BuildRooms() {
    const int cols = w_ >= 16 && rng_.Chance(0.5) ? 3 : 2, rows = std::clamp((h_ - 1) / 6, 2, 4);
    // Uneven room sizes: the wall lines between rooms sit at random places.
    std::vector<int> xs = {0}, ys = {0};
    for (int c = 1; c < cols; ++c) xs.push_back(c * (w_ - 1) / cols + rng_.Int(-1, 1));
    xs.push_back(w_ - 1);
    for (int r = 1; r < rows; ++r) ys.push_back(r * (h_ - 1) / rows + rng_.Int(-1, 1));
    ys.push_back(h_ - 1);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) Room({xs[c] + 1, ys[r] + 1, xs[c + 1] - 1, ys[r + 1] - 1});
    // A random spanning tree over the grid (depth first).
    std::vector<bool> seen(static_cast<size_t>(rows * cols), false);
    std::vector<int> stack = {(rows - 1) * cols + rng_.Int(0, cols - 1)};
    const int first = stack.back();
    seen[static_cast<size_t>(first)] = true;
    while (!stack.empty()) {
      const int cur = stack.back();
      const int r = cur / cols, c = cur % cols;
      std::vector<int> next;
      if (r > 0 && !seen[static_cast<size_t>(cur - cols)]) next.push_back(cur - cols);
      if (r + 1 < rows && !seen[static_cast<size_t>(cur + cols)]) next.push_back(cur + cols);
      if (c > 0 && !seen[static_cast<size_t>(cur - 1)]) next.push_back(cur - 1);
      if (c + 1 < cols && !seen[static_cast<size_t>(cur + 1)]) next.push_back(cur + 1);
      if (next.empty()) {
        stack.pop_back();
        continue;
      }
      const int to = rng_.Pick(next);
      seen[static_cast<size_t>(to)] = true;
      const int tr = to / cols, tc = to % cols;
      if (tr != r) {
        const int y = ys[std::max(r, tr)];
        const int x = xs[c] + 1 + rng_.Int(0, xs[c + 1] - xs[c] - 3);
        Open({{x, y}, {x + 1, y}});
      } else {
        const int x = xs[std::max(c, tc)];
        const int y = ys[r] + 1 + rng_.Int(0, ys[r + 1] - ys[r] - 3);
        Open({{x, y}, {x, y + 1}});
      }
      stack.push_back(to);
    }
    const Rect& sr = rooms_.at(static_cast<size_t>(first));
    start_ = {rng_.Int(sr.x0, sr.x1), sr.y1};
    // The finish in the room farthest from the start.
    const auto d = Bfs(start_, "");
    P best = start_;
    for (const auto& room : rooms_)
      for (int y = room.y0; y <= room.y1; ++y)
        for (int x = room.x0; x <= room.x1; ++x)
          if (d[Idx({x, y})] < kFar && d[Idx({x, y})] > d[Idx(best)] && WallNeighbours({x, y}) >= 1) best = {x, y};
    finish_ = best;
  }

  // A corridor three cells wide with alcoves on both sides to duck into. Where the corridor runs,
  // where it is split, the alcoves' rhythm and the side room's side, place and size come from the
  // seed.
  void BuildAlcoves() {
    const int cx0 = Within(w_ / 2 - 1 + rng_.Int(-3, 3), 2, w_ - 5), cx1 = cx0 + 2;
    const int split = Within(h_ / 2 + rng_.Int(-3, 3), 5, h_ - 6);
    Room({cx0, 1, cx1, split - 1});
    Room({cx0, split + 1, cx1, h_ - 2});
    const int sg = cx0 + rng_.Int(0, 1);
    Open({{sg, split}, {sg + 1, split}});
    // A side room on the wider side holds what the cat must fetch; its doorway is in the
    // corridor's wall, so a guard inside can watch the corridor through it.
    const bool roomLeft = cx0 - 1 >= w_ - 2 - cx1;
    const int roomDepth = roomLeft ? cx0 - 2 : w_ - 3 - cx1;
    Rect sideRoom{0, 0, -1, -1};
    if (roomDepth >= 4) {
      const int rh = rng_.Int(3, 5);
      const int y0 = Within(split + rng_.Int(-6, 4), 2, h_ - 3 - rh), y1 = y0 + rh - 1;
      const int depth = rng_.Int(std::max(4, roomDepth - 3), roomDepth);
      sideRoom = roomLeft ? Rect{cx0 - 1 - depth, y0, cx0 - 2, y1} : Rect{cx1 + 2, y0, cx1 + 1 + depth, y1};
      Room(sideRoom);
      const int oy = rng_.Int(y0, y1 - 1), wx = roomLeft ? cx0 - 1 : cx1 + 1;
      Open({{wx, oy}, {wx, oy + 1}});
    }
    const int step = rng_.Int(3, 5);
    bool left = rng_.Chance(0.5);
    for (int y = 2 + rng_.Int(0, 2); y < h_ - 3; y += step) {
      left = rng_.Chance(0.75) ? !left : left;
      // One cell deep: an officer walking by looks into it unless something hides the cat there.
      const Rect a = left ? Rect{cx0 - 1, y, cx0 - 1, y + 1} : Rect{cx1 + 1, y, cx1 + 1, y + 1};
      if (y == split || y + 1 == split || y - 1 == split) continue;
      if (sideRoom.W() > 0 && left == roomLeft && y + 1 >= sideRoom.y0 - 1 && y <= sideRoom.y1 + 1) continue;
      Carve(a);
      alcoves_.push_back(a);
    }
    start_ = {cx0 + rng_.Int(0, 2), h_ - 2};
    finish_ = {cx0 + rng_.Int(0, 2), 1};
  }

  // Down one arm, across the bottom, up the other: start and finish both at the top. Each arm's
  // width and length, the bottom lane's depth and a split in an arm come from the seed.
  void BuildU() {
    const bool block = (mech_ & kBlock) != 0;
    const int amax = std::max(3, (w_ - 3) / 3 + 1);
    const int al = rng_.Int(3, amax), ar = rng_.Int(3, amax);
    const int bh = block ? rng_.Int(2, 3) : rng_.Int(2, 4);
    const int wall = h_ - 2 - bh;  // the wall row above the bottom lane
    const int lt = rng_.Int(1, 2), rt = rng_.Int(1, 2);  // the arms' top rows
    const Rect left{1, lt, al, wall - 1}, right{w_ - 1 - ar, rt, w_ - 2, wall - 1};
    // An arm long enough may be split in two by a wall with an opening.
    auto arm = [&](const Rect& r) {
      if (r.H() >= 12 && rng_.Chance(0.5)) {
        const int cy = r.y0 + rng_.Int(4, r.H() - 5);
        Room({r.x0, r.y0, r.x1, cy - 1});
        Room({r.x0, cy + 1, r.x1, r.y1});
        const int ox = rng_.Int(r.x0, r.x1 - 1);
        Open({{ox, cy}, {ox + 1, cy}});
      } else {
        Room(r);
      }
    };
    arm(left);
    arm(right);
    Room({1, wall + 1, w_ - 2, h_ - 2});
    // (Where a block is pushed along the bottom, the way up sits at the arm's inner side, leaving
    // room past it for the guard.)
    const int lx = 1 + rng_.Int(0, al - 2), rx = w_ - 1 - ar + (block ? 0 : rng_.Int(0, ar - 2));
    Open({{lx, wall}, {lx + 1, wall}});
    Open({{rx, wall}, {rx + 1, wall}});
    start_ = {rng_.Int(1, al), lt};
    finish_ = {rng_.Int(w_ - 1 - ar, w_ - 2), rt};
  }

  // ---- openings on the way that the cat cannot go round: where blockers go.
  std::vector<size_t> CutOpenings() {
    std::vector<size_t> cuts;
    const auto path = PathCells("");
    for (size_t i = 0; i < openings_.size(); ++i) {
      bool onPath = false;
      for (auto c : openings_[i].cells)
        onPath = onPath || std::find(path.begin(), path.end(), c) != path.end();
      if (!onPath) continue;
      bool free = true;
      for (auto c : openings_[i].cells) free = free && Get(c) == '.';
      if (!free) continue;  // holds a blocker already
      for (auto c : openings_[i].cells) Set(c, '#');
      const bool cut = Dist(start_, finish_, "") >= kFar;
      for (auto c : openings_[i].cells) Set(c, '.');
      if (cut) cuts.push_back(i);
    }
    // In the order the cat meets them.
    const auto d = Bfs(start_, "");
    std::sort(cuts.begin(), cuts.end(),
              [&](size_t a, size_t b) { return d[Idx(openings_[a].cells[0])] < d[Idx(openings_[b].cells[0])]; });
    return cuts;
  }

  // A floor cell on the start side of `closed` cells, well off the straight route: the trigger
  // costs a detour (and, in a pressure level, an officer's attention).
  bool PlaceTrigger(char c, const std::string& closed, P near = {-1, -1}) {
    const auto fromStart = Bfs(start_, closed);
    const auto path = PathCells("");
    std::vector<int> fromPath(static_cast<size_t>(w_ * h_), kFar);
    {
      std::vector<P> q;
      for (auto p : path) fromPath[Idx(p)] = 0, q.push_back(p);
      for (size_t i = 0; i < q.size(); ++i)
        for (int k = 0; k < 4; ++k) {
          P n{q[i].first + kDx[k], q[i].second + kDy[k]};
          if (Inside(n) && fromPath[Idx(n)] >= kFar && Walk(n, closed)) fromPath[Idx(n)] = fromPath[Idx(q[i])] + 1, q.push_back(n);
        }
    }
    std::vector<std::pair<int, P>> scored;
    for (int y = 1; y < h_ - 1; ++y)
      for (int x = 1; x < w_ - 1; ++x) {
        P p{x, y};
        if (Get(p) != '.' || fromStart[Idx(p)] >= kFar || InOpening(p) || NextToOpening(p) || reserved_.count(p)) continue;
        if (std::abs(x - start_.first) + std::abs(y - start_.second) < 3) continue;
        int score = fromPath[Idx(p)] * 4 + fromStart[Idx(p)] + rng_.Int(0, 6);
        if (near.first >= 0) score -= 3 * (std::abs(x - near.first) + std::abs(y - near.second));
        scored.push_back({score, p});
      }
    if (scored.empty()) return false;
    std::sort(scored.begin(), scored.end(), [](auto& a, auto& b) { return a.first > b.first; });
    const size_t top = std::max<size_t>(1, scored.size() / 6);
    const P p = scored.at(static_cast<size_t>(rng_.Int(0, static_cast<int>(top) - 1))).second;
    Set(p, c);
    triggers_.push_back(p);
    return true;
  }
  bool NextToOpening(P p) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (InOpening({p.first + dx, p.second + dy})) return true;
    return false;
  }

  // Box walls, electric floors and laser walls each close one opening the cat must pass, in the
  // order it meets them; each trigger lies before its blocker.
  bool PlaceBlockers() {
    std::vector<std::pair<char, char>> blockers;  // blocker, trigger
    if (mech_ & kFood) blockers.push_back({'x', 'f'});
    if (mech_ & kElectric) blockers.push_back({'e', 'b'});
    if (mech_ & kLaser) blockers.push_back({'L', 'l'});
    if (blockers.empty()) return true;
    auto cuts = CutOpenings();
    if (cuts.size() < blockers.size()) return false;
    // Spread them over the cuts, the last one nearest the finish.
    std::string closed;
    for (size_t i = 0; i < blockers.size(); ++i) {
      const size_t k = cuts.size() - blockers.size() + i;
      const Opening& o = openings_.at(cuts[k]);
      for (auto c : o.cells) Set(c, blockers[i].first);
    }
    for (size_t i = 0; i < blockers.size(); ++i) {
      // The trigger is reachable with this and every later blocker closed.
      std::string shut;
      for (size_t j = i; j < blockers.size(); ++j) shut += blockers[j].first;
      std::string open;
      for (size_t j = 0; j < i; ++j) open += blockers[j].first;
      // Earlier blockers count as open (their triggers were used).
      std::vector<std::pair<P, char>> saved;
      for (int y = 1; y < h_ - 1; ++y)
        for (int x = 1; x < w_ - 1; ++x)
          if (open.find(Get({x, y})) != std::string::npos) saved.push_back({{x, y}, Get({x, y})}), Set({x, y}, '.');
      const bool ok = PlaceTrigger(blockers[i].second, shut);
      for (auto& [p, ch] : saved) Set(p, ch);
      if (!ok) return false;
    }
    return true;
  }

  // A teleport past a wall: one opening on the way is walled up, the pad lies before it, the exit after.
  bool PlaceTeleport() {
    if (!(mech_ & kTeleport)) return true;
    const auto free = CutOpenings();
    if (free.empty()) return false;
    const Opening& o = openings_.at(free.at(static_cast<size_t>(rng_.Int(0, static_cast<int>(free.size()) - 1))));
    for (auto c : o.cells) Set(c, '#');
    // The exit two cells past the wall on the finish side.
    const auto fromFinish = Bfs(finish_, "");
    P exit{-1, -1};
    for (int r = 2; r <= 4 && exit.first < 0; ++r)
      for (auto c : o.cells)
        for (int k = 0; k < 4; ++k) {
          P n{c.first + kDx[k] * r, c.second + kDy[k] * r};
          if (Inside(n) && Get(n) == '.' && fromFinish[Idx(n)] < kFar && exit.first < 0) exit = n;
        }
    if (exit.first < 0) return false;
    Set(exit, '2');
    teleportExit_ = exit;
    teleports_ = 1;
    if (!PlaceTrigger('1', "2")) return false;
    return Dist(start_, finish_, "") < kFar;
  }

  // Three caged pets in at least two rooms away from the start; the rescue door closes the last
  // opening before the finish.
  bool PlaceRescue() {
    auto cuts = CutOpenings();
    if (cuts.empty()) return false;
    for (auto c : openings_.at(cuts.back()).cells) Set(c, 'R');
    const int startRoom = RoomOf(start_);
    const auto d = Bfs(start_, "R");
    std::vector<P> spots;
    for (int y = 1; y < h_ - 1; ++y)
      for (int x = 1; x < w_ - 1; ++x) {
        P p{x, y};
        if (Get(p) != '.' || d[Idx(p)] >= kFar || d[Idx(p)] < 5 || InOpening(p) || NextToOpening(p)) continue;
        if (RoomOf(p) == startRoom || WallNeighbours(p) == 0) continue;
        spots.push_back(p);
      }
    std::set<int> roomsUsed;
    for (int i = 0; i < 3; ++i) {
      bool placed = false;
      for (int tries = 0; tries < 60 && !placed && !spots.empty(); ++tries) {
        const P p = rng_.Pick(spots);
        if (Get(p) != '.') continue;
        const int room = RoomOf(p);
        if (i == 1 && roomsUsed.count(room)) continue;  // the second pet in another room
        Set(p, 'P');
        if (Dist(start_, finish_, "") >= kFar || !PetsReachable()) {
          Set(p, '.');
          continue;
        }
        roomsUsed.insert(room);
        placed = true;
      }
      if (!placed) return false;
    }
    return roomsUsed.size() >= 2;
  }
  bool PetsReachable() const {
    const auto d = Bfs(start_, "R");
    for (int y = 1; y < h_ - 1; ++y)
      for (int x = 1; x < w_ - 1; ++x) {
        if (Get(x, y) != 'P') continue;
        bool ok = false;
        for (int k = 0; k < 4; ++k) ok = ok || d[Idx({x + kDx[k], y + kDy[k]})] < kFar;
        if (!ok) return false;
      }
    return true;
  }

  // ---- officers
  struct Style {
    float speed, wait, range;
    int view;
  };
  Style OfficerStyle() const {
    const int i = intensity_;
    Style s;
    s.speed = std::min(3.6f, 1.6f + i * 0.02f);
    s.wait = std::max(0.6f, 1.8f - i * 0.01f);
    s.view = std::min(84, 56 + i / 3);
    s.range = std::min(5.0f, 3.4f + i * 0.025f);
    if (teaching_) s.speed = std::max(1.5f, s.speed - 0.6f), s.range = std::max(2.8f, s.range - 0.8f);
    // A peak's officers see farther and wider, walk faster and wait less: the safe windows are
    // narrow enough that the most careful plan finds none.
    if (peak_)
      s.view = std::min(96, s.view + 12), s.range = std::min(6.0f, s.range + 0.9f), s.wait = std::max(0.5f, s.wait - 0.4f),
      s.speed = std::min(3.9f, s.speed + 0.3f);
    return s;
  }

  int OfficerCount() const {
    if (level_.kind == Kind::Bonus) return level_.number >= 4 ? 1 : 0;
    const int n = level_.slot;
    if (n < 3) return 0;
    if (n < 6) return 1;
    int c = 1 + intensity_ / 16;
    if (teaching_) c = std::max(1, c - 1);
    if (milestone_ || peak_) ++c;
    // The hiding item pays where officers leave no corner to wait in.
    if (mech_ & kHiding) ++c;
    return std::clamp(c, 1, 5);
  }

  void PlaceOfficers() {
    const int want = OfficerCount();
    const Style style = OfficerStyle();
    // Rooms in the order the cat passes them (or their closest cell to its way), the start's room
    // left calm.
    const auto d = Bfs(start_, "");
    const int startRoom = RoomOf(start_);
    std::vector<std::pair<int, int>> order;
    for (size_t i = 0; i < rooms_.size(); ++i) {
      // (A hall that is the whole level, like the pillar hall, has officers too, kept away from the
      // start by their distance from it.)
      if (static_cast<int>(i) == startRoom && rooms_[i].W() * rooms_[i].H() < 80) continue;
      int best = kFar;
      for (int y = rooms_[i].y0; y <= rooms_[i].y1; ++y)
        for (int x = rooms_[i].x0; x <= rooms_[i].x1; ++x) best = std::min(best, d[Idx({x, y})]);
      if (best < kFar) order.push_back({best, static_cast<int>(i)});
    }
    std::sort(order.begin(), order.end());
    // Rooms the cat must pass first, then side rooms with triggers.
    const auto path = PathCells("");
    std::vector<int> onPath, offPath;
    for (auto& [dist, room] : order) {
      bool on = false;
      for (auto p : path) on = on || rooms_[static_cast<size_t>(room)].Has(p.first, p.second);
      (on ? onPath : offPath).push_back(room);
    }
    std::vector<int> pick = onPath;
    pick.insert(pick.end(), offPath.begin(), offPath.end());
    if (pick.empty()) return;
    // A big single room (pillar hall, ring) takes several officers.
    const std::vector<PatrolKind> early = {PatrolKind::Walker, PatrolKind::Vertical, PatrolKind::Turner};
    std::vector<PatrolKind> all = {PatrolKind::Walker, PatrolKind::Vertical, PatrolKind::Loop, PatrolKind::Turner,
                                   PatrolKind::Spinner, PatrolKind::Pair};
    int placed = static_cast<int>(officers_.size());  // a hiding lane's pair counts
    std::map<int, int> inRoom;  // officers per room: a small room holds one, a big hall two or three
    for (int round = 0; round < 3 && placed < want; ++round)
      for (size_t i = 0; i < pick.size() && placed < want; ++i) {
        const Rect r = rooms_.at(static_cast<size_t>(pick[i]));
        const int room = pick[i];
        if (busyRooms_.count(room)) continue;
        if (inRoom[room] > 0 && r.W() * r.H() < 40 * inRoom[room]) continue;
        const int before = placed;
        PatrolKind k = level_.slot < 12 ? rng_.Pick(early) : rng_.Pick(all);
        if (r.W() <= 3 && r.H() >= 5) k = rng_.Chance(0.7) ? PatrolKind::Vertical : PatrolKind::Turner;
        if (layout_ == Layout::Alcoves && r.W() == 3) k = PatrolKind::Vertical;
        else if (r.H() <= 3 && r.W() >= 5) k = rng_.Chance(0.75) ? PatrolKind::Walker : (placed + 2 <= want ? PatrolKind::Pair : PatrolKind::Turner);
        if (k == PatrolKind::Pair && (placed + 2 > want || r.H() <= 3 || r.W() * r.H() < 40 * (inRoom[room] + 2))) k = PatrolKind::Walker;
        if (k == PatrolKind::Loop && (r.W() < 4 || r.H() < 4)) k = PatrolKind::Walker;
        if ((k == PatrolKind::Spinner || k == PatrolKind::Turner) && (r.W() < 3 || r.H() < 3)) k = PatrolKind::Walker;
        if (layout_ == Layout::Ring && round == 0 && i == 0 && level_.slot >= 8) {
          if (AddRingLoop(style)) {
            ++placed;
            continue;
          }
        }
        placed += AddPatrol(k, r, style);
        inRoom[room] += placed - before;
      }
  }

  // A loop of four corners around the ring's block.
  bool AddRingLoop(const Style&) {
    const int a = ring_.x0, b = ring_.x1 - 1, top = ring_.y0, bottom = ring_.y1 - 1;
    Officer o{PatrolKind::Loop, b, top, {{a, top, 90}, {b, top, 180}, {b, bottom, 270}, {a, bottom, 0}}, false, 0};
    o.points = {{b, top, 180}, {b, bottom, 270}, {a, bottom, 0}, {a, top, 90}};
    o.x = a, o.y = top;
    if (!FreeForOfficer({o.x, o.y}) || TooNearStart({o.x, o.y}) || !LegsClear(o.points)) return false;
    Reserve(o);
    officers_.push_back(o);
    Set({o.x, o.y}, Letter(officers_.size() - 1));
    return true;
  }

  static int HeadingOf(int dx, int dy) { return dy < 0 ? 0 : dx > 0 ? 90 : dy > 0 ? 180 : 270; }

  bool Has(char c) const {
    for (const auto& row : map_)
      if (row.find(c) != std::string::npos) return true;
    return false;
  }

  // The hiding item's use: a lane the cat must go through, walked end to end by a pair of officers
  // out of step, one always coming toward the cat. There is no corner to wait in: without the item
  // the lane cannot be crossed unseen; with it the cat stands still as a plant while one walks by.
  // The item lies before the lane.
  bool PlaceHidingLane() {
    const auto path = PathCells("");
    for (size_t ri : ShuffledRooms()) {
      const Rect r = rooms_[ri];
      if (static_cast<int>(ri) == RoomOf(start_) || static_cast<int>(ri) == RoomOf(finish_)) continue;
      const bool horizontal = r.H() <= 3 && r.H() >= 2 && r.W() >= 9;
      const bool vertical = !horizontal && r.W() <= 3 && r.W() >= 2 && r.H() >= 9;
      if (!horizontal && !vertical) continue;
      std::vector<P> inside;
      for (const P& p : path)
        if (r.Has(p.first, p.second)) inside.push_back(p);
      if (inside.size() < 7) continue;
      // The way comes in near one end and goes out near the other: a cat that follows an officer
      // down the lane finds the other one turning back before it is out.
      auto along = [&](P p) { return horizontal ? p.first : p.second; };
      const int lo = horizontal ? r.x0 : r.y0, hi = horizontal ? r.x1 : r.y1;
      const int e0 = along(inside.front()), e1 = along(inside.back());
      if (std::min(e0, e1) > lo + 2 || std::max(e0, e1) < hi - 2) continue;
      // The lane is the only way on.
      std::vector<std::pair<P, char>> saved;
      for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) saved.push_back({{x, y}, Get({x, y})}), Set({x, y}, 'w');
      const bool cut = Bfs(start_, "w")[Idx(finish_)] >= kFar;
      const bool placed = cut && PlaceTrigger('h', "w");
      for (auto& [p, ch] : saved) Set(p, ch);
      if (!placed) continue;
      // Both walk the lane's middle line (the side of a two-wide lane) end to end, a quarter of a
      // round apart: the second starts half way along, so while one walks away the other comes back.
      const int line = horizontal ? (r.H() == 3 ? r.y0 + 1 : r.y0 + rng_.Int(0, 1)) : (r.W() == 3 ? r.x0 + 1 : r.x0 + rng_.Int(0, 1));
      const P a = horizontal ? P{r.x0, line} : P{line, r.y0};
      const P b = horizontal ? P{r.x1, line} : P{line, r.y1};
      const P mid = horizontal ? P{(r.x0 + r.x1) / 2, line} : P{line, (r.y0 + r.y1) / 2};
      const int ha = horizontal ? 90 : 180, hb = horizontal ? 270 : 0;
      if (!FreeForOfficer(a) || !FreeForOfficer(b) || !FreeForOfficer(mid) || officers_.size() + 2 > 6) {
        Set(triggers_.back(), '.');
        triggers_.pop_back();
        continue;
      }
      const bool flip = rng_.Chance(0.5);
      const P first = flip ? b : a, last = flip ? a : b;
      const int hFirst = flip ? hb : ha, hLast = flip ? ha : hb;
      Officer o1{PatrolKind::Pair, first.first, first.second, {{last.first, last.second, hLast}, {first.first, first.second, hFirst}}, false, 0};
      Officer o2{PatrolKind::Pair, mid.first, mid.second, {{last.first, last.second, hLast}, {first.first, first.second, hFirst}}, false, 0};
      o1.steady = o2.steady = true;
      // Wide cones that reach well along the lane, even where the item is taught: only right at an
      // officer's side is the cat out of its sight.
      o1.view = o2.view = std::max(84, OfficerStyle().view);
      o1.range = o2.range = std::max(4.2f, OfficerStyle().range);
      for (const Officer& o : {o1, o2}) {
        Reserve(o);
        officers_.push_back(o);
        Set({o.x, o.y}, Letter(officers_.size() - 1));
      }
      busyRooms_.insert(static_cast<int>(ri));
      return true;
    }
    return false;
  }

  // The straight legs between an officer's way points stay clear of props.
  void Reserve(const Officer& o) {
    std::vector<WayPoint> pts = o.points;
    pts.push_back({o.x, o.y, 0});
    for (size_t i = 0; i < pts.size(); ++i) {
      const WayPoint a = pts[i], b = pts[(i + 1) % pts.size()];
      int x = a.x, y = a.y;
      reserved_.insert({x, y});
      while (x != b.x || y != b.y) {
        x += (b.x > x) - (b.x < x);
        y += (b.y > y) - (b.y < y);
        reserved_.insert({x, y});
      }
    }
  }

  // No wall (a pillar, a stub) on the straight legs between way points, the last back to the first.
  bool LegsClear(const std::vector<WayPoint>& pts) const {
    for (size_t i = 0; i < pts.size(); ++i) {
      const WayPoint a = pts[i], b = pts[(i + 1) % pts.size()];
      int x = a.x, y = a.y;
      while (x != b.x || y != b.y) {
        x += (b.x > x) - (b.x < x);
        y += (b.y > y) - (b.y < y);
        if (!Inside({x, y}) || Get({x, y}) == '#') return false;
      }
    }
    return true;
  }

  bool TooNearStart(P p) const {
    const Style s = OfficerStyle();
    const float dx = static_cast<float>(p.first - start_.first), dy = static_cast<float>(p.second - start_.second);
    return std::sqrt(dx * dx + dy * dy) < s.range + 2.5f;
  }
  bool FreeForOfficer(P p) const { return Inside(p) && Get(p) == '.' && !InOpening(p); }
  static char Letter(size_t i) { return "ABDEGH"[std::min<size_t>(i, 5)]; }

  int AddPatrol(PatrolKind k, const Rect& r, const Style&) {
    auto ok = [&](const std::vector<WayPoint>& pts) {
      for (auto& w : pts)
        if (!FreeForOfficer({w.x, w.y}) || TooNearStart({w.x, w.y})) return false;
      return LegsClear(pts);
    };
    auto add = [&](Officer o) {
      if (!FreeForOfficer({o.x, o.y}) || officers_.size() >= 6) return false;
      Reserve(o);
      officers_.push_back(o);
      Set({o.x, o.y}, Letter(officers_.size() - 1));
      return true;
    };
    const int midY = (r.y0 + r.y1) / 2 + rng_.Int(0, std::max(0, r.H() - 1) / 2) * (r.H() > 3 ? 1 : 0) * 0;
    const int midX = (r.x0 + r.x1) / 2;
    switch (k) {
      case PatrolKind::Walker:
      case PatrolKind::Pair: {
        const int y = r.H() <= 2 ? r.y0 + rng_.Int(0, r.H() - 1) : r.y0 + 1 + rng_.Int(0, r.H() - 3);
        int x0 = r.x0, x1 = r.x1;
        // In a narrow lane the officer keeps to one half, so the cat can wait in the other.
        // (Where the hiding item is taught the officer walks the whole lane: a cat that meets it
        // there stands still as a plant or goes back.)
        if (r.H() <= 3 && r.W() >= 8 && !(mech_ & kHiding)) (rng_.Chance(0.5) ? x0 += r.W() / 2 - 1 : x1 -= r.W() / 2 - 1);
        std::vector<WayPoint> pts = {{x0, y, 90}, {x1, y, 270}};
        if (!ok(pts)) return 0;
        const bool fromLeft = rng_.Chance(0.5);
        Officer o{k, fromLeft ? x0 : x1, y, fromLeft ? std::vector<WayPoint>{pts[1], pts[0]} : pts, false, 0};
        if (!add(o)) return 0;
        if (k == PatrolKind::Pair) {
          Officer o2{k, fromLeft ? x1 : x0, y, fromLeft ? pts : std::vector<WayPoint>{pts[1], pts[0]}, false, 0};
          if (o2.x == o.x || !add(o2)) return 1;
          return 2;
        }
        return 1;
      }
      case PatrolKind::Vertical: {
        int x = r.W() <= 2 ? r.x0 + rng_.Int(0, r.W() - 1) : r.x0 + 1 + rng_.Int(0, r.W() - 3);
        if (layout_ == Layout::Alcoves) x = r.x0 + 1;
        int y0 = r.y0, y1 = r.y1;
        // In a narrow room the officer turns short of one end, so the cat can slip out behind it.
        if (r.W() <= 3 && r.H() >= 8 && layout_ != Layout::Alcoves && !(mech_ & kHiding)) (rng_.Chance(0.5) ? y0 : y1) += rng_.Chance(0.5) ? 3 : -3;
        if (y0 > y1) std::swap(y0, y1);
        std::vector<WayPoint> pts = {{x, y0, 180}, {x, y1, 0}};
        if (!ok(pts)) return 0;
        const bool fromTop = rng_.Chance(0.5);
        Officer o{k, x, fromTop ? y0 : y1, fromTop ? std::vector<WayPoint>{pts[1], pts[0]} : pts, false, 0};
        return add(o) ? 1 : 0;
      }
      case PatrolKind::Loop: {
        std::vector<WayPoint> pts = {{r.x0, r.y0, 90}, {r.x1, r.y0, 180}, {r.x1, r.y1, 270}, {r.x0, r.y1, 0}};
        if (r.W() >= 6 && r.H() >= 6) pts = {{r.x0 + 1, r.y0 + 1, 90}, {r.x1 - 1, r.y0 + 1, 180}, {r.x1 - 1, r.y1 - 1, 270}, {r.x0 + 1, r.y1 - 1, 0}};
        if (!ok(pts)) return 0;
        if (rng_.Chance(0.5)) std::reverse(pts.begin(), pts.end());
        const int s = rng_.Int(0, 3);
        std::rotate(pts.begin(), pts.begin() + s, pts.end());
        Officer o{k, pts.back().x, pts.back().y, pts, false, 0};
        return add(o) ? 1 : 0;
      }
      case PatrolKind::Turner: {
        // Stands where it overlooks the room and turns between two headings.
        const P p{midX, (r.y0 + r.y1) / 2 + midY * 0};
        std::vector<WayPoint> pts = {{p.first, p.second, 90}, {p.first, p.second, 270}};
        if (r.H() > r.W()) pts = {{p.first, p.second, 0}, {p.first, p.second, 180}};
        if (!ok(pts)) return 0;
        Officer o{k, p.first, p.second, pts, false, pts[0].heading};
        return add(o) ? 1 : 0;
      }
      case PatrolKind::Guard:
      case PatrolKind::Spinner: {
        const P p{midX, (r.y0 + r.y1) / 2};
        if (!ok({{p.first, p.second, 0}})) return 0;
        Officer o{k, p.first, p.second, {}, true, rng_.Int(0, 3) * 90};
        return add(o) ? 1 : 0;
      }
    }
    return 0;
  }

  // ---- the other mechanics and pickups
  bool PlaceExtras() {
    if ((mech_ & kHiding) && !Has('h')) PlaceTrigger('h', "");
    if (mech_ & kChest) PlaceTrigger('$', "");
    if ((mech_ & kSafe) && !PlaceSafe()) return false;
    if (mech_ & kTurret) PlaceTurret();
    if (mech_ & kBelt) PlaceBelt();
    if (mech_ & kHiddenRoom) PlaceHiddenRoom();
    return true;
  }

  // A room two or three cells across that the route walks along for at least `length` cells: its
  // direction, where the route enters it (along the lane), which way it goes and the cross span.
  struct Lane {
    bool horizontal;
    int a0, dir, cross0, cross1;
    P Cell(int along, int cross) const { return horizontal ? P{along, cross} : P{cross, along}; }
    // The lane's middle cell `reach` cells on from where the cat comes in: where its guard stands.
    P Guard(int reach) const { return Cell(a0 + dir * reach, (cross0 + cross1) / 2); }
    // Every cell of the lane between the way in and the guard's row.
    std::vector<P> Before(int reach) const {
      std::vector<P> out;
      for (int a = a0 + dir; a != a0 + dir * reach; a += dir)
        for (int c = cross0; c <= cross1; ++c) out.push_back(Cell(a, c));
      return out;
    }
    // The heading of a guard facing back along the lane, toward the cat coming up to it.
    int FacingBack() const { return horizontal ? (dir > 0 ? 270 : 90) : (dir > 0 ? 0 : 180); }
  };
  // Cells a lane's guard watches over that nothing else holds: floor or a coin, no route or opening.
  bool Clear(const std::vector<P>& cells) const {
    bool ok = true;
    for (const P& c : cells) ok = ok && (Get(c) == '.' || Get(c) == 'o') && !reserved_.count(c) && !InOpening(c);
    return ok;
  }
  static std::optional<Lane> LaneThrough(const Rect& r, const std::vector<P>& path, int length) {
    const bool horizontal = r.H() <= 3 && r.H() >= 2 && r.W() >= length + 2;
    const bool vertical = !horizontal && r.W() <= 3 && r.W() >= 2 && r.H() >= length + 2;
    if (!horizontal && !vertical) return std::nullopt;
    std::vector<P> inside;
    for (const P& p : path)
      if (r.Has(p.first, p.second)) inside.push_back(p);
    if (static_cast<int>(inside.size()) < length + 1) return std::nullopt;
    auto along = [&](P p) { return horizontal ? p.first : p.second; };
    const int a0 = along(inside.front()), a1 = along(inside.back());
    if (std::abs(a1 - a0) < length) return std::nullopt;
    return Lane{horizontal, a0, a1 > a0 ? 1 : -1, horizontal ? r.y0 : r.x0, horizontal ? r.y1 : r.x1};
  }

  // A lane the cat must walk along, watched end-on by a standing guard: its cone fills the lane, so
  // only the safe stretch in front of the guard (one volume, the lane's full width) lets the cat come
  // up to it and slip by at its side.
  bool PlaceSafe() {
    const Style style = OfficerStyle();
    const int reach = static_cast<int>(std::ceil(style.range + 1.0f)) + 1;
    const auto path = PathCells("");
    for (size_t ri : ShuffledRooms()) {
      const auto lane = LaneThrough(rooms_[ri], path, reach + 1);
      if (!lane) continue;
      const P guard = lane->Guard(reach);
      const std::vector<P> stretch = lane->Before(reach);
      if (Get(guard) != '.' || reserved_.count(guard) || InOpening(guard) || TooNearStart(guard) || !Clear(stretch)) continue;
      for (const P& c : stretch) Set(c, 's');
      if (officers_.size() >= 6) return false;
      Officer g{PatrolKind::Guard, guard.first, guard.second, {}, false, lane->FacingBack()};
      Reserve(g);
      officers_.push_back(g);
      Set(guard, Letter(officers_.size() - 1));
      return true;
    }
    return false;
  }

  // The carried cannon's use: a standing guard in a lane the cat must pass, facing back along it,
  // its cone filling the lane. Its reach is short of the cannon's: the cat that carries the cannon
  // stops four or five cells before it, out of sight, and a shot stuns it. The pickup lies before
  // the lane, off the way.
  bool PlaceCannonGuard() {
    constexpr int reach = 6;               // the guard this far into the lane from where the cat enters
    constexpr float guardRange = 3.4f;     // a shot lands about 4.5 cells ahead of the cat
    const auto path = PathCells("");
    for (size_t ri : ShuffledRooms()) {
      if (static_cast<int>(ri) == RoomOf(start_)) continue;
      const auto lane = LaneThrough(rooms_[ri], path, reach);
      if (!lane) continue;
      const P guard = lane->Guard(reach);
      if (Get(guard) != '.' || reserved_.count(guard) || InOpening(guard) || NextToOpening(guard) || !Clear(lane->Before(reach)) ||
          officers_.size() >= 6)
        continue;
      // The lane is the only way on, and the pickup lies on the start's side of the guard.
      std::vector<std::pair<P, char>> saved;
      for (int c = lane->cross0; c <= lane->cross1; ++c) {
        const P p = lane->Cell(lane->a0 + lane->dir * reach, c);
        saved.push_back({p, Get(p)}), Set(p, 'w');
      }
      const bool cut = Bfs(start_, "w")[Idx(finish_)] >= kFar;
      const bool placed = cut && PlaceTrigger('k', "w");
      for (auto& [p, ch] : saved) Set(p, ch);
      if (!placed) continue;
      Officer g{PatrolKind::Guard, guard.first, guard.second, {}, false, lane->FacingBack(), std::min(guardRange, OfficerStyle().range)};
      Reserve(g);
      officers_.push_back(g);
      Set(guard, Letter(officers_.size() - 1));
      busyRooms_.insert(static_cast<int>(ri));
      return true;
    }
    // Else a guard two cells past an opening the cat must go through, facing it: the cat shoots
    // through the doorway from four cells before the guard.
    const auto d = Bfs(start_, "");
    for (size_t oi : CutOpenings()) {
      const Opening& o = openings_[oi];
      if (o.cells.size() != 2 || officers_.size() >= 6) continue;
      const bool rowPair = o.cells[0].second == o.cells[1].second;
      const int nx = rowPair ? 0 : 1, ny = rowPair ? 1 : 0;
      for (int sgn : {1, -1}) {
        const P c = o.cells[static_cast<size_t>(rng_.Int(0, 1))];
        auto at = [&](int k) { return P{c.first + k * nx * sgn, c.second + k * ny * sgn}; };
        // The guard's side is the far one from the start.
        if (!Inside(at(2)) || !Inside(at(-3)) || d[Idx(at(2))] <= d[Idx(at(-2))]) continue;
        const P guard = at(2);
        bool ok = FreeForOfficer(guard) && !reserved_.count(guard) && !TooNearStart(guard);
        for (int k : {-3, -2, -1, 1}) ok = ok && (Get(at(k)) == '.' || Get(at(k)) == 'o') && !reserved_.count(at(k));
        ok = ok && !InOpening(at(-2)) && !InOpening(at(1)) && RoomOf(guard) != RoomOf(start_);
        if (!ok) continue;
        std::vector<std::pair<P, char>> saved;
        for (auto cell : o.cells) saved.push_back({cell, Get(cell)}), Set(cell, 'w');
        const bool placed = PlaceTrigger('k', "w");
        for (auto& [p, ch] : saved) Set(p, ch);
        if (!placed) continue;
        Officer g{PatrolKind::Guard, guard.first, guard.second, {}, false, HeadingOf(-nx * sgn, -ny * sgn), std::min(guardRange, OfficerStyle().range)};
        Reserve(g);
        officers_.push_back(g);
        Set(guard, Letter(officers_.size() - 1));
        return true;
      }
    }
    return false;
  }

  // A turret on a wall of a room the cat crosses, firing across it.
  void PlaceTurret() {
    const auto path = PathCells("");
    if (path.size() < 8) return;
    for (int tries = 0; tries < 40; ++tries) {
      const P p = path.at(static_cast<size_t>(rng_.Int(static_cast<int>(path.size()) / 4, static_cast<int>(path.size()) * 3 / 4)));
      for (int k = 0; k < 2; ++k) {  // look left or right along the row for the wall
        const int dx = k == 0 ? 1 : -1;
        P q = p;
        while (Inside({q.first + dx, q.second}) && Get({q.first + dx, q.second}) != '#') q.first += dx;
        if (std::abs(q.first - p.first) < 2 || Get(q) != '.' || InOpening(q) || NextToOpening(q)) continue;
        if (TooNearStart(q)) continue;
        Set(q, 't');
        if (Dist(start_, finish_, "") >= kFar) {
          Set(q, '.');
          continue;
        }
        turrets_.push_back({q, dx > 0 ? 270 : 90});
        return;
      }
    }
  }

  // Belts along the way: every straight stretch of the route four cells or longer (off the
  // officers' legs, the openings and the start) becomes a belt running the way the cat goes. A belt
  // adds its push to the cat's walk, so the level on foot takes clearly longer; the rows beside a
  // belt stay floor, where the cat can stand and wait.
  void PlaceBelt() {
    const auto path = PathCells("");
    auto free = [&](P p) {
      if (Get(p) != '.' || InOpening(p) || reserved_.count(p) || p == start_ || p == finish_) return false;
      for (int k = 0; k < 4; ++k)
        if (std::string("d1").find(Get({p.first + kDx[k], p.second + kDy[k]})) != std::string::npos) return false;
      return true;
    };
    size_t i = 1;
    while (i + 1 < path.size()) {
      const int dx = path[i + 1].first - path[i].first, dy = path[i + 1].second - path[i].second;
      size_t j = i;
      while (j + 1 < path.size() && path[j + 1].first - path[j].first == dx && path[j + 1].second - path[j].second == dy &&
             free(path[j]) && std::abs(dx) + std::abs(dy) == 1)
        ++j;
      if (j - i >= 4) {
        const char c = dx > 0 ? '>' : dx < 0 ? '<' : dy > 0 ? 'v' : '^';
        for (size_t k = i; k < j; ++k) Set(path[k], c);
      }
      i = std::max(j, i + 1);
    }
  }

  // Doors close off what lies behind them from an officer's sight, as a wall does, until someone
  // comes through: a door stands between a guard in a side room, watching its doorway, and a lane
  // the cat must go along past it. Open, the doorway would let the guard see across the lane. A
  // level where no side room lies on such a lane goes without doors.
  bool PlaceDoors() { return PlaceDoorGuard(); }

  bool PlaceDoorGuard() {
    const auto path = PathCells("");
    auto onPath = [&](int room) {
      for (const P& p : path)
        if (room >= 0 && rooms_[static_cast<size_t>(room)].Has(p.first, p.second)) return true;
      return false;
    };
    std::vector<size_t> order(openings_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[static_cast<size_t>(rng_.Int(0, static_cast<int>(i) - 1))]);
    for (size_t oi : order) {
      const Opening& o = openings_[oi];
      if (o.cells.size() != 2 || Get(o.cells[0]) != '.' || Get(o.cells[1]) != '.') continue;
      // The wall the opening is in runs along the pair; its rooms lie on either side.
      const bool rowPair = o.cells[0].second == o.cells[1].second;
      const int nx = rowPair ? 0 : 1, ny = rowPair ? 1 : 0;
      for (int sgn : {1, -1}) {
        const P in{o.cells[0].first + nx * sgn, o.cells[0].second + ny * sgn};
        const P out{o.cells[0].first - nx * sgn, o.cells[0].second - ny * sgn};
        const int side = RoomOf(in), way = RoomOf(out);
        if (side < 0 || way < 0 || onPath(side) || !onPath(way) || side == RoomOf(start_)) continue;
        // The lane is at most three cells across, so the cone through the doorway fills it.
        const Rect& lane = rooms_[static_cast<size_t>(way)];
        if ((rowPair ? lane.H() : lane.W()) > 3) continue;
        const P& c = o.cells[static_cast<size_t>(rng_.Int(0, 1))];
        const P guard{c.first + 2 * nx * sgn, c.second + 2 * ny * sgn};
        if (!rooms_[static_cast<size_t>(side)].Has(guard.first, guard.second) || !FreeForOfficer(guard) ||
            reserved_.count(guard) || TooNearStart(guard) || officers_.size() >= 6)
          continue;
        // Nothing the cat must fetch behind the door: the guard faces whoever comes through it.
        const Rect& behind = rooms_[static_cast<size_t>(side)];
        bool holds = false;
        for (int y = behind.y0; y <= behind.y1; ++y)
          for (int x = behind.x0; x <= behind.x1; ++x) holds = holds || std::string("fblk1$P").find(Get({x, y})) != std::string::npos;
        if (holds) continue;
        // One door in a one-cell doorway (the other cell walled up), its guard in line with it: a
        // shut leaf leaves no slit a look could pass through, and the walls beside it block the
        // slanting ones.
        for (auto cell : o.cells) Set(cell, cell == c ? 'd' : '#');
        openings_[oi].cells = {c};
        Officer g{PatrolKind::Guard, guard.first, guard.second, {}, false, HeadingOf(-nx * sgn, -ny * sgn)};
        // Its sight through the open doorway reaches the lane's far side: with the door shut the cat
        // walks by unseen, without it no cell of the lane beside the doorway is out of sight.
        const int across = rowPair ? lane.H() : lane.W();
        g.range = static_cast<float>(2 + across) + 0.8f;
        Reserve(g);
        officers_.push_back(g);
        Set(guard, Letter(officers_.size() - 1));
        busyRooms_.insert(side);  // nobody else walks up to the door and opens it
        return true;
      }
    }
    return false;
  }

  // A side room (or the finish's corner) roofed until the cat comes in.
  void PlaceHiddenRoom() {
    const int startRoom = RoomOf(start_), finishRoom = RoomOf(finish_);
    const auto path = PathCells("");
    for (size_t i = 0; i < rooms_.size(); ++i) {
      if (static_cast<int>(i) == startRoom || static_cast<int>(i) == finishRoom) continue;
      bool on = false;
      for (auto p : path) on = on || rooms_[i].Has(p.first, p.second);
      if (on) continue;
      const Rect& r = rooms_[i];
      int n = 0;
      for (int y = r.y0; y <= r.y1 && n < 6; ++y)
        for (int x = r.x0; x <= r.x1 && n < 6; ++x)
          if (Get({x, y}) == '.' && WallNeighbours({x, y}) >= 1 && !NextToOpening({x, y})) Set({x, y}, 'r'), ++n;
      if (n > 0) {
        // Something worth the visit inside.
        for (int y = r.y0; y <= r.y1; ++y)
          for (int x = r.x0; x <= r.x1; ++x)
            if (Get({x, y}) == '.' && n > 0) Set({x, y}, 'o'), n = 0;
        return;
      }
    }
  }

  // A pushable block's use: a lane the cat leaves through its side, watched end-on by a standing
  // guard just past the way out. Its cone fills the lane; the block, on a rail in the guard's row,
  // hides whoever walks behind it. The cat pushes it along to the way out and slips off behind it.
  bool PlaceBlockShield() {
    const auto path = PathCells("");
    const Style style = OfficerStyle();
    for (size_t ri : ShuffledRooms()) {
      const Rect r = rooms_[ri];
      if (r.H() < 2 || r.H() > 3 || r.W() < 9 || static_cast<int>(ri) == RoomOf(start_) || officers_.size() >= 6) continue;
      bool patrolled = false;  // the guard keeps the lane alone
      for (const P& c : reserved_) patrolled = patrolled || r.Has(c.first, c.second);
      if (patrolled) continue;
      size_t first = path.size(), last = path.size();
      for (size_t i = 0; i < path.size(); ++i)
        if (r.Has(path[i].first, path[i].second)) (first == path.size() ? first : last) = i, last = i;
      if (first == path.size() || last + 1 >= path.size()) continue;
      const P entry = path[first], exit = path[last], beyond = path[last + 1];
      if (beyond.second == exit.second) continue;  // the way out goes through the side wall
      const int dir = exit.first > entry.first ? 1 : -1, row = exit.second;
      // The far cell of the way out.
      int far = exit.first;
      for (const auto& o : openings_)
        for (const P& c : o.cells)
          if (c == beyond)
            for (const P& e : o.cells) far = dir > 0 ? std::max(far, e.first) : std::min(far, e.first);
      const int gx = far + 2 * dir;
      const P guard{gx, row};
      if (!r.Has(gx, row) || !FreeForOfficer(guard) || reserved_.count(guard)) continue;
      const int reach = static_cast<int>(std::ceil(style.range)) + 1;
      // The block starts out of the guard's reach (or just past where the cat comes in).
      int bs = gx - dir * (reach + 1 + rng_.Int(0, 2));
      if ((bs - entry.first) * dir < 1) bs = entry.first + dir;
      if ((gx - bs) * dir < reach + 1) continue;
      bool ok = true;
      for (int x = bs; x != far + 2 * dir; x += dir) ok = ok && (Get({x, row}) == '.' || Get({x, row}) == 'o') && !reserved_.count({x, row}) && !InOpening({x, row});
      if (!ok) continue;
      for (int x = bs; x != far + 2 * dir; x += dir) Set({x, row}, '=');
      Set({bs, row}, 'm');
      if (Dist(start_, finish_, "") >= kFar || !Connected()) {
        for (int x = bs; x != far + 2 * dir; x += dir) Set({x, row}, '.');
        continue;
      }
      Officer g{PatrolKind::Guard, guard.first, guard.second, {}, false, HeadingOf(-dir, 0)};
      Reserve(g);
      officers_.push_back(g);
      Set(guard, Letter(officers_.size() - 1));
      busyRooms_.insert(static_cast<int>(ri));
      return true;
    }
    return false;
  }

  void PlaceCoins() {
    const auto path = PathCells("");
    int coins = level_.kind == Kind::Bonus ? 24 + level_.number * 2 : 2 + rng_.Int(0, 3);
    if (level_.slot == 1) coins = 0;
    std::vector<P> free;
    for (int y = 1; y < h_ - 1; ++y)
      for (int x = 1; x < w_ - 1; ++x)
        if (Get({x, y}) == '.' && !InOpening({x, y})) free.push_back({x, y});
    for (int i = 0; i < coins && !free.empty(); ++i) {
      const size_t k = static_cast<size_t>(rng_.Int(0, static_cast<int>(free.size()) - 1));
      Set(free[k], 'o');
      free.erase(free.begin() + static_cast<long>(k));
    }
    if (level_.kind != Kind::Bonus && level_.slot % 5 == 0 && !(mech_ & kChest)) PlaceTrigger('$', "");
  }

  // Every pickup, trigger and pet reachable once the triggers are used, and the finish too.
  bool Connected() const {
    const auto d = Bfs(start_, "");
    if (d[Idx(finish_)] >= kFar) return false;
    for (int y = 1; y < h_ - 1; ++y)
      for (int x = 1; x < w_ - 1; ++x) {
        const char c = Get(x, y);
        if (c == '#' || c == ' ') continue;
        bool reach = d[Idx({x, y})] < kFar;
        if (!reach && (c == '$' || c == 'P' || c == 'k' || c == 'c' || c == 't' || c == 'm'))
          for (int k = 0; k < 4; ++k) reach = reach || d[Idx({x + kDx[k], y + kDy[k]})] < kFar;
        if (!reach && c != '.' && c != 'o') return false;
      }
    return true;
  }

  // Seconds a careful player needs: the walk from the start past every trigger and pet (nearest
  // first) to the finish at about 4.2 cells a second, and a moment for each officer.
  double EstimateSeconds() const {
    std::vector<P> stops = triggers_;
    for (int y = 1; y < h_ - 1; ++y)
      for (int x = 1; x < w_ - 1; ++x)
        if (Get(x, y) == 'P') stops.push_back({x, y});
    P at = start_;
    int cells = 0;
    for (const P& stop : stops) {
      const auto d = Bfs(at, "");
      int best = kFar;
      for (int k = 0; k < 4; ++k) best = std::min(best, d[Idx({stop.first + kDx[k], stop.second + kDy[k]})]);
      best = std::min(best, d[Idx(stop)]);
      if (best >= kFar) continue;
      cells += best;
      at = Get(stop) == '1' && teleports_ ? teleportExit_ : stop;  // the pad sends the cat on
    }
    const auto d = Bfs(at, "");
    cells += std::min(d[Idx(finish_)], 200);
    return cells / 4.2 + 1.5 * static_cast<double>(officers_.size());
  }

  // ---- output, turned or mirrored so the start is not always at the bottom
  std::string Write() {
    // Mirror left-right often; turn upside down now and then (the finish then lies near the
    // camera's side); a square-ish map may lie on its side.
    const bool flipX = rng_.Chance(0.5);
    const bool flipY = level_.slot > 4 && rng_.Chance(0.3);
    // (Never with a block: rails run along rows.)
    const bool transpose = level_.slot > 4 && w_ >= h_ - 4 && rng_.Chance(0.5) && !Has('m');
    auto tx = [&](int x, int y) -> P {
      if (flipX) x = w_ - 1 - x;
      if (flipY) y = h_ - 1 - y;
      if (transpose) std::swap(x, y);
      return {x, y};
    };
    auto th = [&](int h) {
      if (flipX) h = 360 - h;
      if (flipY) h = 180 - h;
      if (transpose) h = 270 - h;
      return ((h % 360) + 360) % 360;
    };
    const int ow = transpose ? h_ : w_, oh = transpose ? w_ : h_;
    std::vector<std::string> out(static_cast<size_t>(oh), std::string(static_cast<size_t>(ow), '#'));
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        char c = Get(x, y);
        // Belts turn with the map.
        if (c == '>' || c == '<' || c == '^' || c == 'v') {
          int h = c == '^' ? 0 : c == '>' ? 90 : c == 'v' ? 180 : 270;
          h = th(h);
          c = h == 0 ? '^' : h == 90 ? '>' : h == 180 ? 'v' : '<';
        }
        const P p = tx(x, y);
        out.at(static_cast<size_t>(p.second)).at(static_cast<size_t>(p.first)) = c;
      }
    // Rows left blank above the level are cut off (the way points move up with the map), and so
    // are those below it.
    Hollow(out);
    int top = 0;
    while (top < static_cast<int>(out.size()) && out[static_cast<size_t>(top)].empty()) ++top;
    out.erase(out.begin(), out.begin() + top);
    while (!out.empty() && out.back().empty()) out.pop_back();
    std::ostringstream o;
    o << "scene: " << level_.scene << "\n";
    o << "kind: " << (level_.kind == Kind::Single ? "Single" : level_.kind == Kind::Rescue ? "Rescue" : "Bonus") << "\n";
    if (level_.kind == Kind::Bonus) o << "catSpeed: 900\n";
    o << "; estimated play time: " << static_cast<int>(EstimateSeconds() + 0.5) << " s\n";
    o << "; layout: " << LayoutName(layout_) << (teaching_ ? " (teaching)" : pressure_ ? " (pressure)" : "")
      << (milestone_ ? " (milestone)" : "") << (peak_ ? " (peak)" : "") << "\n";
    const Style s = OfficerStyle();
    char buf[256];
    for (size_t i = 0; i < officers_.size(); ++i) {
      const Officer& of = officers_[i];
      PatrolKind named = of.kind;
      if (transpose && named == PatrolKind::Walker) named = PatrolKind::Vertical;
      else if (transpose && named == PatrolKind::Vertical) named = PatrolKind::Walker;
      o << "; officer " << Letter(i) << ": " << PatrolName(named) << "\n";
      o << "patrol " << Letter(i) << ":";
      for (const auto& w : of.points) {
        const P p = tx(w.x, w.y);
        o << " " << p.first << "," << p.second - top << "@" << th(w.heading);
      }
      // Out of step: the second of a pair waits a little longer at its ends.
      const float wait = s.wait + ((of.kind == PatrolKind::Pair && !of.steady && i > 0 && officers_[i - 1].kind == PatrolKind::Pair) ? 0.7f : 0.0f);
      const float speed = of.kind == PatrolKind::Turner ? s.speed : s.speed;
      std::snprintf(buf, sizeof buf, " speed=%.2g wait=%.2g view=%d range=%.2g", speed,
                    of.kind == PatrolKind::Turner ? std::max(2.0f, s.wait * 2) : wait, of.view > 0 ? of.view : s.view,
                    of.range > 0 ? of.range : s.range);
      o << buf;
      if (of.points.size() < 2) o << " heading=" << th(of.heading) << (of.spin ? " spin=1" : "");
      o << "\n";
    }
    if (teleports_) o << "teleport 1: 2\n";
    if (mech_ & kElectric) o << "electric: on\n";
    if (mech_ & kLaser) o << "laser: on\n";
    if (!turrets_.empty()) {
      std::snprintf(buf, sizeof buf, "turret: heading=%d interval=%.2g\n", th(turrets_[0].second),
                    std::max(1.4f, 2.6f - intensity_ * 0.01f));
      o << buf;
    }
    o << "---\n";
    for (const auto& r : out) o << r << "\n";
    return o.str();
  }

  // Wall cells that touch no floor, not even at a corner, become nothing: the level stands as its
  // own shape (an L reads as an L) instead of a slab of wall tops round it, and nothing the cat,
  // an officer or a look can meet changes.
  static void Hollow(std::vector<std::string>& map) {
    const int h = static_cast<int>(map.size());
    auto solid = [&](int x, int y) {
      if (y < 0 || y >= h || x < 0 || x >= static_cast<int>(map[static_cast<size_t>(y)].size())) return true;
      const char c = map[static_cast<size_t>(y)][static_cast<size_t>(x)];
      return c == '#' || c == ' ';
    };
    std::vector<std::string> out = map;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < static_cast<int>(map[static_cast<size_t>(y)].size()); ++x) {
        bool buried = map[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#';
        for (int dy = -1; dy <= 1 && buried; ++dy)
          for (int dx = -1; dx <= 1 && buried; ++dx) buried = solid(x + dx, y + dy);
        if (buried) out[static_cast<size_t>(y)][static_cast<size_t>(x)] = ' ';
      }
    for (auto& row : out) row.erase(row.find_last_not_of(' ') + 1);
    map = std::move(out);
  }

  Level level_;
  Rng rng_;
  int attempt_ = 0;
  unsigned mech_ = 0;
  int intensity_ = 0;
  bool milestone_ = false, teaching_ = false, pressure_ = false, peak_ = false;
  int layoutShift_ = 0, sizeBias_ = 0;
  bool secondLayout_ = false;  // a teaching level's second chance in the next layout
  std::vector<Layout> scheduled_;  // the schedule's layouts for this level, the best first
  std::set<int> busyRooms_;        // rooms whose officers are placed already (no more go in)
  std::vector<unsigned> extras_;  // combined (not taught) mechanics, the first to go when a level does not fit
  std::vector<Rect> alcoves_;
  Rect ring_{1, 1, 1, 1};  // the ring layout's outer corridor bounds
  Layout layout_ = Layout::Halls;
  int w_ = 0, h_ = 0;
  std::vector<std::string> map_;
  std::vector<Rect> rooms_;
  std::vector<Opening> openings_;
  std::vector<Officer> officers_;
  std::vector<P> triggers_;
  std::set<P> reserved_;  // officers' way points and the cells between them
  std::vector<std::pair<P, int>> turrets_;
  P start_{0, 0}, finish_{0, 0}, teleportExit_{0, 0};
  int teleports_ = 0;
};

// The layout of every ordinary and rescue level, in the order the flow plays them: each level takes
// the shape its slot allows that the 19 levels before it used least (the one before it never again),
// so every stretch of 20 levels shows the whole vocabulary. A level that teaches the hiding item,
// the safe area or pushable blocks (and the four after it) needs lanes an officer walks or watches
// end-on; one that teaches doors, a side room off a lane. Depends on level numbers only: drawing one
// level again never moves the layouts of the others.
std::map<std::string, std::vector<Layout>> ScheduleLayouts(std::vector<Level> levels) {
  std::vector<Level> played;
  for (const auto& l : levels)
    if (l.kind != Kind::Bonus) played.push_back(l);
  std::stable_sort(played.begin(), played.end(), [](const Level& a, const Level& b) {
    return a.slot * 2 + (a.kind == Kind::Rescue) < b.slot * 2 + (b.kind == Kind::Rescue);
  });
  const std::vector<Layout> all = {Layout::Halls, Layout::ZigZag, Layout::Ring,    Layout::LShape, Layout::Plus,
                                   Layout::Pillars, Layout::Rooms, Layout::Alcoves, Layout::UShape};
  const std::vector<Layout> lanes = {Layout::ZigZag, Layout::UShape, Layout::LShape, Layout::Ring, Layout::Alcoves};
  std::map<std::string, std::vector<Layout>> out;
  std::vector<Layout> history;
  for (const auto& l : played) {
    const int n = l.slot;
    std::vector<Layout> allowed = all;
    if (n <= 2) allowed = {Layout::Halls, Layout::LShape};
    else if (n <= 10) allowed = {Layout::Halls, Layout::LShape, Layout::ZigZag, Layout::Ring, Layout::Plus};
    if (l.kind == Kind::Single) {
      int newest = -1;
      unsigned mech = 0;
      for (const auto& t : kTeaching)
        if (t.level <= n) newest = t.level, mech = t.mechanic;
      if (newest > 0 && n - newest <= 4 && (mech & (kHiding | kSafe))) allowed = lanes;
      // A block's rail runs along a lane that is left through its side.
      if (newest > 0 && n - newest <= 4 && (mech & kBlock)) allowed = {Layout::ZigZag, Layout::UShape};
      // Doors guard side rooms off a lane: the L's side room, the alcove corridor's and the ring's.
      if (newest > 0 && n - newest <= 4 && (mech & kDoor)) allowed = {Layout::LShape, Layout::Alcoves, Layout::Ring};
    }
    std::vector<std::pair<long, Layout>> ranked;
    for (Layout c : allowed) {
      long score = 0;
      const size_t from = history.size() > 19 ? history.size() - 19 : 0;
      for (size_t i = from; i < history.size(); ++i) score += history[i] == c ? 1000 : 0;
      if (!history.empty() && history.back() == c && allowed.size() > 1) score += 100000;
      score += static_cast<long>(HashName(l.scene + "/" + LayoutName(c)) % 997);
      ranked.push_back({score, c});
    }
    std::sort(ranked.begin(), ranked.end());
    // The best first, then the others the slot allows, then any (for a level none of them fits).
    std::vector<Layout> order;
    for (const auto& r : ranked) order.push_back(r.second);
    for (Layout c : all)
      if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    history.push_back(order.front());
    out[l.scene] = order;
  }
  return out;
}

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
    if (args[i] == "--attempts" && i + 1 < args.size()) attemptsPath = args[++i];
    else if (args[i] == "--check") check = true;
    else if (out.empty()) out = args[i];
    else only.insert(args[i]);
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
  int written = 0, failed = 0;
  for (const auto& level : levels) {
    if (!only.empty() && !only.count(level.scene)) continue;
    const auto it = attempts.find(level.scene);
    const int attempt = it == attempts.end() ? 0 : it->second;
    const uint64_t seed = HashName(level.scene + "#" + std::to_string(attempt));
    std::string text, summary;
    const auto planned = schedule.find(level.scene);
    const std::vector<Layout> layout = planned == schedule.end() ? std::vector<Layout>{Layout::Pillars} : planned->second;
    if (!Generator(level, seed, attempt, layout).Build(text, summary)) {
      std::fprintf(stderr, "levelgen: %s: no layout fits (attempt %d)\n", level.scene.c_str(), attempt);
      ++failed;
      continue;
    }
    std::ostringstream file;
    file << "; generated by levelgen (attempt " << attempt << ", seed " << (seed & 0xffffffffu) << ")\n" << text;
    const std::string path = out + "/" + FileName(level.scene);
    if (check) {
      // The committed source must be what the generator draws from its attempt number.
      std::ifstream in(path, std::ios::binary);
      std::stringstream have;
      have << in.rdbuf();
      if (!in || have.str() != file.str()) {
        std::fprintf(stderr, "levelgen: %s differs from what levelgen draws for %s (attempt %d)\n", path.c_str(),
                     level.scene.c_str(), attempt);
        ++failed;
      }
      continue;
    }
    std::ofstream(path, std::ios::binary) << file.str();
    ++written;
  }
  if (check) {
    std::printf("%s: %s\n", out.c_str(), failed ? "sources differ from the generator's" : "every source is the generator's");
    return failed ? 1 : 0;
  }
  std::printf("wrote %d level sources to %s\n", written, out.c_str());
  return failed ? 1 : 0;
}
