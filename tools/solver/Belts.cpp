// Belts: the time and the course of one step over the belts, stepped as the game's physics steps.
#include "Belts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace solver {

namespace {
// Slower than this along the way, the cat counts as stopped: the step cannot be made.
constexpr double kSlowest = 0.4;
}  // namespace

float BeltCrossing::At(double timeShare) const {
  const double u = std::clamp(timeShare, 0.0, 1.0) * 16.0;
  const int i = std::min(15, static_cast<int>(u));
  const double w = u - i;
  return static_cast<float>(covered[i] + (covered[i + 1] - covered[i]) * w);
}

bool BeltsOnTheWay(const LevelGrid& grid, int from, int to) { return grid.IsBelt(from) || grid.IsBelt(to); }

BeltCrossing CrossCells(const LevelGrid& grid, int from, int to, double stickSpeed) {
  BeltCrossing out;
  const Point a = grid.Centre(from), b = grid.Centre(to);
  const double length = std::hypot(b.x - a.x, b.z - a.z);
  if (length <= 0) return out;
  const Point u{static_cast<float>((b.x - a.x) / length), static_cast<float>((b.z - a.z) / length)};
  auto at = [&](double s) {
    return Point{static_cast<float>(a.x + u.x * s), static_cast<float>(a.z + u.z * s)};
  };
  // Where the cat is after each physics step; each step's push follows where the cat was at the
  // start of the step before. The cat comes in along the same line from half a cell back, as it
  // does riding a lane, so that the belts behind it push as they would.
  // When the belts behind would not let it come that way, it starts at rest on the first cell.
  std::vector<double> way{-0.5 * length};
  double before = way[0];
  const int most = static_cast<int>(std::ceil(1.5 * length / (kSlowest * kPhysicsStep))) + 2;
  bool stopped = false;
  while (way.back() < length) {
    if (static_cast<int>(way.size()) > most) return out;
    const double s = way.back();
    auto restart = [&] {
      way.assign(1, 0.0);
      before = 0;
    };
    const Point push = grid.BeltPush(at(before), u);
    const double along = push.x * u.x + push.z * u.z;
    const double across = std::fabs(-push.x * u.z + push.z * u.x);
    double speed;
    if (stickSpeed <= 0) {
      if (across > 1e-3) return out;  // drifting sideways off the line
      speed = along;
      if (speed < kSlowest && s < 0) {
        restart();
        continue;
      }
      if (push.x == 0 && push.z == 0 && s > length / 2) {
        stopped = true;  // carried off the belts' end: the cat rests here
        break;
      }
    } else {
      speed = across >= stickSpeed ? 0.0 : std::sqrt(stickSpeed * stickSpeed - across * across) + along;
    }
    if (speed < kSlowest) {
      if (s >= 0) return out;
      restart();
      continue;
    }
    before = s;
    way.push_back(s + speed * kPhysicsStep);
  }
  // The time (in steps) at which the cat passes a point of the way.
  auto when = [&](double s) {
    for (size_t i = 1; i < way.size(); ++i)
      if (way[i] >= s)
        return static_cast<double>(i - 1) + (s - way[i - 1]) / std::max(1e-9, way[i] - way[i - 1]);
    return static_cast<double>(way.size() - 1);
  };
  const double end = stopped ? way.back() : length;
  const double t0 = when(0.0), t1 = when(end);
  out.possible = true;
  out.reach = static_cast<float>(end / length);
  out.seconds = (t1 - t0) * kPhysicsStep;
  // The way covered at each sixteenth of the time.
  for (int k = 0; k <= 16; ++k) {
    const double t = t0 + (t1 - t0) * k / 16.0;
    const size_t i = std::min(way.size() - 2, static_cast<size_t>(std::max(0.0, std::floor(t))));
    const double w = std::clamp(t - static_cast<double>(i), 0.0, 1.0);
    out.covered[k] =
        static_cast<float>(std::clamp((way[i] + (way[i + 1] - way[i]) * w) / length, 0.0, 1.0 * out.reach));
  }
  out.covered[0] = 0.0f;
  out.covered[16] = out.reach;
  return out;
}

}  // namespace solver
