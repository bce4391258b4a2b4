// SequenceState: the timeline of a sequence (held tweens and callbacks at their start times).
//
// Internal to engine/tween. The sequence's own clock (delay, ease, loops) is the TweenState's; each
// point of a cycle is a time on the timeline, and the held tweens are moved to it in timeline order
// (reverse order when going back, so that the earliest start values are the ones left showing).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/internal/TweenState.h"

namespace engine::detail {

class SequenceState final : public TweenState {
 public:
  explicit SequenceState(Runtime& runtime);

  // False (with a warning naming why) when the item cannot be added.
  bool Append(const std::shared_ptr<TweenState>& tween);
  bool Join(const std::shared_ptr<TweenState>& tween);
  bool Insert(double at, const std::shared_ptr<TweenState>& tween);
  bool AppendInterval(double seconds);
  bool PrependInterval(double seconds);
  bool InsertCallback(double at, std::function<void()> fn);
  double Length() const { return duration; }

 protected:
  void Apply(int cycle, double u, bool silent) override;
  void CycleEnded(int cycle) override;

 private:
  struct Item {
    double start = 0;
    std::shared_ptr<TweenState> tween;  // or else a callback
    std::function<void()> callback;
  };
  bool CanChange(const char* what) const;
  bool CanHold(const std::shared_ptr<TweenState>& tween) const;
  void Place(double at, const std::shared_ptr<TweenState>& tween);
  void AddItem(Item item);
  // Moves the timeline to `time`, applying what lies between the last time and this one.
  void Goto(double time, bool silent);

  std::vector<Item> items_;  // by start time, then by order of adding
  double lastStart_ = 0;     // where Join places
  double cursor_ = -1;       // timeline time last shown; before 0 until the first show
};

}  // namespace engine::detail
