// The level generator: the seeded numbers, what a level holds, and the Generator that draws one
// level (its plan in Schedule.cpp, layouts in Layouts.cpp, blockers, teleports, pickups and the
// written source in Placement.cpp, officers in Patrols.cpp, the mechanics' set pieces in
// Mechanics.cpp).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace levelgen {

// ---------------------------------------------------------------------------------------------
// Seeds and numbers: FNV-1a over the name, then splitmix64 steps.

inline uint64_t HashName(const std::string& s) {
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
  int Int(int a, int b) {
    return b <= a ? a : a + static_cast<int>(Next() % static_cast<uint64_t>(b - a + 1));
  }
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
  kNone = 0,
  kFood = 1 << 0,
  kHiding = 1 << 1,
  kElectric = 1 << 2,
  kLaser = 1 << 3,
  kCannon = 1 << 4,
  kTurret = 1 << 5,
  kBelt = 1 << 6,
  kTeleport = 1 << 7,
  kDoor = 1 << 8,
  kHiddenRoom = 1 << 9,
  kBlock = 1 << 10,
  kSafe = 1 << 11,
  kChest = 1 << 12,
};

enum class Layout { Halls, ZigZag, Ring, LShape, Plus, Pillars, Rooms, Alcoves, UShape };
inline const char* LayoutName(Layout l) {
  switch (l) {
    case Layout::Halls:
      return "halls";
    case Layout::ZigZag:
      return "zig-zag";
    case Layout::Ring:
      return "ring";
    case Layout::LShape:
      return "L";
    case Layout::Plus:
      return "plus";
    case Layout::Pillars:
      return "pillar hall";
    case Layout::Rooms:
      return "rooms and doors";
    case Layout::Alcoves:
      return "corridor with alcoves";
    case Layout::UShape:
      return "U";
  }
  return "?";
}

enum class PatrolKind { Walker, Vertical, Loop, Turner, Spinner, Pair, Guard };
inline const char* PatrolName(PatrolKind k) {
  switch (k) {
    case PatrolKind::Walker:
      return "walker";
    case PatrolKind::Vertical:
      return "vertical";
    case PatrolKind::Loop:
      return "loop";
    case PatrolKind::Turner:
      return "turner";
    case PatrolKind::Spinner:
      return "spinner";
    case PatrolKind::Pair:
      return "pair";
    case PatrolKind::Guard:
      return "standing guard";
  }
  return "?";
}

// The order players meet the mechanics: one new one every six levels, the first officer at 3.
struct Teaching {
  int level;
  unsigned mechanic;
};
// The order of first appearance of docs/engine-rules.md (L2) for the mechanics it names (the carried
// cannon right after the laser walls, before the turret; belts before teleports; doors, cabinets and
// hidden rooms, then blocks on rails), with the safe area, which it does not name, last.
const Teaching kTeaching[] = {
    {7, kChest},   {11, kFood}, {17, kHiding},   {23, kElectric},           {29, kLaser}, {35, kCannon},
    {41, kTurret}, {47, kBelt}, {53, kTeleport}, {59, kDoor | kHiddenRoom}, {65, kBlock}, {71, kSafe},
};

// Whether level n carries the mechanic taught at `newest`: its lesson, and under pressure the second
// and fourth level after it. The first and third go without it, so that a mechanic whose set piece
// fits only one or two layouts makes no run of one layout.
inline bool CarriesNewest(int n, int newest) { return n == newest || n - newest == 2 || n - newest == 4; }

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
inline int Within(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }
constexpr int kDx[4] = {1, -1, 0, 0};
constexpr int kDy[4] = {0, 0, 1, -1};

class Generator {
 public:
  Generator(const Level& level, uint64_t seed, int attempt, std::vector<Layout> layouts)
      : level_(level), rng_(seed), attempt_(attempt), scheduled_(std::move(layouts)) {}

  // Draws until a level fits its slot's play time (estimated from the walk it needs), or keeps the
  // closest draw.
  bool Build(std::string& text, std::string& summary);

 private:
  // ---- the level's plan from its slot
  void Plan();

  bool TryBuild();

  // ---- map helpers
  // The rooms' indices in an order drawn from the level's seed (a place is tried room by room).
  std::vector<size_t> ShuffledRooms();
  using P = std::pair<int, int>;
  bool Inside(P p) const { return p.first > 0 && p.second > 0 && p.first < w_ - 1 && p.second < h_ - 1; }
  char Get(P p) const { return map_.at(static_cast<size_t>(p.second)).at(static_cast<size_t>(p.first)); }
  char Get(int x, int y) const { return Get({x, y}); }
  void Set(P p, char c) { map_.at(static_cast<size_t>(p.second)).at(static_cast<size_t>(p.first)) = c; }
  void Carve(const Rect& r);
  void Room(const Rect& r);
  void Open(std::vector<P> cells);
  int RoomOf(P p) const;
  bool InOpening(P p) const;
  // Cells the cat walks on for the connectivity checks: `closed` chars count as walls.
  bool Walk(P p, const std::string& closed) const;
  std::vector<int> Bfs(P from, const std::string& closed) const;
  size_t Idx(P p) const { return static_cast<size_t>(p.second * w_ + p.first); }
  int Dist(P a, P b, const std::string& closed) const { return Bfs(a, closed)[Idx(b)]; }
  // The shortest way from the start to the finish (through a teleport when there is one).
  std::vector<P> PathCells(const std::string& closed) const;
  int WallNeighbours(P p) const;

  // ---- layouts. Each carves rooms and openings and sets the start and the finish.
  // Openings are two cells wide; the rooms between them are what officers guard.

  // Halls stacked along the long axis, one opening in each wall between them. The walls between
  // them sit at uneven heights, and each hall is set in from the sides by its own amounts (solid
  // wall beside it), so that two hall levels of one size differ in shape.
  void BuildHalls();

  // Corridors two or three cells high joined at alternate ends: a long way for a small map.
  void BuildZigZag();

  // A ring corridor round a solid block; the finish in a chamber set into the block. Each side's
  // width, the chambers' sizes and places and the bays cut into the block come from the seed.
  void BuildRing();

  // Two arms: up the left side, then along the top to the right. Arm widths, where each arm is
  // split, how far the long arm stands in from the side and the side room's place and size all
  // come from the seed.
  void BuildL();

  // A centre room with four arms: in at one, out at the opposite, the side arms dead ends. The
  // centre's size and place, each arm's width, offset and length and the openings' places come
  // from the seed.
  void BuildPlus();

  // One big hall with pillars; the finish in a chamber along the far wall. The pillars' spacing,
  // shape, offset and stagger come from the seed.
  void BuildPillars();

  // A grid of rooms joined by a tree of doors: one way through, side rooms off it.
  void BuildRooms();

  // A corridor three cells wide with alcoves on both sides to duck into. Where the corridor runs,
  // where it is split, the alcoves' rhythm and the side room's side, place and size come from the
  // seed.
  void BuildAlcoves();

  // Down one arm, across the bottom, up the other: start and finish both at the top. Each arm's
  // width and length, the bottom lane's depth and a split in an arm come from the seed.
  void BuildU();

  // ---- openings on the way that the cat cannot go round: where blockers go.
  std::vector<size_t> CutOpenings();

  // A floor cell on the start side of `closed` cells, well off the straight route: the trigger
  // costs a detour (and, in a pressure level, an officer's attention).
  bool PlaceTrigger(char c, const std::string& closed, P near = {-1, -1});
  bool NextToOpening(P p) const;

  // Box walls, electric floors and laser walls each close one opening the cat must pass, in the
  // order it meets them; each trigger lies before its blocker.
  bool PlaceBlockers();

  // A teleport past a wall: one opening on the way is walled up, the pad lies before it, the exit after.
  bool PlaceTeleport();

  // Three caged pets in at least two rooms away from the start; the rescue door closes the last
  // opening before the finish.
  bool PlaceRescue();
  bool PetsReachable() const;

  // ---- officers
  struct Style {
    float speed, wait, range;
    int view;
  };
  Style OfficerStyle() const;

  int OfficerCount() const;

  void PlaceOfficers();

  // A loop of four corners around the ring's block.
  bool AddRingLoop(const Style&);

  static int HeadingOf(int dx, int dy) { return dy < 0 ? 0 : dx > 0 ? 90 : dy > 0 ? 180 : 270; }

  bool Has(char c) const;

  // The hiding item's use: a lane the cat must go through, walked end to end by a pair of officers
  // out of step, one always coming toward the cat. There is no corner to wait in: without the item
  // the lane cannot be crossed unseen; with it the cat stands still as a plant while one walks by.
  // The item lies before the lane.
  bool PlaceHidingLane();

  // The straight legs between an officer's way points stay clear of props.
  void Reserve(const Officer& o);

  // No wall (a pillar, a stub) on the straight legs between way points, the last back to the first.
  bool LegsClear(const std::vector<WayPoint>& pts) const;

  bool TooNearStart(P p) const;
  bool FreeForOfficer(P p) const { return Inside(p) && Get(p) == '.' && !InOpening(p); }
  static char Letter(size_t i) { return "ABDEGH"[std::min<size_t>(i, 5)]; }

  int AddPatrol(PatrolKind k, const Rect& r, const Style&);

  // ---- the other mechanics and pickups
  bool PlaceExtras();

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
  bool Clear(const std::vector<P>& cells) const;
  static std::optional<Lane> LaneThrough(const Rect& r, const std::vector<P>& path, int length);

  // A lane the cat must walk along, watched end-on by a standing guard: its cone fills the lane, so
  // only the safe stretch in front of the guard (one volume, the lane's full width) lets the cat come
  // up to it and slip by at its side.
  bool PlaceSafe();

  // The carried cannon's use: a standing guard in a lane the cat must pass, facing back along it,
  // its cone filling the lane. Its reach is short of the cannon's: the cat that carries the cannon
  // stops four or five cells before it, out of sight, and a shot stuns it. The pickup lies before
  // the lane, off the way.
  bool PlaceCannonGuard();

  // The turret's use: a standing guard in a lane the cat must pass, facing back along it and seeing
  // all of it, and a turret three cells before it in the lane's middle, aimed at it. A turret's
  // shot stuns the officer it hits, so the guard is out once the turret has fired; its shots keep
  // flying down the middle of the lane, and the cat goes by at the side between them.
  bool PlaceTurretGuard();

  // Belts along the way: every straight stretch of the route four cells or longer (off the
  // officers' legs, the openings and the start) becomes a belt running the way the cat goes. A belt
  // adds its push to the cat's walk, so the level on foot takes clearly longer; the rows beside a
  // belt stay floor, where the cat can stand and wait.
  void PlaceBelt();

  // Doors close off what lies behind them from an officer's sight, as a wall does, until someone
  // comes through: a door stands between a guard in a side room, watching its doorway, and a lane
  // the cat must go along past it. Open, the doorway would let the guard see across the lane. A
  // level where no side room lies on such a lane goes without doors.
  bool PlaceDoors() { return PlaceDoorGuard(); }

  bool PlaceDoorGuard();

  // A side room (or the finish's corner) roofed until the cat comes in.
  void PlaceHiddenRoom();

  // A pushable block's use: a lane the cat leaves through its side, watched end-on by a standing
  // guard just past the way out. Its cone fills the lane; the block, on a rail in the guard's row,
  // hides whoever walks behind it. The cat pushes it along to the way out and slips off behind it.
  bool PlaceBlockShield();

  void PlaceCoins();

  // Every pickup, trigger and pet reachable once the triggers are used, and the finish too.
  bool Connected() const;
  // One opening, one blocker: no two kinds of blocker (box wall, live floor, laser wall, door, rescue
  // door) side by side, where one would be left without a purpose (the level compiler refuses them).
  bool BlockersApart() const;

  // Seconds a careful player needs: the walk from the start past every trigger and pet (nearest
  // first) to the finish at about 4.2 cells a second, and a moment for each officer.
  double EstimateSeconds() const;

  // ---- output, turned or mirrored so the start is not always at the bottom
  std::string Write();

  // Wall cells that touch no floor, not even at a corner, become nothing: the level stands as its
  // own shape (an L reads as an L) instead of a slab of wall tops round it, and nothing the cat,
  // an officer or a look can meet changes.
  static void Hollow(std::vector<std::string>& map);

  Level level_;
  Rng rng_;
  int attempt_ = 0;
  unsigned mech_ = 0;
  int intensity_ = 0;
  bool milestone_ = false, teaching_ = false, pressure_ = false, peak_ = false;
  int layoutShift_ = 0, sizeBias_ = 0;
  bool secondLayout_ = false;      // a teaching level's second chance in the next layout
  std::vector<Layout> scheduled_;  // the schedule's layouts for this level, the best first
  std::set<int> busyRooms_;        // rooms whose officers are placed already (no more go in)
  std::vector<unsigned>
      extras_;  // combined (not taught) mechanics, the first to go when a level does not fit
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

// The layouts of every ordinary and rescue level, best first (see Schedule.cpp).
std::map<std::string, std::vector<Layout>> ScheduleLayouts(std::vector<Level> levels);

}  // namespace levelgen
