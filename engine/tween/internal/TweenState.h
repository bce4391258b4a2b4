// TweenState: the clock of one tween (delay, cycles, loops, callbacks) that every kind shares.
//
// Internal to engine/tween. A kind of tween (a value, a rotation, a path, a shake, a sequence)
// derives from it and says how to read its start values and how to show one point of a cycle.
// The manager drives top-level tweens with Advance(dt); a sequence drives the tweens it holds
// with GotoNested(time), so that its own ease and loops can move them back and forth.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Component;
class Runtime;
}  // namespace engine

namespace engine::detail {

class TweenState {
 public:
  TweenState(Runtime& runtime, double duration);
  virtual ~TweenState() = default;
  TweenState(const TweenState&) = delete;
  TweenState& operator=(const TweenState&) = delete;

  // --- Settings (through the handles) ---
  Ease ease = Ease::OutQuad;
  float overshoot = kDefaultOvershoot;
  float period = kDefaultPeriod;
  double delay = 0;
  double duration = 0;  // one cycle in seconds; a speed-based tween holds its speed until startup
  int loops = 1;        // -1: endless
  LoopType loopType = LoopType::Restart;
  bool ignoreTimeScale = false;
  bool speedBased = false;
  bool relative = false;
  bool paused = false;
  std::string id;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
  std::function<void(int)> onWaypointChange;
  // How a fault in the complete callback is named in the log ("delayed call" for those).
  const char* completeHook = "tween OnComplete";

  void SetEase(Ease e, float s, float p);
  void SetTarget(const Object* object);
  const Object* Target() const { return target_.Get(); }
  bool HasTarget() const { return hasTarget_; }
  // True when a target was set and has been destroyed since.
  bool TargetGone() const { return hasTarget_ && !target_; }

  // --- State ---
  bool Killed() const { return killed_; }
  // Neither killed nor waiting to be dropped for a destroyed target.
  bool Alive() const { return !killed_ && !TargetGone(); }
  bool Started() const { return started_; }
  bool Nested() const { return nested_; }
  void MarkNested() { nested_ = true; }
  int CompletedLoops() const { return completedLoops_; }
  double Elapsed(bool includeLoops) const;
  // Delay plus every cycle; a nested tween's endless loop counts as one cycle.
  double FullDuration() const;

  // One frame of a top-level tween.
  void Advance(double dt);
  // Moves a tween inside a sequence to `time` seconds from its place on the sequence's timeline
  // (its delay included). Silent moves (rewinds) apply values only and fire no callback.
  void GotoNested(double time, bool silent);
  // Kill, optionally jumping to the end first (see TweenHandle::Kill).
  void Kill(bool complete);

 protected:
  // Reads the start values (the first update after the delay). A speed-based kind turns its speed
  // into a duration here. Throwing kills the tween.
  virtual void Startup() {}
  // Shows one point of a cycle. u is the fraction of the cycle's own time, already mirrored for a
  // backward (yoyo) cycle; silent moves fire no callback (way points).
  virtual void Apply(int cycle, double u, bool silent) {}
  // A cycle that is followed by another has ended, on the way forward.
  virtual void CycleEnded(int cycle) {}

  bool Backward(int cycle) const { return loopType == LoopType::Yoyo && cycle % 2 == 1; }
  // The eased fraction of this tween's ease at cycle fraction u.
  double EaseOf(double u) const;
  // Calls a callback slot, logging what it throws at the engine boundary.
  void Fire(std::function<void()>& slot, const char* hook);
  void FireWaypoint(int index);
  // Runs a piece of the tween's own work (start read, value set); a throw is logged and kills it.
  template <class Fn>
  bool Safely(const char* hook, Fn&& fn) {
    try {
      fn();
      return true;
    } catch (...) {
      ReportAndKill(hook);
      return false;
    }
  }
  Runtime& GetRuntime() const { return runtime_; }

 private:
  void ReportAndKill(const char* hook);
  Component* GuardOwner() const;
  bool Begin(bool fireStart);
  bool ApplyCycle(int cycle, double timeInCycle, bool silent);

  Runtime& runtime_;
  Ref<Object> target_;
  bool hasTarget_ = false;
  bool killed_ = false;
  bool started_ = false;
  bool nested_ = false;
  bool complete_ = false;  // a nested tween resting at its end
  double delayElapsed_ = 0;
  double position_ = 0;     // time into the current cycle
  double nestedTime_ = -1;  // last time a sequence moved this tween to
  int completedLoops_ = 0;
};

}  // namespace engine::detail
