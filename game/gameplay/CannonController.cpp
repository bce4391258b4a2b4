// CannonController: the standing-still timer, the tap shot and the launch.
#include "game/gameplay/CannonController.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/gameplay/Bullet.h"
#include "game/gameplay/GameplayTags.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

// Fires shots by two routes that meet in Shoot: a timer that Update feeds through CountStill, and
// a tap event heard from Start to OnDestroy. Both routes need SpeedCat to be exactly 0. Shoot
// finds the muzzle, sets the animator's trigger and hands Bullet::Spawn the result of
// LaunchVelocity.
void CannonController::Start() {
  // Heard from the first time the cannon is shown until it is destroyed, hidden or not.
  EventDispatcher::Instance().RegisterListener<EventKey::TapControl>(this, &CannonController::TapShoot);
  listening_ = true;
}

void CannonController::OnDestroy() {
  // Without a Start there is no registration to undo.
  if (listening_)
    EventDispatcher::Instance().RemoveListener<EventKey::TapControl>(this, &CannonController::TapShoot);
}

void CannonController::Update() { CountStill(GetRuntime().DeltaTime()); }

void CannonController::CountStill(float seconds) {
  // Moving pauses the count without resetting it.
  if (SpeedCat != 0.0f) return;
  countTime += seconds;
  if (countTime >= delayShoot) {
    Shoot();
    // The excess is dropped: with a delay of 1, a count of 1.01 restarts at 0, not 0.01.
    countTime = 0.0f;
  }
}

void CannonController::TapShoot() {
  // countTime is left alone, so a tap at 0.9 can be followed by a timed shot 0.1 seconds later.
  if (SpeedCat == 0.0f) Shoot();
}

engine::Vec3 CannonController::LaunchVelocity() const {
  const engine::Transform* muzzle = ShotPoint.Get();
  return muzzle ? muzzle->Up() * BlastPower : engine::Vec3(0.0f);
}

void CannonController::Shoot() {
  engine::Transform* muzzle = ShotPoint.Get();
  if (!muzzle) {
    if (!warnedMuzzle_)
      engine::Log::Warning("CannonController '" + Name() + "' has no ShotPoint; it cannot fire");
    warnedMuzzle_ = true;
    return;
  }
  if (engine::Animator* a = anim.Get()) a->SetTrigger(AnimParams::kShoot);
  Bullet::Spawn(*this, Cannonball, muzzle->Position(), engine::Quat(1, 0, 0, 0), LaunchVelocity());
}
