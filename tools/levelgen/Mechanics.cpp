// The mechanics' set pieces and the pickups: the hiding lane aside, each placed where it is needed.
#include "Generator.h"

namespace levelgen {

bool Generator::PlaceExtras() {
  if ((mech_ & kHiding) && !Has('h')) PlaceTrigger('h', "");
  if (mech_ & kChest) PlaceTrigger('$', "");
  if ((mech_ & kSafe) && !PlaceSafe()) return false;
  if (mech_ & kBelt) PlaceBelt();
  if (mech_ & kHiddenRoom) PlaceHiddenRoom();
  return true;
}

bool Generator::Clear(const std::vector<P>& cells) const {
  bool ok = true;
  for (const P& c : cells)
    ok = ok && (Get(c) == '.' || Get(c) == 'o') && !reserved_.count(c) && !InOpening(c);
  return ok;
}

auto Generator::LaneThrough(const Rect& r, const std::vector<P>& path, int length) -> std::optional<Lane> {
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

bool Generator::PlaceSafe() {
  const Style style = OfficerStyle();
  const int reach = static_cast<int>(std::ceil(style.range + 1.0f)) + 1;
  const auto path = PathCells("");
  for (size_t ri : ShuffledRooms()) {
    const auto lane = LaneThrough(rooms_[ri], path, reach + 1);
    if (!lane) continue;
    const P guard = lane->Guard(reach);
    const std::vector<P> stretch = lane->Before(reach);
    if (Get(guard) != '.' || reserved_.count(guard) || InOpening(guard) || TooNearStart(guard) ||
        !Clear(stretch))
      continue;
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

bool Generator::PlaceCannonGuard() {
  constexpr int reach = 6;            // the guard this far into the lane from where the cat enters
  constexpr float guardRange = 3.4f;  // a shot lands about 4.5 cells ahead of the cat
  const auto path = PathCells("");
  for (size_t ri : ShuffledRooms()) {
    if (static_cast<int>(ri) == RoomOf(start_)) continue;
    const auto lane = LaneThrough(rooms_[ri], path, reach);
    if (!lane) continue;
    const P guard = lane->Guard(reach);
    if (Get(guard) != '.' || reserved_.count(guard) || InOpening(guard) || NextToOpening(guard) ||
        !Clear(lane->Before(reach)) || officers_.size() >= 6)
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
    Officer g{PatrolKind::Guard,
              guard.first,
              guard.second,
              {},
              false,
              lane->FacingBack(),
              std::min(guardRange, OfficerStyle().range)};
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
      for (int k : {-3, -2, -1, 1})
        ok = ok && (Get(at(k)) == '.' || Get(at(k)) == 'o') && !reserved_.count(at(k));
      ok = ok && !InOpening(at(-2)) && !InOpening(at(1)) && RoomOf(guard) != RoomOf(start_);
      if (!ok) continue;
      std::vector<std::pair<P, char>> saved;
      for (auto cell : o.cells) saved.push_back({cell, Get(cell)}), Set(cell, 'w');
      const bool placed = PlaceTrigger('k', "w");
      for (auto& [p, ch] : saved) Set(p, ch);
      if (!placed) continue;
      Officer g{PatrolKind::Guard,
                guard.first,
                guard.second,
                {},
                false,
                HeadingOf(-nx * sgn, -ny * sgn),
                std::min(guardRange, OfficerStyle().range)};
      Reserve(g);
      officers_.push_back(g);
      Set(guard, Letter(officers_.size() - 1));
      return true;
    }
  }
  return false;
}

bool Generator::PlaceTurretGuard() {
  constexpr int reach = 6;  // the guard this far into the lane from where the cat enters
  constexpr int aim = 3;    // the turret this many cells before the guard, well within a shot's flight
  const auto path = PathCells("");
  for (size_t ri : ShuffledRooms()) {
    if (static_cast<int>(ri) == RoomOf(start_) || officers_.size() >= 6) continue;
    const auto lane = LaneThrough(rooms_[ri], path, reach + 1);
    if (!lane) continue;
    const P guard = lane->Guard(reach);
    const P turret = lane->Guard(reach - aim);
    if (Get(guard) != '.' || reserved_.count(guard) || InOpening(guard) || NextToOpening(guard) ||
        TooNearStart(guard) || !Clear(lane->Before(reach)))
      continue;
    // The lane is the only way on, and the turret leaves a way past it at its side.
    std::vector<std::pair<P, char>> saved;
    for (int c = lane->cross0; c <= lane->cross1; ++c) {
      const P p = lane->Cell(lane->a0 + lane->dir * reach, c);
      saved.push_back({p, Get(p)}), Set(p, 'w');
    }
    const bool cut = Bfs(start_, "w")[Idx(finish_)] >= kFar;
    for (auto& [p, ch] : saved) Set(p, ch);
    if (!cut) continue;
    Set(turret, 't');
    if (Dist(start_, finish_, "") >= kFar) {
      Set(turret, '.');
      continue;
    }
    // The guard sees the whole lane up to the turret and past it.
    Officer g{PatrolKind::Guard,
              guard.first,
              guard.second,
              {},
              false,
              lane->FacingBack(),
              static_cast<float>(reach) + 1.0f,
              100};
    Reserve(g);
    officers_.push_back(g);
    Set(guard, Letter(officers_.size() - 1));
    turrets_.push_back({turret, (lane->FacingBack() + 180) % 360});
    busyRooms_.insert(static_cast<int>(ri));
    return true;
  }
  return false;
}

void Generator::PlaceBelt() {
  const auto path = PathCells("");
  auto free = [&](P p) {
    if (Get(p) != '.' || InOpening(p) || reserved_.count(p) || p == start_ || p == finish_) return false;
    for (int k = 0; k < 4; ++k)
      if (std::string("d1").find(Get({p.first + kDx[k], p.second + kDy[k]})) != std::string::npos)
        return false;
    return true;
  };
  size_t i = 1;
  while (i + 1 < path.size()) {
    const int dx = path[i + 1].first - path[i].first, dy = path[i + 1].second - path[i].second;
    size_t j = i;
    while (j + 1 < path.size() && path[j + 1].first - path[j].first == dx &&
           path[j + 1].second - path[j].second == dy && free(path[j]) && std::abs(dx) + std::abs(dy) == 1)
      ++j;
    if (j - i >= 4) {
      const char c = dx > 0 ? '>' : dx < 0 ? '<' : dy > 0 ? 'v' : '^';
      for (size_t k = i; k < j; ++k) Set(path[k], c);
    }
    i = std::max(j, i + 1);
  }
}

bool Generator::PlaceDoorGuard() {
  const auto path = PathCells("");
  auto onPath = [&](int room) {
    for (const P& p : path)
      if (room >= 0 && rooms_[static_cast<size_t>(room)].Has(p.first, p.second)) return true;
    return false;
  };
  std::vector<size_t> order(openings_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (size_t i = order.size(); i > 1; --i)
    std::swap(order[i - 1], order[static_cast<size_t>(rng_.Int(0, static_cast<int>(i) - 1))]);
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
        for (int x = behind.x0; x <= behind.x1; ++x)
          holds = holds || std::string("fblk1$P").find(Get({x, y})) != std::string::npos;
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

void Generator::PlaceHiddenRoom() {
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
        if (Get({x, y}) == '.' && WallNeighbours({x, y}) >= 1 && !NextToOpening({x, y}))
          Set({x, y}, 'r'), ++n;
    if (n > 0) {
      // Something worth the visit inside.
      for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
          if (Get({x, y}) == '.' && n > 0) Set({x, y}, 'o'), n = 0;
      return;
    }
  }
}

bool Generator::PlaceBlockShield() {
  const auto path = PathCells("");
  const Style style = OfficerStyle();
  for (size_t ri : ShuffledRooms()) {
    const Rect r = rooms_[ri];
    if (r.H() < 2 || r.H() > 3 || r.W() < 9 || static_cast<int>(ri) == RoomOf(start_) ||
        officers_.size() >= 6)
      continue;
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
    for (int x = bs; x != far + 2 * dir; x += dir)
      ok = ok && (Get({x, row}) == '.' || Get({x, row}) == 'o') && !reserved_.count({x, row}) &&
           !InOpening({x, row});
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

}  // namespace levelgen
