// Shot: the flight of a carried-cannon shot over the level's cells and what it touches.
#include "Shot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace solver {

namespace {

// A box around a cell's centre: half its width along x and z, and its bottom and top.
struct Box {
  float half, y0, y1;
};

bool Overlaps(const Box& b, Point centre, float x, float y, float z, float r) {
  const float dx = std::max(0.0f, std::fabs(x - centre.x) - b.half);
  const float dz = std::max(0.0f, std::fabs(z - centre.z) - b.half);
  const float dy = y < b.y0 ? b.y0 - y : y > b.y1 ? y - b.y1 : 0.0f;
  return dx * dx + dy * dy + dz * dz < r * r;
}

// The solid a shot bursts on in a cell with the level in a state, as the level's templates build it.
std::optional<Box> Solid(const LevelGrid& grid, int cell, unsigned flags) {
  switch (grid.At(cell)) {
    case '#':
      return Box{0.5f, -1.0f, 1.0f};
    case 'x':
      if (!(flags & kFood)) return Box{0.5f, 0.0f, 1.0f};
      break;
    case 'L':
      if (flags & kLaserOn) return Box{0.5f, 0.0f, 1.0f};
      break;
    case 'R':
      return Box{0.5f, 0.0f, 1.0f};
    case 'd':
      return Box{0.5f, 0.0f, 1.0f};  // the closed leaf across the doorway
    case 'P':
      return Box{0.45f, 0.0f, 0.9f};  // a pet's cage
    case '$':
      return Box{0.4f, 0.0f, 0.6f};
    case 'c':
      return Box{0.4f, 0.0f, 0.9f};
    case 't':
      return Box{0.35f, 0.0f, 0.7f};
    default:
      break;
  }
  if (grid.HasBlock(cell, flags)) return Box{0.45f, 0.05f, 0.85f};
  return std::nullopt;
}

constexpr float kOfficerHeight = 0.6f;  // the centre of an officer's body sphere
constexpr float kOfficerRadius = 0.35f;

}  // namespace

ShotModel::ShotModel(const LevelGrid& grid, const Probe& probe)
    : grid_(grid), probe_(probe), ball_(probe.ballistics) {
  // Where each officer ever stands while it can be hit: a shot whose low part stays clear of all of
  // them needs no closer look.
  for (const auto& frame : probe.cones)
    for (int o = 0; o < static_cast<int>(frame.size()) && o < kMaxOfficers; ++o) {
      if (!frame[o].active) continue;
      if (static_cast<int>(reach_.size()) <= o)
        reach_.resize(static_cast<size_t>(o) + 1, {1e9f, -1e9f, 1e9f, -1e9f});
      auto& r = reach_[o];
      r[0] = std::min(r[0], frame[o].x), r[1] = std::max(r[1], frame[o].x);
      r[2] = std::min(r[2], frame[o].z), r[3] = std::max(r[3], frame[o].z);
    }
}

namespace {
// The parts of the level's state a shot's flight depends on and changes by itself.
unsigned StaticPart(unsigned flags) {
  return flags & (kFood | kElectricOn | kLaserOn | (~0u << kBlockShift));
}
}  // namespace

const ShotModel::Trace& ShotModel::TraceOf(int cell, int dir, int variant, Point from, unsigned flags) const {
  const unsigned key = StaticPart(flags);
  const uint64_t id = (static_cast<uint64_t>(key) << 32) | (static_cast<uint64_t>(cell) << 8) |
                      (static_cast<uint64_t>(dir) << 4) | static_cast<uint64_t>(variant);
  if (auto it = traces_.find(id); it != traces_.end()) return it->second;
  Trace t;
  const Ballistics& b = ball_;
  const Point d = DirVector(dir);
  float x = from.x + d.x * b.muzzleForward, y = b.muzzleUp, z = from.z + d.z * b.muzzleForward;
  const float vx = d.x * b.speedForward, vz = d.z * b.speedForward;
  float vy = b.speedUp;
  const float r = b.radius;
  std::vector<int> inside;  // buttons the shot is in
  unsigned state = key;
  t.start = key;
  t.box = {1e9f, -1e9f, 1e9f, -1e9f};
  const int maxSteps = static_cast<int>(4.0f / b.step);
  for (int s = 1; s <= maxSteps; ++s) {
    // The engine's step: velocity first, then position.
    vy += b.gravity * b.step;
    x += vx * b.step;
    y += vy * b.step;
    z += vz * b.step;
    t.steps = s;
    const unsigned before = state;
    const int c0 = static_cast<int>(std::floor(x - 0.5f - r)), c1 = static_cast<int>(std::ceil(x + 0.5f + r));
    const int z0 = static_cast<int>(std::floor(z - 0.5f - r)), z1 = static_cast<int>(std::ceil(z + 0.5f + r));
    // Triggers first: a box wall's shot trigger is wider than the wall, and the walls go at once.
    for (int col = c0; col <= c1; ++col)
      for (int wz = z0; wz <= z1; ++wz) {
        const int c = grid_.CellAt(static_cast<float>(col), static_cast<float>(wz));
        if (c < 0) continue;
        const Point centre = grid_.Centre(c);
        const char ch = grid_.At(c);
        if (ch == 'x' && !(state & kFood) && Overlaps(Box{0.6f, -0.1f, 1.1f}, centre, x, y, z, r))
          state |= kFood;
        if (ch == 'b' || ch == 'l') {
          const bool in = Overlaps(Box{0.35f, 0.0f, 0.3f}, centre, x, y, z, r);
          const bool was = std::find(inside.begin(), inside.end(), c) != inside.end();
          if (in && !was) {
            inside.push_back(c);
            state ^= ch == 'b' ? kElectricOn : kLaserOn;
          }
        }
      }
    if (state != before) t.changes.push_back({s - 1, state});
    if (y - r < kOfficerHeight + kOfficerRadius) {
      t.low.push_back({s - 1, x, y, z});
      t.box[0] = std::min(t.box[0], x), t.box[1] = std::max(t.box[1], x);
      t.box[2] = std::min(t.box[2], z), t.box[3] = std::max(t.box[3], z);
    }
    // The floor, where there is one (outside the level there is none: the shot falls for good).
    const int under = grid_.CellAt(x, z);
    if (y - r <= 0.0f && under >= 0 && grid_.At(under) != ' ') break;
    if (y < -2.0f) break;
    bool burst = false;
    for (int col = c0; col <= c1 && !burst; ++col)
      for (int wz = z0; wz <= z1 && !burst; ++wz) {
        const int c = grid_.CellAt(static_cast<float>(col), static_cast<float>(wz));
        if (c < 0) continue;
        if (const auto box = Solid(grid_, c, state); box && Overlaps(*box, grid_.Centre(c), x, y, z, r))
          burst = true;
      }
    if (burst) break;
  }
  return traces_.emplace(id, std::move(t)).first->second;
}

unsigned ShotModel::Trace::StateAt(int step) const {
  unsigned state = start;
  for (const auto& [s, after] : changes)
    if (s <= step) state = after;
  return state;
}

ShotEffect ShotModel::Fly(const Trace& t, int fireFrame, unsigned flags) const {
  const Ballistics& b = ball_;
  const float r = b.radius, hit = (r + kOfficerRadius) * (r + kOfficerRadius);
  const unsigned keep = flags & ~StaticPart(~0u);
  // Officers the low part of the flight comes near at all.
  unsigned near = 0;
  for (int o = 0; o < static_cast<int>(reach_.size()); ++o) {
    const auto& q = reach_[o];
    const float m = r + kOfficerRadius;
    if (!(flags & (kStunned0 << o)) && q[0] - m <= t.box[1] && q[1] + m >= t.box[0] && q[2] - m <= t.box[3] &&
        q[3] + m >= t.box[2])
      near |= 1u << o;
  }
  auto frameOf = [&](int s) { return fireFrame + static_cast<int>(std::lround((s + 1) * b.step * 60.0f)); };
  if (near && !probe_.cones.empty())
    for (const Trace::Low& p : t.low) {
      const auto& cones = probe_.cones.at(std::clamp(frameOf(p.step), 0, probe_.frames - 1));
      for (int o = 0; o < static_cast<int>(cones.size()) && o < kMaxOfficers; ++o) {
        if (!(near & (1u << o)) || !cones[o].active) continue;
        const float dx = p.x - cones[o].x, dy = p.y - kOfficerHeight, dz = p.z - cones[o].z;
        if (dx * dx + dy * dy + dz * dz < hit)
          return {keep | t.StateAt(p.step) | (kStunned0 << o), frameOf(p.step) - fireFrame};
      }
    }
  return {keep | t.StateAt(t.steps), t.steps ? frameOf(t.steps - 1) - fireFrame : 0};
}

ShotEffect ShotModel::Simulate(int cell, int dir, int fireFrame, unsigned flags) const {
  return Fly(TraceOf(cell, dir, 0, grid_.Centre(cell), flags), fireFrame, flags);
}

std::optional<ShotEffect> ShotModel::Fire(int cell, int dir, int fireFrame, unsigned flags) const {
  const Point d = DirVector(dir);
  // The cat creeps a little the shot's way while it turns (about a tenth of a cell).
  const Point c{grid_.Centre(cell).x + d.x * 0.08f, grid_.Centre(cell).z + d.z * 0.08f};
  const Point side{-d.z, d.x};
  constexpr float kAlong = 0.12f, kSide = 0.08f;
  const Point offsets[] = {{0, 0},
                           {d.x * kAlong, d.z * kAlong},
                           {-d.x * kAlong, -d.z * kAlong},
                           {side.x * kSide, side.z * kSide},
                           {-side.x * kSide, -side.z * kSide}};
  std::optional<ShotEffect> effect;
  for (int v = 0; v < 5; ++v) {
    const Trace& t = TraceOf(cell, dir, v + 1, {c.x + offsets[v].x, c.z + offsets[v].z}, flags);
    for (int early : {0, -3, 3}) {
      const ShotEffect e = Fly(t, fireFrame + early, flags);
      if (effect && e.flags != effect->flags) return std::nullopt;
      if (!effect) effect = e;
      effect->impactFrames = std::max(effect->impactFrames, e.impactFrames + std::max(0, early));
    }
  }
  return effect;
}

}  // namespace solver
