// Rigidbody: joining and leaving the physics world, velocities, forces and move requests.
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

namespace {
// Velocity and pose calls branch on slot_: while it is set they work on the body in the world, and
// while it is null they fall back to the kept velocities or the object's transform; a force given
// then is dropped. Enabling hands the body to the world, and disabling or destruction takes it
// out. Setters first turn away NaN or infinite input with a logged warning, through a helper that
// returns true so that it can close the guard condition.
bool Refuse(const Rigidbody& body, const char* what) {
  Log::Warning("rigid body on '" + body.Name() + "': " + what + " is not a number; ignored");
  return true;
}
}  // namespace

Rigidbody::~Rigidbody() {
  // world_ starts null, so destroying a body that was never enabled touches no world.
  if (world_) world_->Impl().RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld& world = PhysicsWorld::Of(GetRuntime());
  world.Impl().AddBody(*this, world);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Impl().RemoveBody(*this);
}

Vec3 Rigidbody::Velocity() const { return slot_ ? detail::ToGlm(slot_->rb->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const Vec3& velocity) {
  if (!detail::IsFinite(velocity) && Refuse(*this, "the velocity")) return;
  if (slot_)
    world_->Impl().SetVelocity(*slot_, velocity);
  else
    velocity_ = velocity;
}

Vec3 Rigidbody::AngularVelocity() const {
  return slot_ ? detail::ToGlm(slot_->rb->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
  if (!detail::IsFinite(velocity) && Refuse(*this, "the angular velocity")) return;
  if (slot_)
    world_->Impl().SetAngularVelocity(*slot_, velocity);
  else
    angularVelocity_ = velocity;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!detail::IsFinite(force) && Refuse(*this, "the force")) return;
  if (slot_) world_->Impl().AddForce(*slot_, force, mode);
}

void Rigidbody::MovePosition(const Vec3& position) {
  if (!detail::IsFinite(position) && Refuse(*this, "the position")) return;
  if (!slot_) {
    GetTransform().SetPosition(position);
    return;
  }
  // Only records the request in the slot; a second call before the world takes it up replaces the
  // first target.
  slot_->hasMovePosition = true;
  slot_->movePosition = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  if (!detail::IsFinite(rotation) && Refuse(*this, "the rotation")) return;
  if (!slot_) {
    GetTransform().SetRotation(rotation);
    return;
  }
  slot_->hasMoveRotation = true;
  slot_->moveRotation = rotation;
}

// In the world this is the simulation's pose, so a target still waiting from MovePosition does not
// show here yet.
Vec3 Rigidbody::Position() const {
  return slot_ ? detail::ToGlm(slot_->rb->getWorldTransform().getOrigin()) : GetTransform().Position();
}

Quat Rigidbody::Rotation() const {
  return slot_ ? detail::ToGlm(slot_->rb->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

}  // namespace engine
