// Bullet: spawning shots, their contacts and their explosion.
#include "game/gameplay/Bullet.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/flow/SoundManager.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/GameplayQueries.h"
#include "game/gameplay/GameplayTags.h"
#include "game/gameplay/LossCause.h"
#include "game/platform/Vibration.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

namespace {
// Places and launches a shot, then turns its contacts into one of two endings. OnCollisionEnter
// sorts a contact by tag and finishes in Explode, in Vanish, or in neither when the shot meets a
// cat it may not hurt. Both endings set exploded_ before anything else and both contact handlers
// test it first, so a shot ends only once. Explode keeps the object alive for kExplosionSeconds to
// show the burst, while Vanish switches it off at once.
constexpr float kExplosionSeconds = 0.2f;
}

engine::SceneObject* Bullet::Spawn(const engine::Component& shooter, const engine::AssetPath& templatePath,
                                   const engine::Vec3& position, const engine::Quat& rotation,
                                   const engine::Vec3& velocity, engine::Transform* parent) {
  engine::Runtime& runtime = shooter.GetRuntime();
  const engine::Template* tpl =
      templatePath.Empty() ? nullptr : runtime.GetResources().LoadTemplate(templatePath.path);
  if (!tpl) {
    engine::Log::Warning("'" + shooter.Name() + "' (" + shooter.TypeName() + ") has no shot template '" +
                         templatePath.path + "'; nothing is fired");
    return nullptr;
  }
  engine::SceneObject* shot = nullptr;
  if (parent) {
    shot = runtime.GetResources().Instantiate(*tpl, position, rotation, parent);
  } else {
    // A root of the shooter's own scene: the shot goes when the level's scene is unloaded.
    shot = engine::SceneFile::Instantiate(runtime, *tpl, shooter.Owner().GetScene(), nullptr);
    if (shot) {
      // This way of instantiating takes no pose, so the pose is set here, ahead of Release and of
      // the velocity below.
      shot->GetTransform().SetPositionAndRotation(position, rotation);
      runtime.Release(*shot);
    }
  }
  if (!shot) return nullptr;
  if (engine::Rigidbody* body = shot->GetComponent<engine::Rigidbody>()) {
    body->SetVelocity(velocity);
  } else {
    // The shot is still returned, so a non-null result does not prove that it flies.
    engine::Log::Warning("'" + shooter.Name() + "': shot template '" + templatePath.path +
                         "' has no rigid body; the shot stays where it was made");
  }
  return shot;
}

void Bullet::OnCollisionEnter(engine::Collider& other) {
  if (exploded_ || !Owner().ActiveInHierarchy()) return;
  engine::SceneObject& o = GameplayQueries::BodyObject(other);
  // An officer does not end the handler: the shot stuns and then falls through to Explode, with or
  // without an EnemyBase.
  if (o.CompareTag(GameplayTags::kPolice)) {
    if (EnemyBase* officer = o.GetComponentInParent<EnemyBase>())
      officer->Electrized();
    else
      engine::Log::Warning("Bullet '" + Name() + "': '" + o.Name() +
                           "' is tagged Police but has no EnemyBase");
  }
  // Tested before the explosion, so a shot ending here shows no burst and makes no sound.
  if (o.CompareTag(GameplayTags::kBulletPortal)) {
    Vanish();
    return;
  }
  if (o.CompareTag(GameplayTags::kPlayer)) {
    // A shot that may not hurt the cat stays live after touching it and can still explode on a
    // later contact.
    if (!canHitPlayer) return;
    // Noted before the event goes out, so the cause is already in place when listeners of
    // PlayerElectrized run.
    LossCauses::Note(LossCause::Shot);
    EventDispatcher::Instance().Dispatch(EventKey::PlayerElectrized{});
  }
  Explode();
}

void Bullet::OnTriggerEnter(engine::Collider& other) {
  if (exploded_) return;
  // Passing through does not end the shot; it flies on, and each tagged collider it enters raises
  // the event again.
  if (other.Owner().CompareTag(GameplayTags::kBulletCanPass))
    EventDispatcher::Instance().Dispatch(EventKey::EatFood{});
}

void Bullet::Explode() {
  exploded_ = true;
  SoundManager::Instance()->PlayExploreRocket();
  if (engine::MeshRenderer* body = mesh.Get()) body->SetEnabled(false);
  GameplayQueries::SetActive(mesh2, false);
  GameplayQueries::SetActive(explore, true);
  // Out of the physics world, body and colliders, where it burst.
  if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
    body->SetVelocity(engine::Vec3(0.0f));
    body->SetEnabled(false);
  }
  for (engine::Collider* c : Owner().GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
  // The callback holds a Ref and not a bare pointer: if the shot is destroyed during the delay,
  // Get gives null and nothing is destroyed twice.
  engine::Ref<Bullet> self(this);
  engine::Tweens::DelayedCall(
      kExplosionSeconds,
      [self] {
        if (Bullet* b = self.Get()) b->GetRuntime().Destroy(b->Owner());
      },
      /*ignoreTimeScale=*/false)
      .SetTarget(this);
  Vibration::Vibrate();
}

void Bullet::Vanish() {
  exploded_ = true;
  // Out of the world at once (the rest of this step's contacts skip it), gone at the frame's end.
  Owner().SetActive(false);
  GetRuntime().Destroy(Owner());
}
