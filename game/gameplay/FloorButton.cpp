// FloorButton: press bookkeeping per body and the cap tween of the hazard buttons.
#include "game/gameplay/FloorButton.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/GameplayQueries.h"

namespace {
// Tracks presses as one entry per body, each holding the colliders that body has inside, so Enter
// and Exit can tell a change of press from just another collider of the same body. Prune clears
// entries that no exit will ever close. MoveCap touches none of this list: it only starts the
// tween on the button's child.
constexpr float kCapSeconds = 0.15f;
constexpr int kCapChild = 1;

// A live reference is not enough: a collider that still exists but has left the physics world
// counts as gone too.
bool Gone(const engine::Ref<engine::Collider>& c) { return !c || !c->InWorld(); }
}  // namespace

bool FloorButton::Enter(engine::Collider& other) {
  engine::SceneObject* body = &GameplayQueries::BodyObject(other);
  for (Press& p : bodies_)
    if (p.body.Get() == body) {
      if (std::find(p.colliders.begin(), p.colliders.end(), engine::Ref<engine::Collider>(&other)) ==
          p.colliders.end())
        p.colliders.emplace_back(&other);
      return false;
    }
  bodies_.push_back({engine::Ref<engine::SceneObject>(body), {engine::Ref<engine::Collider>(&other)}});
  return true;
}

bool FloorButton::Exit(engine::Collider& other) {
  engine::SceneObject* body = &GameplayQueries::BodyObject(other);
  for (auto it = bodies_.begin(); it != bodies_.end(); ++it) {
    if (it->body.Get() != body) continue;
    auto& cs = it->colliders;
    cs.erase(std::remove(cs.begin(), cs.end(), engine::Ref<engine::Collider>(&other)), cs.end());
    // Vanished colliders are dropped here as well. If a body had A and B inside, B was destroyed
    // and A now leaves, the press ends at once and Prune will not count it again.
    cs.erase(std::remove_if(cs.begin(), cs.end(), Gone), cs.end());
    if (!cs.empty()) return false;
    bodies_.erase(it);
    return true;
  }
  return false;  // an exit of a body that never pressed (it was inside before the button existed)
}

int FloorButton::Prune() {
  int ended = 0;
  for (auto it = bodies_.begin(); it != bodies_.end();) {
    auto& cs = it->colliders;
    cs.erase(std::remove_if(cs.begin(), cs.end(), Gone), cs.end());
    if (cs.empty() || !it->body) {
      // erase returns the following entry, so only the other branch advances the iterator.
      it = bodies_.erase(it);
      ++ended;
    } else {
      ++it;
    }
  }
  return ended;
}

void FloorButton::MoveCap(engine::Component& button, bool wall, float height, bool& warned) {
  engine::Transform& t = button.GetTransform();
  if (t.ChildCount() <= kCapChild) {
    if (!warned)
      engine::Log::Warning("Button '" + button.Name() + "' has no cap (child 1); it presses without moving");
    warned = true;
    return;
  }
  engine::Transform& cap = t.GetChild(kCapChild);
  // The cap may be pressed again before it is back up: the newer move replaces the older one.
  engine::Tweens::Kill(cap);
  // The wall flag picks the space in which height is read.
  engine::Tween move = wall ? engine::Tweens::MoveLocalY(cap, height, kCapSeconds)
                            : engine::Tweens::MoveY(cap, height, kCapSeconds);
  move.SetEase(engine::Ease::Linear);
}
