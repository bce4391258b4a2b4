// Openings the cat cannot go round and their blockers, teleports, the rescue door, coins, the
// checks and estimate of a drawn level, and its source text (turned or mirrored).
#include "Generator.h"

namespace levelgen {

// Bars or bends the cat's way by writing letters straight into map_, then judges the drawn level
// and turns it into text. CutOpenings offers the openings whose loss parts start from finish, and
// the rescue door, the blockers and the teleport each take theirs from it. TryBuild calls these in
// that order and the coins after the officers, so a later step sees the cells already taken. A
// step that returns false may leave the map half changed; TryBuild then drops the draw, and the
// next one starts from solid wall. Write turns only its own copy, so map_ keeps the level as it
// was built.
std::vector<size_t> Generator::CutOpenings() {
  std::vector<size_t> cuts;
  const auto path = PathCells("");
  for (size_t i = 0; i < openings_.size(); ++i) {
    bool onPath = false;
    for (auto c : openings_[i].cells) onPath = onPath || std::find(path.begin(), path.end(), c) != path.end();
    if (!onPath) continue;
    bool free = true;
    for (auto c : openings_[i].cells) free = free && Get(c) == '.';
    if (!free) continue;  // holds a blocker already
    // Wall the opening up for a moment and see whether the finish is lost. Where a second way
    // round exists the finish stays in reach, and the opening is no cut. The cells were all '.',
    // so they can be put back without having been saved.
    for (auto c : openings_[i].cells) Set(c, '#');
    const bool cut = Dist(start_, finish_, "") >= kFar;
    for (auto c : openings_[i].cells) Set(c, '.');
    if (cut) cuts.push_back(i);
  }
  // In the order the cat meets them.
  const auto d = Bfs(start_, "");
  // Callers rely on this order: the rescue door takes the last cut and PlaceBlockers counts back
  // from the end. The first cell stands for the whole opening.
  std::sort(cuts.begin(), cuts.end(), [&](size_t a, size_t b) {
    return d[Idx(openings_[a].cells[0])] < d[Idx(openings_[b].cells[0])];
  });
  return cuts;
}

// Puts c on a floor cell the cat can reach while the letters in closed bar its way, preferring
// cells far off its route and far from the start. The cell is also appended to triggers_, whose
// order EstimateSeconds follows. False means no cell qualified, and then nothing was changed.
bool Generator::PlaceTrigger(char c, const std::string& closed, P near) {
  const auto fromStart = Bfs(start_, closed);
  const auto path = PathCells("");
  std::vector<int> fromPath(static_cast<size_t>(w_ * h_), kFar);
  {
    std::vector<P> q;
    // The flood starts from the whole route at once, so fromPath holds the steps to the nearest
    // route cell, not to one end of it.
    for (auto p : path) fromPath[Idx(p)] = 0, q.push_back(p);
    for (size_t i = 0; i < q.size(); ++i)
      for (int k = 0; k < 4; ++k) {
        P n{q[i].first + kDx[k], q[i].second + kDy[k]};
        if (Inside(n) && fromPath[Idx(n)] >= kFar && Walk(n, closed))
          fromPath[Idx(n)] = fromPath[Idx(q[i])] + 1, q.push_back(n);
      }
  }
  std::vector<std::pair<int, P>> scored;
  for (int y = 1; y < h_ - 1; ++y)
    for (int x = 1; x < w_ - 1; ++x) {
      P p{x, y};
      // Only plain floor qualifies, so nothing placed earlier is overwritten. Doorways and the
      // cells around them stay clear, and so do the cells reserved for officers' legs.
      if (Get(p) != '.' || fromStart[Idx(p)] >= kFar || InOpening(p) || NextToOpening(p) ||
          reserved_.count(p))
        continue;
      if (std::abs(x - start_.first) + std::abs(y - start_.second) < 3) continue;
      // A step off the route weighs four times a step from the start: 5 off and 10 away gives 30,
      // while 1 off and 20 away gives 24. The random 0 to 6 only reorders cells that score nearly
      // alike.
      int score = fromPath[Idx(p)] * 4 + fromStart[Idx(p)] + rng_.Int(0, 6);
      // With a wanted spot given, each cell of distance from it costs 3. A negative near.first
      // means there is none.
      if (near.first >= 0) score -= 3 * (std::abs(x - near.first) + std::abs(y - near.second));
      scored.push_back({score, p});
    }
  if (scored.empty()) return false;
  std::sort(scored.begin(), scored.end(), [](auto& a, auto& b) { return a.first > b.first; });
  // Draw from the best sixth, so that the same map does not always get the same cell: 60
  // candidates leave 10 to choose from, and fewer than 12 leave just the best.
  const size_t top = std::max<size_t>(1, scored.size() / 6);
  const P p = scored.at(static_cast<size_t>(rng_.Int(0, static_cast<int>(top) - 1))).second;
  Set(p, c);
  triggers_.push_back(p);
  return true;
}

bool Generator::NextToOpening(P p) const {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (InOpening({p.first + dx, p.second + dy})) return true;
  return false;
}

// Gives each blocker of the level's mechanics its own cut and a trigger that can be reached before
// it. With no such mechanic there is nothing to do and the draw stands; with fewer cuts than
// blockers it fails before the map is touched.
bool Generator::PlaceBlockers() {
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
    // The blockers take the last cuts in route order: with 5 cuts and 2 blockers these are cuts 3
    // and 4, which leaves the earlier ones for the teleport.
    const size_t k = cuts.size() - blockers.size() + i;
    const Opening& o = openings_.at(cuts[k]);
    for (auto c : o.cells) Set(c, blockers[i].first);
  }
  for (size_t i = 0; i < blockers.size(); ++i) {
    // The trigger is reachable with this and every later blocker closed.
    std::string shut;
    // With 'x' before 'L', the trigger of 'x' must be reachable with both shut. The trigger of 'L'
    // needs only 'L' shut and may lie behind 'x'. This keeps two blockers from each waiting for
    // the other's trigger.
    for (size_t j = i; j < blockers.size(); ++j) shut += blockers[j].first;
    std::string open;
    for (size_t j = 0; j < i; ++j) open += blockers[j].first;
    // Earlier blockers count as open (their triggers were used).
    std::vector<std::pair<P, char>> saved;
    for (int y = 1; y < h_ - 1; ++y)
      for (int x = 1; x < w_ - 1; ++x)
        if (open.find(Get({x, y})) != std::string::npos)
          saved.push_back({{x, y}, Get({x, y})}), Set({x, y}, '.');
    const bool ok = PlaceTrigger(blockers[i].second, shut);
    // The opened cells belong to openings, which PlaceTrigger passes over, so putting the blockers
    // back does not wipe out the new trigger.
    for (auto& [p, ch] : saved) Set(p, ch);
    if (!ok) return false;
  }
  return true;
}

bool Generator::PlaceTeleport() {
  if (!(mech_ & kTeleport)) return true;
  // Openings that already hold a blocker or the rescue door are not '.', so CutOpenings leaves
  // them out and the teleport walls up a free one.
  const auto free = CutOpenings();
  if (free.empty()) return false;
  const Opening& o =
      openings_.at(free.at(static_cast<size_t>(rng_.Int(0, static_cast<int>(free.size()) - 1))));
  for (auto c : o.cells) Set(c, '#');
  // The exit two cells past the wall on the finish side.
  const auto fromFinish = Bfs(finish_, "");
  P exit{-1, -1};
  for (int r = 2; r <= 4 && exit.first < 0; ++r)
    for (auto c : o.cells)
      for (int k = 0; k < 4; ++k) {
        // Looks straight out from the opening in four directions, 2 cells away first and at most
        // 4. The first fitting floor cell wins.
        P n{c.first + kDx[k] * r, c.second + kDy[k] * r};
        if (Inside(n) && Get(n) == '.' && fromFinish[Idx(n)] < kFar && exit.first < 0) exit = n;
      }
  if (exit.first < 0) return false;
  Set(exit, '2');
  teleportExit_ = exit;
  teleports_ = 1;
  if (!PlaceTrigger('1', "2")) return false;
  // The walled opening was the only way through, so the finish is in reach here only if the pad
  // carries the way on to its exit.
  return Dist(start_, finish_, "") < kFar;
}

bool Generator::PlaceRescue() {
  auto cuts = CutOpenings();
  if (cuts.empty()) return false;
  // The door takes the cut nearest the finish, which leaves the most room before it for the pets.
  for (auto c : openings_.at(cuts.back()).cells) Set(c, 'R');
  const int startRoom = RoomOf(start_);
  const auto d = Bfs(start_, "R");
  std::vector<P> spots;
  for (int y = 1; y < h_ - 1; ++y)
    for (int x = 1; x < w_ - 1; ++x) {
      P p{x, y};
      // The distances treat the door as closed, so a pet never waits behind the door. It also
      // stands at least 5 steps from the start.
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
      // Only the second pet is forced into a new room; the third may share one with either. That
      // alone brings roomsUsed to two.
      if (i == 1 && roomsUsed.count(room)) continue;  // the second pet in another room
      Set(p, 'P');
      // A pet fills its cell, so a new one may block the route or shut in a pet placed earlier.
      // Both are tested with the pet on the map, and it is taken off again if either fails.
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

bool Generator::PetsReachable() const {
  const auto d = Bfs(start_, "R");
  for (int y = 1; y < h_ - 1; ++y)
    for (int x = 1; x < w_ - 1; ++x) {
      if (Get(x, y) != 'P') continue;
      bool ok = false;
      // A pet counts as reached from a cell beside it, since the cat does not walk onto it. The
      // scan leaves out the outer border, so the four neighbours are inside the map.
      for (int k = 0; k < 4; ++k) ok = ok || d[Idx({x + kDx[k], y + kDy[k]})] < kFar;
      if (!ok) return false;
    }
  return true;
}

void Generator::PlaceCoins() {
  const auto path = PathCells("");
  // A bonus level 3 gets 24 + 6 = 30 coins, other levels 2 to 5. Coins stop early when the floor
  // runs out.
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
  // The result is not checked: a level with no cell left for the chest goes on without it.
  if (level_.kind != Kind::Bonus && level_.slot % 5 == 0 && !(mech_ & kChest)) PlaceTrigger('$', "");
}

bool Generator::Connected() const {
  const auto d = Bfs(start_, "");
  if (d[Idx(finish_)] >= kFar) return false;
  for (int y = 1; y < h_ - 1; ++y)
    for (int x = 1; x < w_ - 1; ++x) {
      const char c = Get(x, y);
      if (c == '#' || c == ' ') continue;
      bool reach = d[Idx({x, y})] < kFar;
      // These letters are reached from a neighbouring cell rather than stepped on. Cut-off floor
      // and coins are let pass below, while any other letter out of reach fails the level.
      if (!reach && (c == '$' || c == 'P' || c == 'k' || c == 'c' || c == 't' || c == 'm'))
        for (int k = 0; k < 4; ++k) reach = reach || d[Idx({x + kDx[k], y + kDy[k]})] < kFar;
      if (!reach && c != '.' && c != 'o') return false;
    }
  return true;
}

bool Generator::BlockersApart() const {
  auto blocker = [](char c) { return std::string("xeLdR").find(c) != std::string::npos; };
  for (int y = 1; y < h_ - 1; ++y)
    for (int x = 1; x < w_ - 1; ++x) {
      const char c = Get(x, y);
      if (!blocker(c)) continue;
      for (int k = 0; k < 4; ++k) {
        const char n = Get(x + kDx[k], y + kDy[k]);
        // Equal letters side by side are one blocker across a wide opening; two different ones
        // touching fail the level.
        if (blocker(n) && n != c) return false;
      }
    }
  return true;
}

// Walks the stops in a fixed order, triggers as they were placed and then pets row by row, and
// adds up the steps. Build compares the result with the wanted play time and grows or shrinks the
// next map by it.
double Generator::EstimateSeconds() const {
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
    // A stop that cannot be reached adds nothing, and the walk goes on from where it was.
    if (best >= kFar) continue;
    cells += best;
    at = Get(stop) == '1' && teleports_ ? teleportExit_ : stop;  // the pad sends the cat on
  }
  const auto d = Bfs(at, "");
  cells += std::min(d[Idx(finish_)], 200);
  // 84 cells and 3 officers give 20 + 4.5 = 24.5 seconds.
  return cells / 4.2 + 1.5 * static_cast<double>(officers_.size());
}

std::string Generator::Write() {
  // Mirror left-right often; turn upside down now and then (the finish then lies near the
  // camera's side); a square-ish map may lie on its side.
  const bool flipX = rng_.Chance(0.5);
  const bool flipY = level_.slot > 4 && rng_.Chance(0.3);
  // (Never with a block: rails run along rows.)
  const bool transpose = level_.slot > 4 && w_ >= h_ - 4 && rng_.Chance(0.5) && !Has('m');
  // The mirrors use the unturned width and height, so they must come before the swap. The headings
  // below go through the same steps in the same order, or officers would face away from their
  // legs.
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
    // The steps can leave the range, as 180 - 270 = -90 does, so the result is brought back to 0
    // to 359: here 270.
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
  // Hollow trims buried rows to empty strings, which is what is counted here. Only whole rows go
  // and leading blanks stay, so the patrol points need top taken off y but nothing off x.
  int top = 0;
  while (top < static_cast<int>(out.size()) && out[static_cast<size_t>(top)].empty()) ++top;
  out.erase(out.begin(), out.begin() + top);
  while (!out.empty() && out.back().empty()) out.pop_back();
  std::ostringstream o;
  o << "scene: " << level_.scene << "\n";
  o << "kind: "
    << (level_.kind == Kind::Single   ? "Single"
        : level_.kind == Kind::Rescue ? "Rescue"
                                      : "Bonus")
    << "\n";
  if (level_.kind == Kind::Bonus) o << "catSpeed: 900\n";
  o << "; estimated play time: " << static_cast<int>(EstimateSeconds() + 0.5) << " s\n";
  o << "; layout: " << LayoutName(layout_)
    << (teaching_   ? " (teaching)"
        : pressure_ ? " (pressure)"
                    : "")
    << (milestone_ ? " (milestone)" : "") << (peak_ ? " (peak)" : "") << "\n";
  const Style s = OfficerStyle();
  char buf[256];
  for (size_t i = 0; i < officers_.size(); ++i) {
    const Officer& of = officers_[i];
    PatrolKind named = of.kind;
    // A walk along a row becomes one along a column when the map lies on its side, so the two
    // names trade places. Mirroring does not change them.
    if (transpose && named == PatrolKind::Walker)
      named = PatrolKind::Vertical;
    else if (transpose && named == PatrolKind::Vertical)
      named = PatrolKind::Walker;
    o << "; officer " << Letter(i) << ": " << PatrolName(named) << "\n";
    // The letter comes from the index, as it did when the officer was set on the map, so officers_
    // must keep its order until here.
    o << "patrol " << Letter(i) << ":";
    for (const auto& w : of.points) {
      const P p = tx(w.x, w.y);
      o << " " << p.first << "," << p.second - top << "@" << th(w.heading);
    }
    // Out of step: the second of a pair waits a little longer at its ends.
    const float wait = s.wait + ((of.kind == PatrolKind::Pair && !of.steady && i > 0 &&
                                  officers_[i - 1].kind == PatrolKind::Pair)
                                     ? 0.7f
                                     : 0.0f);
    const float speed = of.kind == PatrolKind::Turner ? s.speed : s.speed;
    // An officer's own view and range win over the level's style when set, as for the pair in a
    // hiding lane. A turner holds each heading for twice the usual wait, at least 2 seconds.
    std::snprintf(buf, sizeof buf, " speed=%.2g wait=%.2g view=%d range=%.2g", speed,
                  of.kind == PatrolKind::Turner ? std::max(2.0f, s.wait * 2) : wait,
                  of.view > 0 ? of.view : s.view, of.range > 0 ? of.range : s.range);
    o << buf;
    // With fewer than two points there is no leg to take a heading from, so a standing officer's
    // own is written, turned with the map.
    if (of.points.size() < 2) o << " heading=" << th(of.heading) << (of.spin ? " spin=1" : "");
    o << "\n";
  }
  if (teleports_) o << "teleport 1: 2\n";
  if (mech_ & kElectric) o << "electric: on\n";
  if (mech_ & kLaser) o << "laser: on\n";
  if (!turrets_.empty()) {
    // The interval shrinks with difficulty, 2.2 at intensity 40, and stops at 1.4 from 120 on.
    std::snprintf(buf, sizeof buf, "turret: heading=%d interval=%.2g\n", th(turrets_[0].second),
                  std::max(1.4f, 2.6f - intensity_ * 0.01f));
    o << buf;
  }
  o << "---\n";
  for (const auto& r : out) o << r << "\n";
  return o.str();
}

// Blanks the wall cells that have nothing but wall around them, diagonals included, so walls that
// touch a room even at a corner stay. Beyond the map counts as solid, which lets the outer border
// go too.
void Generator::Hollow(std::vector<std::string>& map) {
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
  // In a row of blanks nothing is found, and npos + 1 wraps to 0, so the whole row is erased.
  // Write depends on this to find the rows to cut.
  for (auto& row : out) row.erase(row.find_last_not_of(' ') + 1);
  map = std::move(out);
}

}  // namespace levelgen
