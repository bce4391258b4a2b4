// Planner: level-state moves, the static distance heuristic and the timed A* search.
#include "Planner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <unordered_map>

#include "Belts.h"

namespace solver {

namespace {
constexpr int kFar = std::numeric_limits<int>::max() / 4;
// The cat's marker is hidden by a safe area it walked into from outside (planner-only bit).
constexpr unsigned kInSafe = 1u << 7;
// The way back of one of kDirs.
int Opposite(int dir) {
  for (int d = 0; d < 8; ++d)
    if (kDirs[d][0] == -kDirs[dir][0] && kDirs[d][1] == -kDirs[dir][1]) return d;
  return dir;
}
// Ticks of a step that takes `seconds` from the cell at `place` along the step's way (its column or
// row, signed by the way). A step rarely takes whole ticks: rounding each one up would make a belt
// lane a third slower than it is. The ticks are dealt out along the way so that a run of such steps
// adds up to its true time (each step a tick more or less), as a line is drawn on a grid.
int TicksOf(double seconds, int place) {
  const double t = seconds / kTickSeconds;
  const double upTo = std::ceil(t * (place + 1) - 1e-6), before = std::ceil(t * place - 1e-6);
  return std::max(1, static_cast<int>(upTo - before));
}
}  // namespace

Planner::Planner(const LevelGrid& grid, PlannerSettings settings) : grid_(grid), settings_(settings) {
  const double v = std::max(0.5, static_cast<double>(grid.CatSpeed()) * settings_.speedShare);
  orthTicks_ = std::max(1, static_cast<int>(std::ceil(1.0 / (v * kTickSeconds))));
  diagTicks_ = std::max(1, static_cast<int>(std::ceil(std::sqrt(2.0) / (v * kTickSeconds))));
  // Pushing is slower than walking, and the stick lets go early so the block coasts into place.
  pushTicks_ = orthTicks_ * 3 / 2 + 1;
  blocked_.assign(static_cast<size_t>(grid.Cells()), false);
  // Steps over belts: quicker with them, slower or impossible against or across them; and where a
  // belt carries a cat that lets go of the stick.
  beltTicks_.assign(static_cast<size_t>(grid.Cells()) * 8, 0);
  driftTicks_.assign(static_cast<size_t>(grid.Cells()), -1);
  for (int cell = 0; cell < grid.Cells(); ++cell)
    for (int d = 0; d < 8; ++d) {
      const int c = grid.Col(cell) + kDirs[d][0], r = grid.Row(cell) + kDirs[d][1];
      if (!grid.Inside(c, r)) continue;
      const int next = grid.Index(c, r);
      if (!BeltsOnTheWay(grid, cell, next)) continue;
      const int place = grid.Col(cell) * kDirs[d][0] + grid.Row(cell) * kDirs[d][1];
      const BeltCrossing walk = CrossCells(grid, cell, next, v);
      beltTicks_[static_cast<size_t>(cell) * 8 + d] = walk.possible ? TicksOf(walk.seconds, place) : -1;
      const auto way = grid.Belt(cell);
      if (way[0] == kDirs[d][0] && way[1] == kDirs[d][1]) {
        const BeltCrossing carried = CrossCells(grid, cell, next, 0);
        if (carried.possible) driftTicks_[cell] = TicksOf(carried.seconds, place);
      }
    }
  // Cells from which the cat is in a doorway's trigger and holds its door open.
  nearDoor_.assign(static_cast<size_t>(grid.Cells()), false);
  for (int cell = 0; cell < grid.Cells(); ++cell)
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        const int c = grid.Col(cell) + dc, r = grid.Row(cell) + dr;
        if (grid.Inside(c, r) && grid.At(grid.Index(c, r)) == 'd') nearDoor_[cell] = true;
      }
  BuildHeuristic();
}

unsigned Planner::StaticFlags(unsigned flags) const {
  return flags & grid_.UsedFlags() & ~kHiding & ~kAllStunned;
}

int Planner::StaticIndex(int cell, unsigned flags) const {
  const auto it = comboIndex_.find(StaticFlags(flags));
  return it == comboIndex_.end() ? -1 : it->second * grid_.Cells() + cell;
}

void Planner::UseCannon(const ShotModel* shots) {
  shots_ = shots;
  // Turning half round at the cat's turn rate with every cannon of the level picked up.
  int cannons = 0;
  for (int cell = 0; cell < grid_.Cells(); ++cell) cannons += grid_.At(cell) == 'k';
  float rate = shots ? shots->Ball().turnRate : 50.0f;
  for (int k = 1; k < cannons; ++k) rate /= 5.0f;
  const double turn = 3.14159265 / std::max(0.01f, rate);
  aimTicks_ = std::max(settings_.aimTicks, static_cast<int>(std::ceil(turn / kTickSeconds)) + 1);
  BuildHeuristic();
}

int Planner::ShotFireTick(int t0) const {
  const int still = shots_ ? (shots_->Ball().stillFrames + kFramesPerTick - 1) / kFramesPerTick : 21;
  return t0 + aimTicks_ + still;
}

bool Planner::Banned(const std::vector<Ban>& bans, int a, int b, int tick) {
  for (const Ban& ban : bans)
    if (ban.a == a && ban.b == b && tick >= ban.from && tick <= ban.to) return true;
  return false;
}

void Planner::Moves(int cell, unsigned flags, std::vector<Move>& out) const {
  out.clear();
  const int col = grid_.Col(cell), row = grid_.Row(cell);
  const auto belt = grid_.Belt(cell);
  const bool onBelt = belt[0] != 0 || belt[1] != 0;
  for (int d = 0; d < 8; ++d) {
    const int dc = kDirs[d][0], dr = kDirs[d][1];
    const bool diagonal = dc != 0 && dr != 0;
    if (!grid_.Inside(col + dc, row + dr)) continue;
    const int next = grid_.Index(col + dc, row + dr);
    if (blocked_[next]) continue;
    if (!grid_.Passable(next, flags)) {
      // A push: a block on the cat's row slides one cell along its rail, the cat into its place.
      const int b = dr == 0 && !onBelt ? grid_.BlockOn(next, flags) : -1;
      if (b < 0) continue;
      const auto& block = grid_.Blocks()[b];
      const int beyond = col + 2 * dc;
      if (beyond < block.lo || beyond > block.hi || grid_.HasBlock(grid_.Index(beyond, row), flags)) continue;
      const unsigned after = grid_.WithBlockAt(b, beyond, flags);
      if (!grid_.Passable(next, after)) continue;
      out.push_back({next, -1, pushTicks_, grid_.Enter(next, after), -1, false});
      continue;
    }
    // With the belts on the way the step takes what they make of it; some they forbid.
    const int beltTicks = beltTicks_[static_cast<size_t>(cell) * 8 + d];
    if (beltTicks < 0) continue;
    if (diagonal) {
      const int side1 = grid_.Index(col + dc, row), side2 = grid_.Index(col, row + dr);
      if (!grid_.Open(next) || !grid_.Open(cell) || !grid_.Open(side1) || !grid_.Open(side2)) continue;
      if (!grid_.Passable(side1, flags) || !grid_.Passable(side2, flags)) continue;
    }
    unsigned after = grid_.Enter(next, flags);
    int to = next, via = -1;
    if (const int exit = grid_.TeleportExit(next); exit >= 0) {
      via = next;
      to = exit;
      after = grid_.Enter(exit, after);
    }
    if (!grid_.Passable(to, after)) continue;
    out.push_back({to, via,
                   beltTicks > 0 ? beltTicks
                   : diagonal    ? diagTicks_
                                 : orthTicks_,
                   after, -1, diagonal});
    // The stick let go: the belt carries the cat on (slower than walking with it, but still as a
    // plant with the hiding item; carrying the cannon the stick is never let go).
    if (onBelt && dc == belt[0] && dr == belt[1] && driftTicks_[cell] > 0 && !(flags & kCannon))
      out.push_back({to, via, driftTicks_[cell], after, -1, false, true});
  }
  if (onBelt) return;
  const auto& pets = grid_.PetCells();
  for (int i = 0; i < static_cast<int>(pets.size()) && i < 3; ++i) {
    const unsigned bit = kPet0 << i;
    if (flags & bit) continue;
    const int dc = grid_.Col(pets[i]) - col, dr = grid_.Row(pets[i]) - row;
    if (std::abs(dc) + std::abs(dr) != 1) continue;
    out.push_back({cell, -1, settings_.bumpTicks, flags | bit, i, false});
  }
}

void Planner::BuildHeuristic() {
  comboIndex_.clear();
  staticCombos_.clear();
  const int cells = grid_.Cells();
  std::vector<Move> moves;
  // Every step (walk, push or shot) from a cell in a state, as (to cell, its state, ticks).
  auto steps = [&](int cell, unsigned flags, const std::function<void(int, unsigned, int)>& out) {
    Moves(cell, flags, moves);
    for (const Move& m : moves) out(m.to, m.flags, m.ticks);
    // A shot that switches something from here (officers left out: they do not bar the way).
    if (shots_ && (flags & kCannon) && grid_.Waitable(cell, flags))
      for (int d = 0; d < 8; ++d) {
        const ShotEffect e = shots_->Simulate(cell, d, 0, flags | kAllStunned);
        if (StaticFlags(e.flags) != flags) out(cell, StaticFlags(e.flags), ShotFireTick(0));
      }
  };
  // The states the level can reach from its start.
  const unsigned first = StaticFlags(grid_.InitialFlags());
  comboIndex_[first] = 0;
  staticCombos_.push_back(first);
  constexpr size_t kMaxCombos = 4096;
  size_t explored = 0;
  for (; explored < staticCombos_.size() && staticCombos_.size() < kMaxCombos; ++explored) {
    const size_t i = explored;
    const unsigned flags = staticCombos_[i];
    for (int cell = 0; cell < cells; ++cell) {
      if (!grid_.Passable(cell, flags) && cell != grid_.CatCell()) continue;
      steps(cell, flags, [&](int, unsigned after, int) {
        after = StaticFlags(after);
        if (comboIndex_.emplace(after, static_cast<int>(staticCombos_.size())).second)
          staticCombos_.push_back(after);
      });
    }
  }
  partial_ = explored < staticCombos_.size();
  if (partial_) {
    walkToFinish_.assign(static_cast<size_t>(cells), kFar);
    for (int f : grid_.Finishes()) {
      const std::vector<int> d = DistancesTo(f);
      for (int c = 0; c < cells; ++c) walkToFinish_[c] = std::min(walkToFinish_[c], d[c]);
    }
    return;
  }
  const int states = static_cast<int>(staticCombos_.size()) * cells;
  std::vector<std::vector<std::pair<int, int>>> reverse(static_cast<size_t>(states));
  for (unsigned flags : staticCombos_)
    for (int cell = 0; cell < cells; ++cell) {
      if (!grid_.Passable(cell, flags) && cell != grid_.CatCell()) continue;
      const int from = StaticIndex(cell, flags);
      steps(cell, flags, [&](int toCell, unsigned after, int ticks) {
        const int to = StaticIndex(toCell, after);
        if (to >= 0 && to != from) reverse[to].push_back({from, ticks});
      });
    }
  heuristic_.assign(static_cast<size_t>(states), kFar);
  using Item = std::pair<int, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  for (unsigned flags : staticCombos_)
    for (int f : grid_.Finishes())
      if (grid_.IsGoal(f, flags)) {
        const int s = StaticIndex(f, flags);
        heuristic_[s] = 0;
        open.push({0, s});
      }
  while (!open.empty()) {
    auto [d, s] = open.top();
    open.pop();
    if (d > heuristic_[s]) continue;
    for (auto [p, w] : reverse[s])
      if (d + w < heuristic_[p]) {
        heuristic_[p] = d + w;
        open.push({d + w, p});
      }
  }
}

int Planner::Heuristic(int cell, unsigned flags) const {
  // With more level states than the table holds, the plain walk to a finish (teleports aside) is
  // the bound instead.
  if (partial_) return walkToFinish_.at(cell);
  const int s = StaticIndex(cell, flags);
  return s < 0 ? kFar : heuristic_[s];
}

std::vector<int> Planner::DistancesTo(int goal) const {
  // Walking ticks to one cell over the cells the cat could ever cross, whatever the level's state.
  const int cells = grid_.Cells();
  std::vector<int> dist(static_cast<size_t>(cells), kFar);
  using Item = std::pair<int, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  dist[goal] = 0;
  open.push({0, goal});
  auto crossable = [&](int cell) {
    const char ch = grid_.At(cell);
    return ch != '#' && ch != ' ' && !blocked_[cell];
  };
  while (!open.empty()) {
    auto [d, cell] = open.top();
    open.pop();
    if (d > dist[cell]) continue;
    const int col = grid_.Col(cell), row = grid_.Row(cell);
    for (const auto& dir : kDirs) {
      if (!grid_.Inside(col + dir[0], row + dir[1])) continue;
      const int next = grid_.Index(col + dir[0], row + dir[1]);
      if (!crossable(next)) continue;
      // The step from `next` back to `cell`: belts may make it quicker than a walk (a bound for the
      // search must not be slower than any way the cat can take).
      int w = dir[0] && dir[1] ? diagTicks_ : orthTicks_;
      const int back = beltTicks_[static_cast<size_t>(next) * 8 + Opposite(static_cast<int>(&dir - kDirs))];
      if (back > 0) w = std::min(w, back);
      if (d + w < dist[next]) {
        dist[next] = d + w;
        open.push({d + w, next});
      }
    }
  }
  return dist;
}

std::optional<Plan> Planner::Solve(const DangerMap& danger, const std::vector<int>& stops) const {
  struct Node {
    int cell;
    unsigned flags;
    int tick;
    int parent;
    int via;
    int pet;
    bool move;
    int shot = -1;  // a shot's direction
    int fire = 0;   // the tick the cannon fires
    bool drift = false;
  };
  const int cells = grid_.Cells();
  const int horizon = danger.Ticks();
  std::vector<Node> nodes;
  nodes.reserve(1 << 16);
  std::unordered_map<unsigned, std::vector<uint64_t>> visited;
  auto seen = [&](int cell, unsigned flags, int tick) -> bool {
    auto& bits = visited[flags];
    if (bits.empty()) bits.assign((static_cast<size_t>(cells) * horizon + 63) / 64, 0);
    const size_t i = static_cast<size_t>(tick) * cells + cell;
    const bool was = (bits[i >> 6] >> (i & 63)) & 1u;
    bits[i >> 6] |= uint64_t{1} << (i & 63);
    return was;
  };
  struct Item {
    int f, g, node;
    bool operator>(const Item& o) const { return f != o.f ? f > o.f : g < o.g; }
  };

  // `state`: the level's state the police's sight is judged in (stunned officers, blocks);
  // `parentNode`: the node the step under judgement starts from.
  unsigned state = 0;
  int parentNode = -1;
  // Whether the doors stand shut as the probe saw them for the cat on this cell: not while the cat
  // (or a pet after it) is at a door or was a moment ago, for it opened the door.
  auto doorsShut = [&](int cell, int tick) {
    if (!danger.HasShutView() || nearDoor_[cell]) return false;
    const int window = settings_.doorTicks + (PetCount(state) > 0 ? settings_.petTrailTicks : 0);
    for (int n = parentNode; n >= 0; n = nodes[n].parent) {
      if (nearDoor_[nodes[n].cell]) return false;
      if (nodes[n].tick < tick - window) break;
    }
    return true;
  };
  auto catOk = [&](int cell, int from, int to, bool hidden) {
    const bool shut = doorsShut(cell, from);
    for (int t = from; t <= to; ++t) {
      if (danger.Deadly(cell, t, state)) return false;
      if (!hidden && danger.CatSeen(cell, t, state, shut)) return false;
    }
    return true;
  };
  auto petsOk = [&](int parent, int cell, int from, int to) {
    const bool shut = doorsShut(cell, from);
    for (int t = from; t <= to; ++t)
      if (danger.PetSeen(cell, t, state, shut)) return false;
    // The pets walk where the cat walked a moment ago.
    for (int n = parent; n >= 0 && nodes[n].tick >= to - settings_.petTrailTicks; n = nodes[n].parent)
      if (danger.PetSeen(nodes[n].cell, to, state, false)) return false;
    return true;
  };

  // One leg of the route: from a node to the first node that `arrived` accepts, or -1.
  auto leg = [&](int from, const std::function<bool(const Node&)>& arrived,
                 const std::function<int(int cell, unsigned flags)>& heuristic) -> int {
    visited.clear();
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    auto push = [&](int cell, unsigned flags, int tick, int parent, int via, int pet, bool move,
                    int shot = -1, int fire = 0, bool drift = false) {
      if (tick >= horizon || seen(cell, flags, tick)) return;
      const int h = heuristic(cell, flags);
      if (h >= kFar) return;
      nodes.push_back({cell, flags, tick, parent, via, pet, move, shot, fire, drift});
      open.push({tick + h, tick, static_cast<int>(nodes.size()) - 1});
    };
    seen(nodes[from].cell, nodes[from].flags, nodes[from].tick);
    open.push({nodes[from].tick + heuristic(nodes[from].cell, nodes[from].flags), nodes[from].tick, from});
    std::vector<Move> moves;
    int expansions = 0;
    while (!open.empty() && expansions < settings_.maxExpansions) {
      const Item item = open.top();
      open.pop();
      ++expansions;
      const Node n = nodes[item.node];
      if (item.node != from && arrived(n)) return item.node;
      const bool pets = PetCount(n.flags) > 0;
      // Carrying the cannon the cat never stands quite still but to shoot (else the cannon would
      // fire on its own), so the plant disguise no longer hides it.
      const bool hiding = (n.flags & kHiding) != 0 && !(n.flags & kCannon);
      const bool inSafe = (n.flags & kInSafe) != 0;
      state = n.flags;
      parentNode = item.node;
      // Shoot: turn, stand still until the cannon fires, wait for the shot to land.
      if (shots_ && (n.flags & kCannon) && grid_.Waitable(n.cell, n.flags)) {
        const int fire = ShotFireTick(n.tick);
        const unsigned before = n.flags & ~kInSafe;
        for (int d = 0; d < 8 && fire < horizon; ++d) {
          if (Banned(bannedShots_, n.cell, d, fire)) continue;
          const auto e = shots_->Fire(n.cell, d, fire * kFramesPerTick, before);
          if (!e || e->flags == before || !grid_.Passable(n.cell, e->flags)) continue;
          const int t1 = fire + (e->impactFrames + kFramesPerTick - 1) / kFramesPerTick + 1;
          if (t1 >= horizon || !catOk(n.cell, n.tick + 1, t1, inSafe)) continue;
          if (pets && !petsOk(item.node, n.cell, n.tick + 1, t1)) continue;
          push(n.cell, e->flags | (n.flags & kInSafe), t1, item.node, -1, -1, true, d, fire);
        }
      }
      // Wait a tick.
      if (grid_.Waitable(n.cell, n.flags)) {
        const int t = n.tick + 1;
        if (catOk(n.cell, t, t, inSafe || hiding) && (!pets || petsOk(item.node, n.cell, t, t)))
          push(n.cell, n.flags, t, item.node, -1, -1, false);
      }
      Moves(n.cell, n.flags & ~kInSafe, moves);
      for (const Move& m : moves) {
        const int t2 = n.tick + m.ticks;
        if (t2 >= horizon) continue;
        if (!bannedSteps_.empty() && Banned(bannedSteps_, n.cell, m.to, n.tick)) continue;
        unsigned after = m.flags;
        if (m.pet >= 0) {
          // A bump: the cat stays on its cell.
          if (!catOk(n.cell, n.tick + 1, t2, false)) continue;
          if (!petsOk(item.node, n.cell, n.tick + 1, t2 + 2)) continue;
          push(n.cell, after | (n.flags & kInSafe), t2, item.node, -1, m.pet, true);
          continue;
        }
        const int mid = n.tick + (m.ticks + 1) / 2;
        const int stepCell = m.via >= 0 ? m.via : m.to;
        // Into a safe area from outside, or on inside one volume: hidden.
        const bool sameVolume =
            inSafe && grid_.SafeVolume(n.cell) >= 0 && grid_.SafeVolume(n.cell) == grid_.SafeVolume(m.to);
        const bool toSafe =
            grid_.SafeArea(m.to) && (!grid_.SafeArea(n.cell) || sameVolume) && !(after & kHiding);
        // Carried by a belt with the stick let go, a cat with the hiding item stays a plant.
        const bool plant = m.drift && hiding && (after & kHiding);
        const bool fromHidden = (inSafe && !hiding) || plant;
        // The first half of the step in the state before it, the second half in the state after
        // (a pushed block has reached its new place).
        state = n.flags;
        if (!catOk(n.cell, n.tick + 1, mid, fromHidden)) continue;
        state = after;
        const bool ok = catOk(stepCell, mid, t2, (toSafe && m.via < 0) || plant) &&
                        (m.via < 0 || catOk(m.to, t2, t2 + 2, toSafe));
        state = n.flags;
        if (!ok) continue;
        const bool petsAfter = PetCount(after) > 0;
        if (petsAfter) {
          if (!petsOk(item.node, n.cell, n.tick + 1, mid)) continue;
          state = after;
          const bool petsFine =
              petsOk(item.node, stepCell, mid, t2) && (m.via < 0 || petsOk(item.node, m.to, t2, t2 + 2));
          state = n.flags;
          if (!petsFine) continue;
        }
        if (toSafe) after |= kInSafe;
        push(m.to, after, t2 + (m.via >= 0 ? 2 : 0), item.node, m.via, -1, true, -1, 0, m.drift);
      }
    }
    return -1;
  };

  nodes.push_back({grid_.CatCell(), grid_.InitialFlags(), 0, -1, -1, -1, false});
  int current = 0;
  // Stops on the way (coins of a bonus level): each one reached if it can be, else left out.
  for (int stop : stops) {
    const std::vector<int> dist = DistancesTo(stop);
    const int reached = leg(
        current, [&](const Node& n) { return n.cell == stop; },
        [&](int cell, unsigned) { return dist[cell]; });
    if (reached >= 0) current = reached;
  }
  const int goal = leg(
      current, [&](const Node& n) { return grid_.IsGoal(n.cell, n.flags); },
      [&](int cell, unsigned flags) { return Heuristic(cell, flags); });
  if (goal < 0) return std::nullopt;

  std::vector<int> chain;
  for (int n = goal; n >= 0; n = nodes[n].parent) chain.push_back(n);
  std::reverse(chain.begin(), chain.end());
  Plan plan;
  for (size_t i = 1; i < chain.size(); ++i) {
    const Node& a = nodes[chain[i - 1]];
    const Node& b = nodes[chain[i]];
    PlanStep s;
    s.from = a.cell;
    s.to = b.cell;
    s.via = b.via;
    s.pet = b.pet;
    s.t0 = a.tick;
    s.t1 = b.tick;
    s.flags = b.flags;
    s.dir = b.shot;
    s.fire = b.fire;
    s.kind = !b.move       ? PlanStep::Kind::Wait
             : b.shot >= 0 ? PlanStep::Kind::Shoot
             : b.pet >= 0  ? PlanStep::Kind::Bump
             : b.drift     ? PlanStep::Kind::Drift
                           : PlanStep::Kind::Move;
    if (s.kind == PlanStep::Kind::Wait && !plan.steps.empty() &&
        plan.steps.back().kind == PlanStep::Kind::Wait && plan.steps.back().to == s.from) {
      plan.steps.back().t1 = s.t1;
      continue;
    }
    plan.steps.push_back(s);
  }
  Simplify(plan, danger);
  return plan;
}

void Planner::Simplify(Plan& plan, const DangerMap& danger) const {
  // A step out and straight back onto the same cell, where standing still would have been as
  // safe, becomes a wait: the search finds both equally fast, a player would stand.
  auto plain = [&](int cell, unsigned flags) {
    const auto belt = grid_.Belt(cell);
    return grid_.Enter(cell, flags) == flags && grid_.TeleportExit(cell) < 0 && belt[0] == 0 &&
           belt[1] == 0 && !grid_.SafeArea(cell);
  };
  auto still = [&](int cell, unsigned flags, int from, int to) {
    if (!grid_.Waitable(cell, flags)) return false;
    for (int t = from; t <= to; ++t) {
      if (danger.Deadly(cell, t, flags) || danger.CatSeen(cell, t, flags)) return false;
      if (PetCount(flags) > 0 && danger.PetSeen(cell, t, flags)) return false;
    }
    return true;
  };
  bool changed = true;
  while (changed) {
    changed = false;
    auto& steps = plan.steps;
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
      const PlanStep& out = steps[i];
      const PlanStep& back = steps[i + 1];
      if (out.kind != PlanStep::Kind::Move || back.kind != PlanStep::Kind::Move || out.via >= 0 ||
          back.via >= 0)
        continue;
      const unsigned before = i > 0 ? steps[i - 1].flags : grid_.InitialFlags();
      if (back.to != out.from || !plain(out.to, before) || !plain(out.from, before)) continue;
      if (out.flags != before || back.flags != before) continue;  // a push is no wait
      if (!still(out.from, before, out.t0 + 1, back.t1)) continue;
      PlanStep wait = back;
      wait.kind = PlanStep::Kind::Wait;
      wait.from = wait.to = out.from;
      wait.t0 = out.t0;
      wait.flags = before;
      steps[i] = wait;
      steps.erase(steps.begin() + static_cast<long>(i) + 1);
      changed = true;
    }
    // Waits side by side on one cell are one wait.
    for (size_t i = 0; i + 1 < steps.size(); ++i)
      if (steps[i].kind == PlanStep::Kind::Wait && steps[i + 1].kind == PlanStep::Kind::Wait &&
          steps[i].to == steps[i + 1].from) {
        steps[i].t1 = steps[i + 1].t1;
        steps.erase(steps.begin() + static_cast<long>(i) + 1);
        --i;
      }
  }
}

std::vector<int> Planner::Tour(std::vector<int> cells) const {
  std::vector<int> order;
  int at = grid_.CatCell();
  while (!cells.empty()) {
    const std::vector<int> dist = DistancesTo(at);
    auto best = std::min_element(cells.begin(), cells.end(), [&](int a, int b) { return dist[a] < dist[b]; });
    if (dist[*best] >= kFar) break;
    at = *best;
    order.push_back(at);
    cells.erase(best);
  }
  return order;
}

}  // namespace solver
