// Sequence: the handle's building calls, passed on to the sequence's timeline.
#include "engine/tween/Sequence.h"

#include "engine/tween/internal/SequenceState.h"

namespace engine {

namespace {
// A Sequence handle is only ever made over a sequence's state (Tweens::NewSequence).
detail::SequenceState* AsSequence(const std::shared_ptr<detail::TweenState>& s) {
  // The cast is unchecked, so it holds only for a handle built over a SequenceState. The raw
  // pointer owns nothing: callers keep their locked shared_ptr in scope while they use it.
  return static_cast<detail::SequenceState*>(s.get());
}
}  // namespace

// The argument's weak pointer is locked directly, not through Lock(), so Alive() isn't asked here
// and a tween that no longer exists is passed on as null.
Sequence& Sequence::Append(const Tween& tween) {
  if (auto s = Lock()) AsSequence(s)->Append(tween.state_.lock());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (auto s = Lock()) AsSequence(s)->Join(tween.state_.lock());
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  if (auto s = Lock()) AsSequence(s)->Insert(atSeconds, tween.state_.lock());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto s = Lock()) AsSequence(s)->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto s = Lock()) AsSequence(s)->PrependInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto s = Lock()) {
    auto* seq = AsSequence(s);
    // The callback's time is fixed now: with 0.7 seconds built so far it sits at 0.7, and tweens
    // appended later don't push it back.
    seq->InsertCallback(seq->Length(), std::move(fn));
  }
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  if (auto s = Lock()) AsSequence(s)->InsertCallback(atSeconds, std::move(fn));
  return *this;
}

// Placed at time 0 without making room, so a PrependInterval called afterwards moves it later with
// the rest.
Sequence& Sequence::PrependCallback(std::function<void()> fn) {
  if (auto s = Lock()) AsSequence(s)->InsertCallback(0, std::move(fn));
  return *this;
}

}  // namespace engine
