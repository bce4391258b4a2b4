// PhysicsComponents: registers the physics component types so scene and template files can name them.
#pragma once

namespace engine {

// BoxCollider, SphereCollider, CapsuleCollider (fields center, isTrigger and their sizes) and
// Rigidbody (mass, drag, angularDrag, useGravity, isKinematic, freezeRotation, constraints).
// Call at start-up, before loading scenes; later calls do nothing.
void RegisterPhysicsComponents();

}  // namespace engine
