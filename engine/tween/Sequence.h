// Sequence: a timeline of tweens, intervals and callbacks that plays as one tween.
//
//   Tweens::NewSequence()
//       .Append(Tweens::MoveLocalY(t, 0.1f, 0.1f))
//       .Append(Tweens::Rotate(t, {0, 90, 0}, 0.2f, RotateMode::WorldAxisAdd))
//       .AppendInterval(0.5f)
//       .AppendCallback([] { ... })
//       .SetLoops(2, LoopType::Yoyo);
//
// Build a sequence in the call that makes it, before it first plays (its next animate step); a
// tween takes its options (delay, loops, ease) before it is added. The sequence then drives what it
// holds: its ease (Linear by default) and loops apply to the whole timeline, and its complete fires
// once, after its last cycle. Each held tween reads its start values when the timeline first reaches
// it. Callbacks of what it holds fire as the timeline plays forward over them; moving backward (a
// yoyo cycle, a curve that turns back) only sets values. A held tween's endless loop plays once.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public TweenSettings<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::weak_ptr<detail::TweenState> state) : TweenSettings(std::move(state)) {}
  // The same tween as a plain handle (to keep it in a Tween field, or nest it in another sequence).
  operator Tween() const { return Tween(state_); }

  // At the end of the timeline.
  Sequence& Append(const Tween& tween);
  // At the same time as the last appended, joined or inserted item.
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  // Moves everything already in the sequence later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
  Sequence& PrependCallback(std::function<void()> fn);
};

}  // namespace engine
