// PhysicsWorld: the runtime's physics service: the fixed-step simulation, contact reports, layers, queries.
//
// One per runtime (runtime.GetService<PhysicsWorld>()). Each fixed step, after the fixed-step
// hooks, it moves bodies whose transforms code has changed, steps the simulation, writes the poses
// of dynamic bodies back to their transforms, compares the touching pairs with the previous step's
// and then calls the trigger and collision hooks (never from inside the physics library).
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
namespace detail {
class WorldImpl;
}

// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

class PhysicsWorld final : public Service {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(Runtime& runtime) { return runtime.GetService<PhysicsWorld>(); }

  // --- Settings ---
  Vec3 Gravity() const;
  void SetGravity(const Vec3& gravity);
  // The layer matrix: whether colliders on two layers touch at all (default: every pair does).
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayerCollision(int layerA, int layerB) const;
  // Stops (or restores) contacts between two colliders for as long as both exist.
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
  bool IsIgnoringCollision(const Collider& a, const Collider& b) const;

  // --- Queries (their own layer mask; the layer matrix does not apply; see SyncTransforms) ---
  // Every collider touching or inside the sphere, in creation order.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = LayerMask::All(),
                                       QueryTriggers triggers = QueryTriggers::Collide);
  // The nearest collider the ray enters within maxDistance. A collider that contains the origin is
  // not hit. The direction need not be of unit length.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
               LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::Collide);
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
               LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::Collide);
  // Every collider the ray enters, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                     LayerMask mask = LayerMask::All(),
                                     QueryTriggers triggers = QueryTriggers::Collide);

  // --- Stepping ---
  // One physics step of dt seconds with its contact reports. The runtime calls it once per fixed step.
  void Simulate(float dt);
  // Queries see colliders where the last step (or SyncTransforms) left them: bodies where the
  // simulation put them, and transforms moved by code since then not yet. Colliders enabled or
  // made since are found at once, where they are. SyncTransforms brings every pose and field up to
  // date now; with auto-sync on, every query does that first. It is off by default because it
  // reads every collider's transforms: a query then costs some microseconds instead of some
  // tens of nanoseconds.
  void SyncTransforms();
  bool AutoSyncTransforms() const;
  void SetAutoSyncTransforms(bool on);

  // Bodies and colliders now taking part.
  int BodyCount() const;
  int ColliderCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class RayBatch;
  detail::WorldImpl& Impl() { return *impl_; }

  Runtime& runtime_;
  std::unique_ptr<detail::WorldImpl> impl_;
  int phaseHandler_ = 0;
};

}  // namespace engine
