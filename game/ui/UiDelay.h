// UiDelay: the screens' delayed calls: on real (unscaled) time, and dropped silently when the
// object that asked for them is destroyed first.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

inline engine::Tween UiDelay(engine::Component& owner, float seconds, std::function<void()> fn) {
  return engine::Tweens::DelayedCall(seconds, std::move(fn), true).SetTarget(owner.Owner());
}
