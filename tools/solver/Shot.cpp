// Shot: the flight of a carried-cannon shot over the level's cells and what it touches.
#include "Shot.h"

#include <algorithm>
#include <cmath>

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
    case '#': return Box{0.5f, -1.0f, 1.0f};
    case 'x': if (!(flags & kFood)) return Box{0.5f, 0.0f, 1.0f}; break;
    case 'L': if (flags & kLaserOn) return Box{0.5f, 0.0f, 1.0f}; break;
    case 'R': return Box{0.5f, 0.0f, 1.0f};
    case 'd': return Box{0.5f, 0.0f, 1.0f};   // the closed leaf across the doorway
    case 'P': return Box{0.45f, 0.0f, 0.9f};  // a pet's cage
    case '$': return Box{0.4f, 0.0f, 0.6f};
    case 'c': return Box{0.4f, 0.0f, 0.9f};
    case 't': return Box{0.35f, 0.0f, 0.7f};
    default: break;
  }
  if (grid.HasBlock(cell, flags)) return Box{0.45f, 0.05f, 0.85f};
  return std::nullopt;
}

constexpr float kOfficerHeight = 0.6f;  // the centre of an officer's body sphere
constexpr float kOfficerRadius = 0.35f;

}  // namespace

ShotModel::ShotModel(const LevelGrid& grid, const Probe& probe) : grid_(grid), probe_(probe), ball_(probe.ballistics) {}

ShotEffect ShotModel::Simulate(Point from, Point dir, int fireFrame, unsigned flags) const {
  const Ballistics& b = ball_;
  float x = from.x + dir.x * b.muzzleForward, y = b.muzzleUp, z = from.z + dir.z * b.muzzleForward;
  const float vx = dir.x * b.speedForward, vz = dir.z * b.speedForward;
  float vy = b.speedUp;
  const float r = b.radius;
  std::vector<int> inside;  // buttons the shot is in
  ShotEffect out{flags, 0};
  const int maxSteps = static_cast<int>(4.0f / b.step);
  for (int s = 1; s <= maxSteps; ++s) {
    // The engine's step: velocity first, then position.
    vy += b.gravity * b.step;
    x += vx * b.step;
    y += vy * b.step;
    z += vz * b.step;
    const int frame = fireFrame + static_cast<int>(std::lround(s * b.step * 60.0f));
    out.impactFrames = frame - fireFrame;
    const int c0 = static_cast<int>(std::floor(x - 0.5f - r)) , c1 = static_cast<int>(std::ceil(x + 0.5f + r));
    const int z0 = static_cast<int>(std::floor(z - 0.5f - r)), z1 = static_cast<int>(std::ceil(z + 0.5f + r));
    // Triggers first: a box wall's shot trigger is wider than the wall, and the walls go at once.
    for (int col = c0; col <= c1; ++col)
      for (int wz = z0; wz <= z1; ++wz) {
        const int cell = grid_.CellAt(static_cast<float>(col), static_cast<float>(wz));
        if (cell < 0) continue;
        const Point c = grid_.Centre(cell);
        const char ch = grid_.At(cell);
        if (ch == 'x' && !(out.flags & kFood) && Overlaps(Box{0.6f, -0.1f, 1.1f}, c, x, y, z, r)) out.flags |= kFood;
        if (ch == 'b' || ch == 'l') {
          const bool in = Overlaps(Box{0.35f, 0.0f, 0.3f}, c, x, y, z, r);
          const bool was = std::find(inside.begin(), inside.end(), cell) != inside.end();
          if (in && !was) {
            inside.push_back(cell);
            out.flags ^= ch == 'b' ? kElectricOn : kLaserOn;
          }
        }
      }
    // Officers: stunned, and the shot bursts.
    if (!probe_.cones.empty()) {
      const auto& cones = probe_.cones.at(std::clamp(frame, 0, probe_.frames - 1));
      for (int o = 0; o < static_cast<int>(cones.size()) && o < kMaxOfficers; ++o) {
        if (!cones[o].active || (out.flags & (kStunned0 << o))) continue;
        const float dx = x - cones[o].x, dy = y - kOfficerHeight, dz = z - cones[o].z;
        if (dx * dx + dy * dy + dz * dz < (r + kOfficerRadius) * (r + kOfficerRadius)) {
          out.flags |= kStunned0 << o;
          return out;
        }
      }
    }
    // The floor, where there is one (outside the level there is none: the shot falls for good).
    const int under = grid_.CellAt(x, z);
    if (y - r <= 0.0f && under >= 0 && grid_.At(under) != ' ') return out;
    if (y < -2.0f) return out;
    for (int col = c0; col <= c1; ++col)
      for (int wz = z0; wz <= z1; ++wz) {
        const int cell = grid_.CellAt(static_cast<float>(col), static_cast<float>(wz));
        if (cell < 0) continue;
        if (const auto box = Solid(grid_, cell, out.flags); box && Overlaps(*box, grid_.Centre(cell), x, y, z, r)) return out;
      }
  }
  return out;
}

std::optional<ShotEffect> ShotModel::Fire(int cell, int dir, int fireFrame, unsigned flags) const {
  const Point c = grid_.Centre(cell);
  const Point d = DirVector(dir);
  const Point side{-d.z, d.x};
  constexpr float kSlack = 0.08f;
  const Point offsets[] = {{0, 0},
                           {d.x * kSlack, d.z * kSlack},
                           {-d.x * kSlack, -d.z * kSlack},
                           {side.x * kSlack, side.z * kSlack},
                           {-side.x * kSlack, -side.z * kSlack}};
  std::optional<ShotEffect> effect;
  for (int early : {0, -4, 3})
    for (const Point& o : offsets) {
      const ShotEffect e = Simulate({c.x + o.x, c.z + o.z}, d, fireFrame + early, flags);
      if (effect && e.flags != effect->flags) return std::nullopt;
      if (!effect) effect = e;
      effect->impactFrames = std::max(effect->impactFrames, e.impactFrames + std::max(0, early));
    }
  return effect;
}

}  // namespace solver
