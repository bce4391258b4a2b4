// TweenManager: the runtime service that owns every running tween and advances them each frame.
//
// It plays in the runtime's animate step (step 5 of the frame, with the routines): each tween
// moves by the frame's scaled delta, or by the unscaled delta when it ignores the time scale.
// Game code reaches it through the Tweens factories; tests and tools may use it directly.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class Object;

namespace detail {
class TweenState;
}

class TweenManager : public Service {
 public:
  explicit TweenManager(Runtime& runtime);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  Runtime& GetRuntime() const { return runtime_; }

  // Takes a new tween. Made during the animate step, it first plays in the next frame's.
  void Add(std::shared_ptr<detail::TweenState> tween);

  // Each returns the number of tweens killed (see TweenHandle::Kill for `complete`).
  int Kill(const Object& target, bool complete = false);
  int Kill(std::string_view id, bool complete = false);
  int KillAll(bool complete = false);
  // Top-level tweens still playing or waiting (a sequence counts once).
  int ActiveCount() const;

  // One frame of every tween; the runtime calls it in its animate step.
  void Update();

 private:
  template <class Match>
  int KillWhere(Match match, bool complete);

  Runtime& runtime_;
  int phaseHandler_ = 0;
  bool updating_ = false;
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
  std::vector<std::shared_ptr<detail::TweenState>> added_;  // made during Update
};

}  // namespace engine
