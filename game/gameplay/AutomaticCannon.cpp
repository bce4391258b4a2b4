// AutomaticCannon: the burst timer and the launch.
#include "game/gameplay/AutomaticCannon.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/Bullet.h"
#include "game/gameplay/GameplayTags.h"

// Adds up frame time until delayShoot is reached, fires, queues the second shot and counts again
// from zero. Both shots go through Shoot, which without a muzzle warns once and launches nothing.
void AutomaticCannon::Update() {
  countTime += GetRuntime().DeltaTime();
  if (countTime < delayShoot) return;
  Shoot();
  // The delayed call holds a handle and checks it, since the turret may be gone by the time it
  // runs.
  engine::Ref<AutomaticCannon> self(this);
  engine::Tweens::DelayedCall(kBurstGap, [self] {
    if (AutomaticCannon* turret = self.Get()) turret->Shoot();
  }).SetTarget(this);
  // The overshoot is dropped: with a delay of 1.5, reaching 1.52 restarts at 0, not 0.02.
  countTime = 0.0f;
}

void AutomaticCannon::Shoot() {
  engine::Transform* muzzle = bulletCre.Get();
  if (!muzzle) {
    if (!warnedMuzzle_)
      engine::Log::Warning("AutomaticCannon '" + Name() + "' has no bulletCre; it cannot fire");
    warnedMuzzle_ = true;
    return;
  }
  if (engine::Animator* a = anim.Get()) a->SetTrigger(AnimParams::kShoot);
  Bullet::Spawn(*this, bullet, muzzle->Position(), muzzle->Rotation(), muzzle->Forward() * forceShoot);
}
