// Tween: handle queries and setters, each a no-op on a tween that is no longer active.
#include "engine/tween/Tween.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/internal/TweenState.h"

namespace engine {

// Every query and setter goes through here. An expired pointer and a state that is no longer alive
// both give null, so callers need one test. The shared_ptr returned keeps the state in memory
// until the caller is done, even if the manager drops it meanwhile.
std::shared_ptr<detail::TweenState> TweenHandle::Lock() const {
  auto s = state_.lock();
  return s && s->Alive() ? s : nullptr;
}

bool TweenHandle::IsActive() const { return Lock() != nullptr; }

// Reads the tween's own flag only: a tween inside a paused sequence still reports true, and so
// does one waiting out its delay.
bool TweenHandle::IsPlaying() const {
  auto s = Lock();
  return s && !s->paused;
}

bool TweenHandle::IsStarted() const {
  auto s = Lock();
  return s && s->Started();
}

bool TweenHandle::IsNested() const {
  auto s = Lock();
  return s && s->Nested();
}

void TweenHandle::Kill(bool complete) {
  auto s = Lock();
  if (!s) return;
  if (s->Nested()) {
    Log::Warning("tween '" + s->id + "' is inside a sequence: kill the sequence instead");
    return;
  }
  s->Kill(complete);
}

void TweenHandle::Pause() {
  // Only a flag: TweenManager::Update skips a paused tween, so no time reaches it until Play
  // clears the flag.
  if (auto s = Lock()) s->paused = true;
}

void TweenHandle::Play() {
  if (auto s = Lock()) s->paused = false;
}

float TweenHandle::Elapsed(bool includeLoops) const {
  auto s = Lock();
  return s ? static_cast<float>(s->Elapsed(includeLoops)) : 0.0f;
}

float TweenHandle::Duration(bool includeLoops) const {
  auto s = Lock();
  if (!s) return 0.0f;
  if (!includeLoops) return static_cast<float>(s->duration);
  // Must come before the product, because endless is stored as -1: a 2 second cycle would
  // otherwise give -2 rather than infinity. With 3 loops the result is 6; the delay is not part of
  // it.
  if (s->loops < 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(s->duration * s->loops);
}

int TweenHandle::CompletedLoops() const {
  auto s = Lock();
  return s ? s->CompletedLoops() : 0;
}

std::string TweenHandle::Id() const {
  auto s = Lock();
  return s ? s->id : std::string();
}

// ---------------------------------------------------------------- settings

template <class Self>
Self& TweenSettings<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (auto s = Lock()) s->SetEase(ease, overshootOrAmplitude, period);
  // Returned even when the lock failed, so a chain of setters on a dead handle runs on as no-ops.
  return Me();
}

template <class Self>
Self& TweenSettings<Self>::SetDelay(float seconds) {
  if (auto s = Lock()) {
    // Before the start a negative delay is raised to 0, which means no wait.
    if (s->Started())
      Log::Warning("tween '" + s->id + "': a delay set after its start has no effect");
    else
      s->delay = std::max(0.0f, seconds);
  }
  return Me();
}

template <class Self>
Self& TweenSettings<Self>::SetLoops(int loops, LoopType type) {
  if (auto s = Lock()) {
    // Folds the input so that 0 is never stored: -5 becomes -1, 0 becomes 1 and 3 stays 3.
    // Duration relies on this, testing only the sign before it multiplies.
    s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    s->loopType = type;
  }
  return Me();
}

template <class Self>
Self& TweenSettings<Self>::SetUpdate(bool ignoreTimeScale) {
  if (auto s = Lock()) s->ignoreTimeScale = ignoreTimeScale;
  return Me();
}

template <class Self>
Self& TweenSettings<Self>::SetSpeedBased(bool speedBased) {
  if (auto s = Lock()) {
    // Refused once started, because by then the duration is no longer read as a speed.
    if (s->Started())
      Log::Warning("tween '" + s->id + "': speed-based set after its start has no effect");
    else
      s->speedBased = speedBased;
  }
  return Me();
}

template <class Self>
Self& TweenSettings<Self>::SetRelative(bool relative) {
  if (auto s = Lock()) s->relative = relative;
  return Me();
}

template <class Self>
Self& TweenSettings<Self>::SetId(std::string id) {
  // Ids need not be unique: TweenManager::Kill compares them for equality and kills each top-level
  // tween that matches.
  if (auto s = Lock()) s->id = std::move(id);
  return Me();
}

template <class Self>
Self& TweenSettings<Self>::SetTarget(const Object* target) {
  if (auto s = Lock()) s->SetTarget(target);
  return Me();
}

template <class Self>
Self& TweenSettings<Self>::OnStart(std::function<void()> fn) {
  // Each callback setter replaces the function set before it; callbacks do not add up.
  if (auto s = Lock()) s->onStart = std::move(fn);
  return Me();
}

template <class Self>
Self& TweenSettings<Self>::OnUpdate(std::function<void()> fn) {
  if (auto s = Lock()) s->onUpdate = std::move(fn);
  return Me();
}

template <class Self>
Self& TweenSettings<Self>::OnStepComplete(std::function<void()> fn) {
  if (auto s = Lock()) s->onStepComplete = std::move(fn);
  return Me();
}

template <class Self>
Self& TweenSettings<Self>::OnComplete(std::function<void()> fn) {
  if (auto s = Lock()) s->onComplete = std::move(fn);
  return Me();
}

template <class Self>
Self& TweenSettings<Self>::OnWaypointChange(std::function<void(int)> fn) {
  // Stored on the common state, so any kind of handle accepts it.
  if (auto s = Lock()) s->onWaypointChange = std::move(fn);
  return Me();
}

// The setters' bodies are in this source file, so other files can only link against the
// instantiations listed here. A new handle type built on TweenSettings needs its own line.
template class TweenSettings<Tween>;
template class TweenSettings<Sequence>;

}  // namespace engine
