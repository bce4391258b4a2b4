// PathTween: the completed way-point list, position by distance, and the way points reached.
#include "engine/tween/internal/PathTween.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine::detail {

namespace {
// Closer than this, the object already stands on the first way point.
constexpr float kSamePoint = 1e-4f;
// Slack in distance units for IndexAt, so a position that rounding leaves just beside a way point
// still counts as standing on it.
constexpr double kEps = 1e-5;
}  // namespace

PathTween::PathTween(Runtime& runtime, Transform& transform, bool local, std::vector<Vec3> waypoints,
                     double length)
    : TweenState(runtime, length), transform_(transform), local_(local), given_(std::move(waypoints)) {
  // Registering the target lets the base class kill the tween once the transform is destroyed.
  SetTarget(&transform);
}

void PathTween::Startup() {
  Transform& t = transform_.Checked();
  const Vec3 start = local_ ? t.LocalPosition() : t.Position();
  points_ = given_;
  if (relative)
    for (Vec3& p : points_) p += start;
  // The empty test must come first, since front() needs an element. With no way points given, the
  // path becomes the start position alone, with length 0.
  if (points_.empty() || glm::length(points_.front() - start) > kSamePoint)
    points_.insert(points_.begin(), start);
  // Running sums that the searches below rely on being in ascending order: segments of 3 and 4
  // units give 0, 3, 7.
  along_.assign(points_.size(), 0.0);
  for (size_t i = 1; i < points_.size(); ++i)
    along_[i] = along_[i - 1] + glm::length(points_[i] - points_[i - 1]);
  length_ = along_.back();
  // Until here duration holds a speed, so 10 units at speed 5 become 2 seconds. A speed of zero
  // gives a zero duration instead of a division by zero.
  if (speedBased) duration = duration > 0 ? length_ / duration : 0.0;
}

Vec3 PathTween::PointAt(double distance) const {
  if (points_.size() == 1 || distance <= 0) return points_.front();
  if (distance >= length_) return points_.back();
  // The segment whose end is the first way point beyond the distance.
  size_t end = static_cast<size_t>(std::upper_bound(along_.begin(), along_.end(), distance) - along_.begin());
  end = std::clamp<size_t>(end, 1, points_.size() - 1);
  const double segment = along_[end] - along_[end - 1];
  // With sums 0, 3, 7 and distance 4, end is 2 and f is (4 - 3) / 4 = 0.25. Coinciding way points
  // make a zero segment, which must not be divided by.
  const double f = segment > 0 ? (distance - along_[end - 1]) / segment : 1.0;
  return points_[end - 1] + (points_[end] - points_[end - 1]) * static_cast<float>(f);
}

int PathTween::IndexAt(double distance, bool backward) const {
  if (backward) {
    // With sums 0, 3, 7 and distance 4, going backward gives index 2 and going forward gives index
    // 1.
    auto it = std::lower_bound(along_.begin(), along_.end(), distance - kEps);
    return std::min(static_cast<int>(it - along_.begin()), LastIndex());
  }
  auto it = std::upper_bound(along_.begin(), along_.end(), distance + kEps);
  return std::max(0, static_cast<int>(it - along_.begin()) - 1);
}

// Moving from 1 to 3 queues 2 and 3, and from 3 to 1 queues 2 and 1. An unchanged index queues
// nothing.
void PathTween::Reach(int index) {
  if (reached_ < 0) {
    for (int k = 0; k <= index; ++k) pending_.push_back(k);
  } else if (index > reached_) {
    for (int k = reached_ + 1; k <= index; ++k) pending_.push_back(k);
  } else {
    for (int k = reached_ - 1; k >= index; --k) pending_.push_back(k);
  }
  reached_ = index;
}

void PathTween::CycleEnded(int cycle) {
  // A long frame can end a cycle before its last way points were shown, so they are queued here
  // and reported by the next Apply.
  Reach(Backward(cycle) ? 0 : LastIndex());
  if (loopType == LoopType::Yoyo) return;
  // The next cycle starts over at the first way point.
  pending_.push_back(0);
  reached_ = 0;
}

void PathTween::Apply(int cycle, double u, bool silent) {
  Transform* t = transform_.Get();
  if (!t) return;
  // An ease that overshoots is held at the ends of the path.
  const double distance = std::clamp(EaseOf(u), 0.0, 1.0) * length_;
  Vec3 p = PointAt(distance);
  if (loopType == LoopType::Incremental && cycle > 0)
    p += (points_.back() - points_.front()) * static_cast<float>(cycle);
  if (local_)
    t->SetLocalPosition(p);
  else
    t->SetPosition(p);

  // A finished forward cycle reports the last way point even if its ease does not end at 1.
  const int index = u >= 1.0 && !Backward(cycle) ? LastIndex() : IndexAt(distance, Backward(cycle));
  if (silent) {
    pending_.clear();
    reached_ = index;
    return;
  }
  Reach(index);
  std::vector<int> fire;
  // The queue is emptied before any callback runs, because a callback may complete this tween,
  // which re-enters Apply and queues more.
  fire.swap(pending_);
  for (int k : fire) {
    FireWaypoint(k);
    if (Killed()) return;
  }
}

}  // namespace engine::detail
