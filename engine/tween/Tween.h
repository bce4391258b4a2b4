// Tween: the handle game code keeps to a running tween, to set it up, query it and stop it.
//
//   Tween t = Tweens::Move(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutCubic).OnComplete([] { ... });
//   if (t.IsActive()) t.Kill();
//
// A handle is cheap to copy and never keeps a tween alive: once the tween has completed or been
// killed (or its runtime is gone) every handle to it reads as inactive and its calls do nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

namespace detail {
class TweenState;
}

// Restart: each cycle starts again from the start value. Yoyo: odd cycles run backwards.
// Incremental: each cycle starts where the previous one ended.
enum class LoopType { Restart, Yoyo, Incremental };

// Queries and control shared by every kind of tween handle.
class TweenHandle {
 public:
  // False once the tween has completed or been killed, and for a handle that never had one.
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  // True from its first update after the delay (when the start values were read).
  bool IsStarted() const;
  // True when the tween sits inside a sequence, which then drives it.
  bool IsNested() const;
  explicit operator bool() const { return IsActive(); }

  // Without completing: stops where it is, no callback. Completing: jumps to the end and fires
  // complete (an endless loop is only stopped). A tween inside a sequence is controlled by the
  // sequence: killing it on its own logs a warning and does nothing.
  void Kill(bool complete = false);
  void Pause();
  void Play();

  // Seconds played, without the delay; with includeLoops the finished cycles count too.
  float Elapsed(bool includeLoops = true) const;
  // One cycle's length, or all cycles' (infinity for an endless loop). A speed-based tween reads
  // its speed until it starts.
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  std::string Id() const;

  friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
    return !a.state_.owner_before(b.state_) && !b.state_.owner_before(a.state_);
  }

 protected:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::TweenState> Lock() const;

  std::weak_ptr<detail::TweenState> state_;

 private:
  friend class Sequence;
  friend class TweenManager;
};

// The setters, returning the handle itself so that calls chain.
template <class Self>
class TweenSettings : public TweenHandle {
 public:
  // Chosen flash eases truncate the overshoot to a whole number of flashes (at least one).
  Self& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = kDefaultPeriod);
  // Seconds before the first update; only before the tween has started.
  Self& SetDelay(float seconds);
  // 0 means 1, -1 (any negative) endless.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  // True: advances by the unscaled frame time, whatever the time scale.
  Self& SetUpdate(bool ignoreTimeScale);
  // The duration is read as a speed (units, or degrees, per second) until the tween starts.
  Self& SetSpeedBased(bool speedBased = true);
  // The end value is an offset from the start value.
  Self& SetRelative(bool relative = true);
  Self& SetId(std::string id);
  // A tween whose target has been destroyed is killed silently; Tweens::Kill finds it by target.
  Self& SetTarget(const Object* target);
  Self& SetTarget(const Object& target) { return SetTarget(&target); }
  template <class T>
  Self& SetTarget(const Ref<T>& target) {
    return SetTarget(static_cast<const Object*>(target.Get()));
  }

  // Callback order within one update: start (once), value applied, way points, update, step
  // complete (once per finished cycle), complete. A callback that throws is logged and the tween
  // goes on.
  Self& OnStart(std::function<void()> fn);
  Self& OnUpdate(std::function<void()> fn);
  Self& OnStepComplete(std::function<void()> fn);
  Self& OnComplete(std::function<void()> fn);
  // Path tweens: the index of each way point reached, in order.
  Self& OnWaypointChange(std::function<void(int)> fn);

 protected:
  using TweenHandle::TweenHandle;

 private:
  Self& Me() { return static_cast<Self&>(*this); }
};

class Tween : public TweenSettings<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::weak_ptr<detail::TweenState> state) : TweenSettings(std::move(state)) {}
};

}  // namespace engine
