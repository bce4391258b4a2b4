// TweenManager: the list of running tweens, the per-frame pass and kills by target or id.
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/tween/internal/TweenState.h"

namespace engine {

TweenManager::TweenManager(Runtime& runtime) : runtime_(runtime) {
  phaseHandler_ = runtime_.AddPhaseHandler(Phase::Animate, [this] { Update(); });
}

TweenManager::~TweenManager() { runtime_.RemovePhaseHandler(phaseHandler_); }

void TweenManager::Add(std::shared_ptr<detail::TweenState> tween) {
  if (!tween) return;
  (updating_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenManager::Update() {
  const double scaled = runtime_.DeltaTime();
  const double unscaled = runtime_.UnscaledDeltaTime();
  updating_ = true;
  // Tweens made during the pass wait in added_, so this list neither grows nor moves meanwhile.
  for (const auto& t : tweens_) {
    if (t->Killed() || t->Nested() || t->paused) continue;
    t->Advance(t->ignoreTimeScale ? unscaled : scaled);
  }
  updating_ = false;
  std::erase_if(tweens_, [](const auto& t) { return t->Killed() || t->Nested(); });
  for (auto& t : added_) tweens_.push_back(std::move(t));
  added_.clear();
}

template <class Match>
int TweenManager::KillWhere(Match match, bool complete) {
  // Completing runs callbacks that may make or kill tweens: work on a copy of the list.
  std::vector<std::shared_ptr<detail::TweenState>> all = tweens_;
  all.insert(all.end(), added_.begin(), added_.end());
  int killed = 0;
  for (const auto& t : all) {
    if (t->Killed() || t->Nested() || !match(*t)) continue;
    t->Kill(complete);
    ++killed;
  }
  return killed;
}

int TweenManager::Kill(const Object& target, bool complete) {
  const Object* transform = nullptr;
  if (auto* o = dynamic_cast<const SceneObject*>(&target)) transform = &o->GetTransform();
  return KillWhere(
      [&](const detail::TweenState& t) {
        const Object* on = t.Target();
        return on && (on == &target || on == transform);
      },
      complete);
}

int TweenManager::Kill(std::string_view id, bool complete) {
  return KillWhere([id](const detail::TweenState& t) { return t.id == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
  return KillWhere([](const detail::TweenState&) { return true; }, complete);
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (const auto* list : {&tweens_, &added_})
    for (const auto& t : *list)
      if (t->Alive() && !t->Nested()) ++n;
  return n;
}

}  // namespace engine
