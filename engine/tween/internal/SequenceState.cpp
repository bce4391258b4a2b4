// SequenceState: building the timeline and moving it forward and back.
#include "engine/tween/internal/SequenceState.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::detail {

namespace {
// Keeps tweens and callbacks sorted by start time and plays them by moving a cursor along that
// timeline. The building methods fix the items and the total duration before the start; afterwards
// Apply and CycleEnded turn the sequence's own clock into timeline times for Goto. Goto compares
// each time with the cursor to choose the direction and to decide which callbacks are newly
// passed. This tolerance absorbs rounding in those comparisons.
constexpr double kEps = 1e-6;
}  // namespace

// The length starts at zero and grows as items are placed. Linear replaces the base default so
// that the timeline runs at an even pace.
SequenceState::SequenceState(Runtime& runtime) : TweenState(runtime, 0.0) { ease = Ease::Linear; }

bool SequenceState::CanChange(const char* what) const {
  if (Killed()) return false;
  if (Started()) {
    Log::Warning(std::string("sequence '") + id + "': cannot " + what + " once it has started");
    return false;
  }
  return true;
}

// Endless and speed-based tweens only draw a warning and are still accepted; the other cases
// refuse the tween.
bool SequenceState::CanHold(const std::shared_ptr<TweenState>& tween) const {
  if (!tween || tween->Killed()) {
    Log::Warning("sequence '" + id + "': cannot add a tween that is no longer active");
    return false;
  }
  if (tween.get() == this) {
    Log::Warning("sequence '" + id + "': cannot add a sequence to itself");
    return false;
  }
  if (tween->Nested()) {
    Log::Warning("sequence '" + id + "': tween '" + tween->id + "' is already inside a sequence");
    return false;
  }
  if (tween->Started()) {
    Log::Warning("sequence '" + id + "': tween '" + tween->id + "' has already started");
    return false;
  }
  if (tween->loops < 0)
    Log::Warning("sequence '" + id + "': tween '" + tween->id +
                 "' loops endlessly; inside a sequence it plays once");
  if (tween->speedBased)
    Log::Warning("sequence '" + id + "': tween '" + tween->id +
                 "' is speed-based; inside a sequence its speed is read as seconds");
  return true;
}

void SequenceState::AddItem(Item item) {
  // upper_bound puts a new item after those with the same start, so equal starts play in the order
  // of adding.
  auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](double t, const Item& i) { return t < i.start; });
  items_.insert(at, std::move(item));
}

void SequenceState::Place(double at, const std::shared_ptr<TweenState>& tween) {
  tween->MarkNested();
  // Cleared so that the tween's startup does not convert its duration later, which would
  // invalidate the length computed below.
  tween->speedBased = false;
  lastStart_ = at;
  // On a 3 second timeline, a tween placed at 1 that lasts 1.5 leaves the length at 3, while one
  // that lasts 4 extends it to 5.
  duration = std::max(duration, at + tween->FullDuration());
  AddItem({at, tween, {}});
}

bool SequenceState::Append(const std::shared_ptr<TweenState>& tween) {
  if (!CanChange("append") || !CanHold(tween)) return false;
  Place(duration, tween);
  return true;
}

bool SequenceState::Join(const std::shared_ptr<TweenState>& tween) {
  if (!CanChange("join") || !CanHold(tween)) return false;
  Place(lastStart_, tween);
  return true;
}

bool SequenceState::Insert(double at, const std::shared_ptr<TweenState>& tween) {
  if (!CanChange("insert") || !CanHold(tween)) return false;
  Place(std::max(0.0, at), tween);
  return true;
}

bool SequenceState::AppendInterval(double seconds) {
  if (!CanChange("append an interval")) return false;
  // lastStart_ stays put, so a following Join still lines up with the last placed tween, not with
  // the gap.
  duration += std::max(0.0, seconds);
  return true;
}

bool SequenceState::PrependInterval(double seconds) {
  if (!CanChange("prepend an interval")) return false;
  seconds = std::max(0.0, seconds);
  // Shifting all starts equally keeps the list sorted.
  for (Item& i : items_) i.start += seconds;
  lastStart_ += seconds;
  duration += seconds;
  return true;
}

bool SequenceState::InsertCallback(double at, std::function<void()> fn) {
  if (!CanChange("add a callback")) return false;
  at = std::max(0.0, at);
  duration = std::max(duration, at);
  AddItem({at, nullptr, std::move(fn)});
  return true;
}

void SequenceState::Goto(double time, bool silent) {
  if (time >= cursor_) {
    const double from = cursor_;
    for (size_t i = 0; i < items_.size() && !Killed(); ++i) {
      Item& item = items_[i];
      // The sort order is what allows stopping at the first item not yet due.
      if (item.start > time + kEps) break;  // not reached yet, nor anything after it
      if (item.tween) {
        item.tween->GotoNested(time - item.start, silent);
      } else if (!silent && item.start > from + kEps) {
        // Only callbacks passed since the last move fire. The cursor's initial -1 lets one at time
        // 0 fire, and once the cursor is at 0 it does not repeat.
        Fire(item.callback, "sequence callback");
      }
    }
  } else {
    // Backward: only what the timeline had reached, latest first; no callbacks.
    for (size_t i = items_.size(); i-- > 0 && !Killed();) {
      Item& item = items_[i];
      // Items beyond the cursor were not reached and are left alone. For the rest the time may be
      // negative, which makes the tween restore its start values.
      if (item.tween && item.start <= cursor_ + kEps) item.tween->GotoNested(time - item.start, true);
    }
  }
  cursor_ = time;
}

void SequenceState::Apply(int cycle, double u, bool silent) {
  // The ease bends the whole timeline; a curve that overshoots is held at the timeline's ends.
  const double time = std::clamp(EaseOf(u), 0.0, 1.0) * duration;
  Goto(time, silent);
  if (silent && time <= 0) cursor_ = -1;  // rewound to its start: time 0 plays again, callbacks too
}

void SequenceState::CycleEnded(int cycle) {
  if (Backward(cycle)) {
    Goto(0, false);
  } else {
    // Plays whatever a long frame skipped, so that callbacks near the end still fire.
    Goto(duration, false);
    if (loopType == LoopType::Yoyo) return;  // the next cycle plays back from here
    // Going to -1 puts even items at time 0 before their start. At 0, a zero-length tween there
    // would still count as complete and not play again.
    Goto(-1, true);                          // a restarted cycle plays from the very start again
  }
  cursor_ = -1;  // time 0 is reached again, with its callbacks
}

}  // namespace engine::detail
