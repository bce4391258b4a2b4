// Map helpers and the layouts: each carves rooms and openings and sets the start and the finish.
#include "Generator.h"

namespace levelgen {

std::vector<size_t> Generator::ShuffledRooms() {
  std::vector<size_t> order(rooms_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (size_t i = order.size(); i > 1; --i)
    std::swap(order[i - 1], order[static_cast<size_t>(rng_.Int(0, static_cast<int>(i) - 1))]);
  return order;
}

void Generator::Carve(const Rect& r) {
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x)
      if (Inside({x, y})) Set({x, y}, '.');
}

void Generator::Room(const Rect& r) {
  Carve(r);
  rooms_.push_back(r);
}

void Generator::Open(std::vector<P> cells) {
  for (auto c : cells) Set(c, '.');
  openings_.push_back({cells});
}

int Generator::RoomOf(P p) const {
  for (size_t i = 0; i < rooms_.size(); ++i)
    if (rooms_[i].Has(p.first, p.second)) return static_cast<int>(i);
  return -1;
}

bool Generator::InOpening(P p) const {
  for (const auto& o : openings_)
    for (auto c : o.cells)
      if (c == p) return true;
  return false;
}

bool Generator::Walk(P p, const std::string& closed) const {
  const char c = Get(p);
  if (c == '#' || c == '$' || c == 'P' || c == 'c' || c == 't' || c == 'm' || c == 'k') return false;
  return closed.find(c) == std::string::npos;
}

std::vector<int> Generator::Bfs(P from, const std::string& closed) const {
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

auto Generator::PathCells(const std::string& closed) const -> std::vector<P> {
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
  for (int c = static_cast<int>(Idx(finish_)); c >= 0; c = prev[static_cast<size_t>(c)])
    path.push_back({c % w_, c / w_});
  std::reverse(path.begin(), path.end());
  return path;
}

int Generator::WallNeighbours(P p) const {
  int n = 0;
  for (int k = 0; k < 4; ++k) n += Get({p.first + kDx[k], p.second + kDy[k]}) == '#';
  return n;
}

void Generator::BuildHalls() {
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
        case 0:
          x0 += in;
          break;
        case 1:
          x1 -= in;
          break;
        default:
          x0 += in / 2 + 1, x1 -= (in + 1) / 2;
          break;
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

void Generator::BuildZigZag() {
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

void Generator::BuildRing() {
  const bool wide = level_.slot >= 20 && w_ >= 15;
  auto side = [&] { return wide ? rng_.Int(2, 3) : 2; };
  const int rt = side(), rb = side(), rl = side(), rr = side();
  // The ring stands in from the map's edges by its own amounts (solid ground outside it).
  const int inset = wide ? 2 : 1;
  const int X0 = 1 + rng_.Int(0, inset), X1 = w_ - 2 - rng_.Int(0, inset);
  const int Y0 = 1 + rng_.Int(0, inset), Y1 = h_ - 2 - rng_.Int(0, inset);
  ring_ = {X0, Y0, X1, Y1};
  Room({X0, Y0, X1, Y0 + rt - 1});            // top side
  Room({X0, Y1 - rb + 1, X1, Y1});            // bottom side
  Room({X0, Y0 + rt, X0 + rl - 1, Y1 - rb});  // left side
  Room({X1 - rr + 1, Y0 + rt, X1, Y1 - rb});  // right side
  // The block spans bx0..bx1, by0..by1; the chamber inside it, entered from the top side.
  const int bx0 = X0 + rl, bx1 = X1 - rr, by0 = Y0 + rt, by1 = Y1 - rb;
  const int cx0 = bx0 + 1 + (bx1 - bx0 >= 8 ? rng_.Int(0, 2) : 0),
            cx1 = bx1 - 1 - (bx1 - bx0 >= 8 ? rng_.Int(0, 2) : 0);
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
    if (left)
      Carve({bx0, y, bx0, y + 1});
    else
      Carve({bx1, y, bx1, y + 1});
  }
}

void Generator::BuildL() {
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

void Generator::BuildPlus() {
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

void Generator::BuildPillars() {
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

void Generator::BuildRooms() {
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
        if (d[Idx({x, y})] < kFar && d[Idx({x, y})] > d[Idx(best)] && WallNeighbours({x, y}) >= 1)
          best = {x, y};
  finish_ = best;
}

void Generator::BuildAlcoves() {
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

void Generator::BuildU() {
  const bool block = (mech_ & kBlock) != 0;
  const int amax = std::max(3, (w_ - 3) / 3 + 1);
  const int al = rng_.Int(3, amax), ar = rng_.Int(3, amax);
  const int bh = block ? rng_.Int(2, 3) : rng_.Int(2, 4);
  const int wall = h_ - 2 - bh;                        // the wall row above the bottom lane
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

}  // namespace levelgen
