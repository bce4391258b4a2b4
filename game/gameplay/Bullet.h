// Bullet: a cannon shot: stuns officers, may kill the cat, explodes on contact, opens box walls.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace engine {
class Collider;
class MeshRenderer;
class SceneObject;
class Transform;
}  // namespace engine

// The shot's root is tagged "Bullet" (buttons and shot portals know it by that) and carries a rigid
// body. After exploding it takes no further part: its body stops and its colliders go off, so the
// 0.2 s of explosion neither presses buttons nor explodes again on whatever it bounces into.
class Bullet : public engine::Component {
 public:
  // A copy of a shot template in the scene of `shooter` (so it goes with that scene), placed and
  // launched. With a parent the copy is made under it. nullptr, with a warning naming the shooter,
  // when the template is missing; a template without a rigid body is placed but does not fly.
  static engine::SceneObject* Spawn(const engine::Component& shooter, const engine::AssetPath& templatePath,
                                    const engine::Vec3& position, const engine::Quat& rotation,
                                    const engine::Vec3& velocity, engine::Transform* parent = nullptr);

  bool Exploded() const { return exploded_; }
  bool CanHitPlayer() const { return canHitPlayer; }

  void OnCollisionEnter(engine::Collider& other) override;
  void OnTriggerEnter(engine::Collider& other) override;

  // The shot kills the cat; false for the cat's own shots.
  bool canHitPlayer = true;

 private:
  friend void RegisterGameplayHazardComponents();
  void Explode();
  void Vanish();

  engine::Ref<engine::MeshRenderer> mesh;
  engine::Ref<engine::SceneObject> mesh2;
  engine::Ref<engine::SceneObject> explore;
  bool exploded_ = false;
};
