// The level's plan from its slot (difficulty, mechanics, size) and the order it is built in, and
// the schedule of layouts over the whole game.
#include "Generator.h"

namespace levelgen {

bool Generator::Build(std::string& text, std::string& summary) {
  Plan();
  const int n = level_.slot;
  double lo = 0, hi = 22;
  if (n >= 10) lo = 19, hi = 30;
  if (n >= 30) lo = 29, hi = 38;
  if (level_.kind == Kind::Bonus) lo = 0, hi = 1e9;
  double bestMiss = 1e9;
  int failures = 0;
  // One round of draws in the current layout, growing or shrinking the map toward the play time.
  auto draw = [&] {
    for (int tries = 0; tries < 90; ++tries) {
      if (!TryBuild()) {
        // A combined mechanic that does not fit this layout goes before the layout does.
        if (++failures % 8 == 0) {
          if (!extras_.empty())
            mech_ &= ~extras_.back(), extras_.pop_back();
          else
            ++layoutShift_;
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

void Generator::Plan() {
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
  if (level_.kind == Kind::Single && newest > 0 && n != newest && CarriesNewest(n, newest) &&
      known.size() > 0) {
    mech_ |= known.back();  // pressure: the new thing with officers near its trigger
    pressure_ = n - newest == 2;
  }
  if (!known.empty() && n > 12) {
    // Later levels combine known mechanics, from Level 60 on two or three of them (the chest is no
    // mechanic: it does not count). Each is placed where it is needed; the gates drop a level in
    // which one is not.
    const int extra = n < 30 ? rng_.Int(0, 1) : n < 60 ? rng_.Int(1, 2) : rng_.Int(2, 3);
    int added = 0;
    for (int draw = 0; draw < 12 && added < extra; ++draw) {
      const unsigned m = rng_.Pick(known);
      if (m == kChest || (mech_ & m)) continue;
      mech_ |= m, extras_.push_back(m);
      ++added;
    }
  }
  if (level_.kind == Kind::Rescue) mech_ &= ~(kTeleport | kBlock | kDoor);
}

bool Generator::TryBuild() {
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
    layout_ = choices.at(static_cast<size_t>(
        (HashName(level_.scene + "/layout") + static_cast<uint64_t>(layoutShift_)) % choices.size()));
  } else {
    // The layout comes from the schedule over the whole game (so that no stretch of levels is
    // one shape); only a level that cannot be built in it at all moves on to the next one.
    layout_ = scheduled_.at(static_cast<size_t>(layoutShift_) % scheduled_.size());
  }

  // Size grows along the game; milestones are bigger.
  const int grow = std::min(12, n / 6);
  // Sizes spread widely from the middle line, so that levels with one layout differ in shape.
  w_ = std::clamp(11 + std::min(6, n / 10) + rng_.Int(-2, 3), 11, 21);
  h_ =
      14 + grow + rng_.Int(n < 20 ? 0 : -5, 3) + (milestone_ ? 4 : 0) + (level_.kind == Kind::Rescue ? 2 : 0);
  if (n <= 2) w_ = 11 + rng_.Int(0, 2) * (n - 1), h_ = 12 + rng_.Int(0, 3) * (n - 1);
  if (level_.kind == Kind::Bonus) w_ = 15 + rng_.Int(0, 2), h_ = 18 + rng_.Int(0, 4);
  // (A teaching level on its second layout may grow deeper: its officers make it wait little.)
  h_ = std::clamp(h_ + sizeBias_, 12, secondLayout_ ? 34 : 30);
  if (sizeBias_ > 4) w_ = std::min(21, w_ + (sizeBias_ - 4) / 2);
  map_.assign(static_cast<size_t>(h_), std::string(static_cast<size_t>(w_), '#'));

  switch (layout_) {
    case Layout::Halls:
      BuildHalls();
      break;
    case Layout::ZigZag:
      BuildZigZag();
      break;
    case Layout::Ring:
      BuildRing();
      break;
    case Layout::LShape:
      BuildL();
      break;
    case Layout::Plus:
      BuildPlus();
      break;
    case Layout::Pillars:
      BuildPillars();
      break;
    case Layout::Rooms:
      BuildRooms();
      break;
    case Layout::Alcoves:
      BuildAlcoves();
      break;
    case Layout::UShape:
      BuildU();
      break;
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
  if ((mech_ & kTurret) && !PlaceTurretGuard()) return false;
  // Where doors are taught or used under pressure, a level without a watched doorway is drawn
  // again; where they are only combined, it goes without them.
  if ((mech_ & kDoor) && !PlaceDoors() &&
      std::find(extras_.begin(), extras_.end(), kDoor | kHiddenRoom) == extras_.end())
    return false;
  PlaceOfficers();
  if (n >= 3 && level_.kind != Kind::Bonus && officers_.empty()) return false;
  if (!PlaceExtras()) return false;
  PlaceCoins();
  return Connected() && BlockersApart();
}

// The layout of every ordinary and rescue level, in the order the flow plays them: each level takes
// the shape its slot allows that the 19 levels before it used least (the one before it never again),
// so every stretch of 20 levels shows the whole vocabulary. A level that teaches the hiding item,
// the safe area, the turret or pushable blocks (and the second and fourth after it) needs lanes an
// officer walks or watches end-on; one that teaches doors, a side room off a lane. Depends on level
// numbers only (a level whose two before were really drawn in one layout leaves it out, main.cpp).
std::map<std::string, std::vector<Layout>> ScheduleLayouts(std::vector<Level> levels) {
  std::vector<Level> played;
  for (const auto& l : levels)
    if (l.kind != Kind::Bonus) played.push_back(l);
  std::stable_sort(played.begin(), played.end(), [](const Level& a, const Level& b) {
    return a.slot * 2 + (a.kind == Kind::Rescue) < b.slot * 2 + (b.kind == Kind::Rescue);
  });
  const std::vector<Layout> all = {Layout::Halls,  Layout::ZigZag,  Layout::Ring,
                                   Layout::LShape, Layout::Plus,    Layout::Pillars,
                                   Layout::Rooms,  Layout::Alcoves, Layout::UShape};
  const std::vector<Layout> lanes = {Layout::ZigZag, Layout::UShape, Layout::LShape, Layout::Ring,
                                     Layout::Alcoves};
  std::map<std::string, std::vector<Layout>> out;
  std::vector<Layout> history;
  for (const auto& l : played) {
    const int n = l.slot;
    std::vector<Layout> allowed = all;
    if (n <= 2)
      allowed = {Layout::Halls, Layout::LShape};
    else if (n <= 10)
      allowed = {Layout::Halls, Layout::LShape, Layout::ZigZag, Layout::Ring, Layout::Plus};
    if (l.kind == Kind::Single) {
      int newest = -1;
      unsigned mech = 0;
      for (const auto& t : kTeaching)
        if (t.level <= n) newest = t.level, mech = t.mechanic;
      if (newest > 0 && CarriesNewest(n, newest) && (mech & (kHiding | kSafe | kTurret))) allowed = lanes;
      // A block's rail runs along a lane that is left through its side.
      if (newest > 0 && CarriesNewest(n, newest) && (mech & kBlock))
        allowed = {Layout::ZigZag, Layout::UShape};
      // Doors guard side rooms off a lane: the L's side room, the alcove corridor's and the ring's.
      if (newest > 0 && CarriesNewest(n, newest) && (mech & kDoor))
        allowed = {Layout::LShape, Layout::Alcoves, Layout::Ring};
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

}  // namespace levelgen
