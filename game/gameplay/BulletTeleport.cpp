// BulletTeleport: relays shots to its exit.
#include "game/gameplay/BulletTeleport.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/Bullet.h"
#include "game/gameplay/GameplayTags.h"

void BulletTeleport::OnTriggerEnter(engine::Collider& other) {
  if (!other.Owner().CompareTag(GameplayTags::kBullet)) return;
  engine::SceneObject* exit = TeleportExit.Get();
  if (!exit) {
    // A portal with nowhere to send the shot swallows it like any other.
    if (!warnedExit_)
      engine::Log::Warning("BulletTeleport '" + Name() +
                           "' has no TeleportExit; shots entering it go nowhere");
    warnedExit_ = true;
    return;
  }
  engine::Transform& t = exit->GetTransform();
  Bullet::Spawn(*this, bullet, t.Position() + engine::Vec3(1.0f, 0.0f, 0.0f), t.Rotation(),
                t.Forward() * kExitSpeed, &t);
}
