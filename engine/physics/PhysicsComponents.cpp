// PhysicsComponents: the file names and fields of the physics components.
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/RegistryBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {
// Registers the physics components under their file names. The helper adds the two fields that
// Collider itself holds and returns the builder by value, so each collider type can chain its own
// size fields onto it. A new collider shape should go through it to get the shared fields as well.
template <class T>
TypeBuilder<T> RegisterCollider(const char* name) {
  return std::move(
      RegisterComponent<T>(name).Field("center", &Collider::center).Field("isTrigger", &Collider::isTrigger));
}
}  // namespace

void RegisterPhysicsComponents() {
  // Registering a name again would replace its type record under components already made.
  static bool registered = false;
  // The flag is a plain bool without a lock, so the first call should come from one thread.
  if (registered) return;
  registered = true;
  RegisterCollider<BoxCollider>("BoxCollider").Field("size", &BoxCollider::size);
  RegisterCollider<SphereCollider>("SphereCollider").Field("radius", &SphereCollider::radius);
  RegisterCollider<CapsuleCollider>("CapsuleCollider")
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
  // Registered directly, because a Rigidbody has no Collider base whose fields the helper could
  // add.
  RegisterComponent<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("freezeRotation", &Rigidbody::freezeRotation)
      .Field("constraints", &Rigidbody::constraints);
}

}  // namespace engine
