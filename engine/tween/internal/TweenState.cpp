// TweenState: delay, start, cycles with carry-over, loops, callbacks in their fixed order, kills.
#include "engine/tween/internal/TweenState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine::detail {

namespace {
// Frame times are sums of float deltas: a cycle that is this close to its end counts as ended, so
// that 18 frames of 1/60 s finish a 0.3 s tween rather than a 19th.
constexpr double kEps = 1e-6;
}  // namespace

TweenState::TweenState(Runtime& runtime, double length) : duration(length), runtime_(runtime) {}

void TweenState::SetEase(Ease e, float s, float p) {
  ease = e;
  // Flash curves count whole flashes; the default overshoot 1.70158 becomes one flash.
  overshoot = IsFlashEase(e) ? std::max(1.0f, std::trunc(s)) : s;
  period = p;
}

void TweenState::SetTarget(const Object* object) {
  target_.Reset(const_cast<Object*>(object));
  hasTarget_ = object != nullptr;
}

double TweenState::EaseOf(double u) const {
  if (!(duration > 0)) return u;
  return Evaluate(ease, static_cast<float>(u * duration), static_cast<float>(duration), overshoot, period);
}

double TweenState::Elapsed(bool includeLoops) const {
  if (!started_) return 0;
  if (!includeLoops) return position_;
  if (loops >= 0 && completedLoops_ >= loops) return loops * duration;
  return completedLoops_ * duration + position_;
}

double TweenState::FullDuration() const { return delay + duration * std::max(1, loops); }

// ---------------------------------------------------------------- callbacks and faults

Component* TweenState::GuardOwner() const {
  Object* o = target_.Get();
  if (!o) return nullptr;
  if (auto* c = dynamic_cast<Component*>(o)) return c;
  if (auto* so = dynamic_cast<SceneObject*>(o)) return &so->GetTransform();
  return nullptr;
}

void TweenState::Fire(std::function<void()>& slot, const char* hook) {
  if (!slot) return;
  // Held aside while it runs, so that a callback which sets a new callback on its own tween does
  // not destroy the function that is running.
  std::function<void()> fn = std::move(slot);
  slot = nullptr;
  try {
    fn();
  } catch (...) {
    runtime_.Guard(GuardOwner(), hook, [] { throw; });
  }
  if (!slot) slot = std::move(fn);
}

void TweenState::FireWaypoint(int index) {
  if (!onWaypointChange) return;
  std::function<void(int)> fn = std::move(onWaypointChange);
  onWaypointChange = nullptr;
  try {
    fn(index);
  } catch (...) {
    runtime_.Guard(GuardOwner(), "tween OnWaypointChange", [] { throw; });
  }
  if (!onWaypointChange) onWaypointChange = std::move(fn);
}

void TweenState::ReportAndKill(const char* hook) {
  runtime_.Guard(GuardOwner(), hook, [] { throw; });
  killed_ = true;
}

// ---------------------------------------------------------------- playing

bool TweenState::Begin(bool fireStart) {
  started_ = true;
  if (!Safely("tween start", [this] { Startup(); })) return false;
  if (fireStart) Fire(onStart, "tween OnStart");
  return !killed_;
}

bool TweenState::ApplyCycle(int cycle, double timeInCycle, bool silent) {
  if (TargetGone()) {
    killed_ = true;
    return false;
  }
  double u = duration > 0 ? std::clamp(timeInCycle / duration, 0.0, 1.0) : 1.0;
  if (Backward(cycle)) u = 1.0 - u;
  Safely("tween update", [&] { Apply(cycle, u, silent); });
  return !killed_;
}

void TweenState::Advance(double dt) {
  if (killed_ || nested_) return;
  if (TargetGone()) {
    killed_ = true;
    return;
  }
  if (!started_) {
    if (delayElapsed_ + kEps < delay) {
      delayElapsed_ += dt;
      if (delayElapsed_ + kEps < delay) return;
      dt = std::max(0.0, delayElapsed_ - delay);  // what is left of this frame plays at once
      delayElapsed_ = delay;
    }
    if (!Begin(true)) return;
  }

  position_ += dt;
  int finished = 0;
  bool done = false;
  for (;;) {
    if (duration > 0 && position_ + kEps < duration) break;
    ++finished;
    ++completedLoops_;
    if (loops >= 0 && completedLoops_ >= loops) {
      done = true;
      position_ = std::max(0.0, duration);
      break;
    }
    CycleEnded(completedLoops_ - 1);
    if (killed_) return;
    if (!(duration > 0)) {  // an endless loop of no length ends one cycle per update
      position_ = 0;
      break;
    }
    position_ = std::max(0.0, position_ - duration);  // the rest carries into the next cycle
  }

  const int cycle = done ? completedLoops_ - 1 : completedLoops_;
  if (!ApplyCycle(cycle, position_, false)) return;
  Fire(onUpdate, "tween OnUpdate");
  if (killed_) return;
  for (int i = 0; i < finished; ++i) {
    Fire(onStepComplete, "tween OnStepComplete");
    if (killed_) return;
  }
  if (done) {
    killed_ = true;  // inactive from here: complete runs once, even if it kills its own tween
    Fire(onComplete, completeHook);
  }
}

void TweenState::GotoNested(double time, bool silent) {
  if (killed_) return;
  if (TargetGone()) {
    killed_ = true;
    return;
  }
  const double previous = nestedTime_;
  nestedTime_ = time;
  const double elapsed = time - delay;
  const int cycles = std::max(1, loops);
  if (elapsed < 0) {
    // Rewound to before its start: its start values come back, ready to play again.
    if (started_ && previous - delay >= 0) {
      completedLoops_ = 0;
      complete_ = false;
      position_ = 0;
      ApplyCycle(0, 0, true);
    }
    return;
  }
  if (!started_ && !Begin(!silent)) return;
  const double full = duration * cycles;
  if (complete_ && elapsed + kEps >= full) return;  // already resting at its end

  bool done = false;
  int cycle = 0, finished = 0;
  double t = 0;
  if (!(duration > 0) || elapsed + kEps >= full) {
    done = true;
    cycle = cycles - 1;
    finished = cycles;
    t = std::max(0.0, duration);
  } else {
    cycle = std::min(static_cast<int>(elapsed / duration), cycles - 1);
    t = elapsed - cycle * duration;
    finished = cycle;
  }
  if (!silent) {
    for (int c = completedLoops_; c < finished && c < cycles - 1; ++c) {
      CycleEnded(c);
      if (killed_) return;
    }
  }
  const int before = completedLoops_;
  const bool wasComplete = complete_;
  completedLoops_ = finished;
  complete_ = done;
  position_ = t;
  if (!ApplyCycle(cycle, t, silent) || silent) return;
  Fire(onUpdate, "tween OnUpdate");
  if (killed_) return;
  for (int c = before; c < finished; ++c) {
    Fire(onStepComplete, "tween OnStepComplete");
    if (killed_) return;
  }
  if (done && !wasComplete) Fire(onComplete, completeHook);
}

void TweenState::Kill(bool complete) {
  if (killed_) return;
  if (!complete || loops < 0 || TargetGone()) {
    killed_ = true;
    return;
  }
  if (!started_ && !Begin(true)) return;
  for (int c = completedLoops_; c < loops - 1; ++c) {
    CycleEnded(c);
    if (killed_) return;
  }
  completedLoops_ = loops;
  position_ = std::max(0.0, duration);
  if (!ApplyCycle(loops - 1, position_, false)) return;
  killed_ = true;
  Fire(onComplete, completeHook);
}

}  // namespace engine::detail
