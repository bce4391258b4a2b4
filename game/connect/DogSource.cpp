// DogSource: the win run along the route and the hand-over to the waiting dog.
#include "game/connect/DogSource.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "game/connect/DogConnectManager.h"
#include "game/connect/DogTarget.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

// Carries a solved board through to the end of the level. The WinDC event's route becomes ground
// points in posMoves, and after a short delay a path tween moves the dog along them, turning it at
// way points and calling the manager's WinDC when it completes. Touching the waiting dog is a
// separate path, through the physics trigger, and does not end the level. The delayed start and
// LookAtPos both read posMoves, so it must not change during a run.
void DogSource::OnEnable() {
  if (listening_) return;
  EventDispatcher::Instance().RegisterListener<EventKey::WinDC>(this, &DogSource::OnAnimWin);
  listening_ = true;
}

void DogSource::OnDestroy() {
  if (listening_) EventDispatcher::Instance().RemoveListener<EventKey::WinDC>(this, &DogSource::OnAnimWin);
  listening_ = false;
}

void DogSource::OnAnimWin(const EventKey::WinDC& data) {
  if (engine::Animator* a = anim.Get()) a->SetFloat("MoveSpeed", 2.0f);
  posMoves.clear();
  // The route is flat: its y becomes world z at height 0, so (1, -2) gives (1, 0, -2).
  for (const engine::Vec3& p : data.listPos) posMoves.emplace_back(p.x, 0.0f, p.y);
  engine::Ref<DogSource> self(this);
  engine::Tweens::DelayedCall(kStartDelay, [self] {
    DogSource* dog = self.Get();
    if (!dog) return;
    if (dog->posMoves.empty()) {
      // A record without a route: nothing to run, the level still ends.
      DogConnectManager::Instance()->WinDC();
      return;
    }
    // Speed-based, so kRunSpeed is a speed and not a duration: a route of 6 units takes 3 seconds.
    engine::Tweens::Path(dog->GetTransform(), dog->posMoves, kRunSpeed, engine::PathType::Linear)
        .SetSpeedBased(true)
        .SetEase(engine::Ease::Linear)
        .OnWaypointChange([self](int index) {
          if (DogSource* d = self.Get()) d->LookAtPos(index);
        })
        .OnComplete([] { DogConnectManager::Instance()->WinDC(); });
  }).SetTarget(Owner());
}

void DogSource::LookAtPos(int waypointIndex) {
  if (waypointIndex < 0 || waypointIndex >= static_cast<int>(posMoves.size())) return;
  const engine::Vec3 to = posMoves[static_cast<size_t>(waypointIndex)];
  engine::Transform& t = GetTransform();
  // Already standing on the point: no direction to face.
  if (glm::length(t.Position() - to) < 1e-4f) return;
  t.LookAt(to);
}

void DogSource::OnTriggerEnter(engine::Collider& other) {
  if (!other.Owner().CompareTag("PetRescue")) return;
  DogTarget* waiting = other.Owner().GetComponent<DogTarget>();
  // The tagged collider may sit on a child of the waiting dog, so the parents are searched too.
  if (!waiting) waiting = other.Owner().GetComponentInParent<DogTarget>();
  if (waiting) waiting->OnRescue(GetTransform());
}
