// Officers: their style from the level's slot, how many a room takes, and their routes.
#include "Generator.h"

namespace levelgen {

auto Generator::OfficerStyle() const -> Style {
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
    s.view = std::min(96, s.view + 12), s.range = std::min(6.0f, s.range + 0.9f),
    s.wait = std::max(0.5f, s.wait - 0.4f), s.speed = std::min(3.9f, s.speed + 0.3f);
  return s;
}

int Generator::OfficerCount() const {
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

void Generator::PlaceOfficers() {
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
  std::vector<PatrolKind> all = {PatrolKind::Walker, PatrolKind::Vertical, PatrolKind::Loop,
                                 PatrolKind::Turner, PatrolKind::Spinner,  PatrolKind::Pair};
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
      if (layout_ == Layout::Alcoves && r.W() == 3)
        k = PatrolKind::Vertical;
      else if (r.H() <= 3 && r.W() >= 5)
        k = rng_.Chance(0.75) ? PatrolKind::Walker
                              : (placed + 2 <= want ? PatrolKind::Pair : PatrolKind::Turner);
      if (k == PatrolKind::Pair &&
          (placed + 2 > want || r.H() <= 3 || r.W() * r.H() < 40 * (inRoom[room] + 2)))
        k = PatrolKind::Walker;
      if (k == PatrolKind::Loop && (r.W() < 4 || r.H() < 4)) k = PatrolKind::Walker;
      if ((k == PatrolKind::Spinner || k == PatrolKind::Turner) && (r.W() < 3 || r.H() < 3))
        k = PatrolKind::Walker;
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

bool Generator::AddRingLoop(const Style&) {
  const int a = ring_.x0, b = ring_.x1 - 1, top = ring_.y0, bottom = ring_.y1 - 1;
  Officer o{
      PatrolKind::Loop, b, top, {{a, top, 90}, {b, top, 180}, {b, bottom, 270}, {a, bottom, 0}}, false, 0};
  o.points = {{b, top, 180}, {b, bottom, 270}, {a, bottom, 0}, {a, top, 90}};
  o.x = a, o.y = top;
  if (!FreeForOfficer({o.x, o.y}) || TooNearStart({o.x, o.y}) || !LegsClear(o.points)) return false;
  Reserve(o);
  officers_.push_back(o);
  Set({o.x, o.y}, Letter(officers_.size() - 1));
  return true;
}

bool Generator::Has(char c) const {
  for (const auto& row : map_)
    if (row.find(c) != std::string::npos) return true;
  return false;
}

bool Generator::PlaceHidingLane() {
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
    const int line = horizontal ? (r.H() == 3 ? r.y0 + 1 : r.y0 + rng_.Int(0, 1))
                                : (r.W() == 3 ? r.x0 + 1 : r.x0 + rng_.Int(0, 1));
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
    Officer o1{PatrolKind::Pair,
               first.first,
               first.second,
               {{last.first, last.second, hLast}, {first.first, first.second, hFirst}},
               false,
               0};
    Officer o2{PatrolKind::Pair,
               mid.first,
               mid.second,
               {{last.first, last.second, hLast}, {first.first, first.second, hFirst}},
               false,
               0};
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

void Generator::Reserve(const Officer& o) {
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

bool Generator::LegsClear(const std::vector<WayPoint>& pts) const {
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

bool Generator::TooNearStart(P p) const {
  const Style s = OfficerStyle();
  const float dx = static_cast<float>(p.first - start_.first),
              dy = static_cast<float>(p.second - start_.second);
  return std::sqrt(dx * dx + dy * dy) < s.range + 2.5f;
}

int Generator::AddPatrol(PatrolKind k, const Rect& r, const Style&) {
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
      if (r.H() <= 3 && r.W() >= 8 && !(mech_ & kHiding))
        (rng_.Chance(0.5) ? x0 += r.W() / 2 - 1 : x1 -= r.W() / 2 - 1);
      std::vector<WayPoint> pts = {{x0, y, 90}, {x1, y, 270}};
      if (!ok(pts)) return 0;
      const bool fromLeft = rng_.Chance(0.5);
      Officer o{k, fromLeft ? x0 : x1, y, fromLeft ? std::vector<WayPoint>{pts[1], pts[0]} : pts, false, 0};
      if (!add(o)) return 0;
      if (k == PatrolKind::Pair) {
        Officer o2{k, fromLeft ? x1 : x0, y, fromLeft ? pts : std::vector<WayPoint>{pts[1], pts[0]}, false,
                   0};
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
      if (r.W() <= 3 && r.H() >= 8 && layout_ != Layout::Alcoves && !(mech_ & kHiding))
        (rng_.Chance(0.5) ? y0 : y1) += rng_.Chance(0.5) ? 3 : -3;
      if (y0 > y1) std::swap(y0, y1);
      std::vector<WayPoint> pts = {{x, y0, 180}, {x, y1, 0}};
      if (!ok(pts)) return 0;
      const bool fromTop = rng_.Chance(0.5);
      Officer o{k, x, fromTop ? y0 : y1, fromTop ? std::vector<WayPoint>{pts[1], pts[0]} : pts, false, 0};
      return add(o) ? 1 : 0;
    }
    case PatrolKind::Loop: {
      std::vector<WayPoint> pts = {{r.x0, r.y0, 90}, {r.x1, r.y0, 180}, {r.x1, r.y1, 270}, {r.x0, r.y1, 0}};
      if (r.W() >= 6 && r.H() >= 6)
        pts = {{r.x0 + 1, r.y0 + 1, 90},
               {r.x1 - 1, r.y0 + 1, 180},
               {r.x1 - 1, r.y1 - 1, 270},
               {r.x0 + 1, r.y1 - 1, 0}};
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

}  // namespace levelgen
