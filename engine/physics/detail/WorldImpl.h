// WorldImpl: the physics world's inside: the Bullet world, one slot per body and collider, the rules of
// which pairs touch, the touching pairs of the last step, and the queries.
//
// Sections: slots · the world · registration · syncing · stepping · contact reports · queries.
//
// Structure is kept in two layers. The logical one (which colliders a body owns, each collider's
// serial) changes at once when components are enabled, disabled or destroyed, so that
// AttachedRigidbody() and the "no callback names a gone collider" rule hold immediately. The Bullet
// one (shapes, compounds, objects in the world) is brought up to date lazily by Sync(), before
// every step and every query, so that a burst of changes costs one rebuild.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayBatch.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ColliderGeometry.h"
#include "engine/physics/detail/ShapeGeometry.h"

namespace engine {
class Runtime;
class Transform;
class Collider;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

class WorldImpl;
struct BodySlot;
struct ColliderSlot;

// ---------------------------------------------------------------- slots

// What a Bullet collision object stands for (its user pointer): a body's compound, or one collider.
struct ProxyTag {
  BodySlot* body = nullptr;
  ColliderSlot* collider = nullptr;
};

// A collider with no body watches its transform and every one above it (its chain): a change
// marks it moved, and the step looks again at moved ones only, so a level's walls cost nothing
// while they stand still. One that rides on a body is read every step, as the body is.
struct ColliderSlot final : TransformWatcher {
  Collider* collider = nullptr;
  WorldImpl* world = nullptr;
  uint64_t serial = 0;        // this registration; events carry it
  BodySlot* owner = nullptr;  // the nearest body at or above the collider's object

  // What the Bullet side was built from.
  ShapeParams params;
  Vec3 scale{1.0f};
  int layer = 0;
  ShapeGeometry dims;           // scaled dimensions; the pose comes from Bullet
  uint64_t stamp = 0;           // transforms from the collider up to its owner (or the root)
  uint64_t ownerStructure = 0;  // the runtime's structure version when its body was last looked for

  // The Bullet side. A solid collider of a body is a child of the body's compound; every other
  // collider (static, or a trigger, attached or not) is its own collision object.
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
  ProxyTag tag;
  bool objectInWorld = false;
  int childIndex = -1;
  btTransform local = btTransform::getIdentity();  // pose relative to the owner body

  bool needsShape = true;
  bool needsPose = true;
  bool warnedSize = false;
  bool warnedPose = false;

  // The world shape of a collider with no body, kept from one change of its pose or shape to the
  // next: queries read it over and over (a view cone's rays every drawn frame), and reading a
  // rotation back out of Bullet's matrix each time is dear. Cleared by UpdatePose and BuildShape.
  mutable ShapeGeometry staticGeometry;
  mutable Bounds staticBounds;
  mutable bool staticGeometryKept = false;

  std::vector<Transform*> watched;  // the chain watched, from the collider's transform up
  bool moved = false;               // a watched transform changed since the last look

  void TransformChanged(Transform& transform) override;
  void TransformGone(Transform& transform) override;

  bool Trigger() const { return params.trigger; }
  bool CompoundChild() const { return owner && !params.trigger; }
  // The shape where Bullet has it now, and the box around it.
  ShapeGeometry Geometry() const;
  Bounds WorldBounds() const;
};

struct BodySlot {
  Rigidbody* body = nullptr;
  WorldImpl* world = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  ProxyTag tag;
  bool inWorld = false;
  bool everBuilt = false;
  bool needsRebuild = true;
  bool needsParams = true;
  std::vector<ColliderSlot*> colliders;  // owned, solid and trigger

  // As built.
  bool kinematic = false;
  float mass = 1.0f;
  int constraints = 0;
  bool useGravity = true;
  Vec3 scale{1.0f};
  uint64_t stamp = 0;

  // Requests for the next step.
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  Vec3 movePosition{0.0f};
  Quat moveRotation{1, 0, 0, 0};
  bool movedByRequest = false;  // a move was applied in this step: write it back
  bool turnedByRequest = false;
  Vec3 force{0.0f};
  btTransform lastGood = btTransform::getIdentity();
  bool poseShown = false;  // the transform shows lastGood (a dynamic body that did not move needs no write)
  // The drags and step length the body's damping was worked out for (a power each, so kept).
  float dampedDrag = -1.0f, dampedAngularDrag = -1.0f, dampedDt = -1.0f;

  bool warnedNoCollider =
      false;  // also set once a collider joined it: only a body never given one is warned of
  bool warnedMass = false;
  bool warnedPose = false;

  bool Dynamic() const { return !kinematic; }
  bool RotationFrozen() const;
};

// A touching pair of colliders, keyed by their physics ids (a < b).
struct ContactPair {
  uint64_t a = 0, b = 0;
  bool trigger = false;
  Collider* ca = nullptr;
  Collider* cb = nullptr;
  friend bool operator<(const ContactPair& x, const ContactPair& y) {
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    return x.trigger < y.trigger;
  }
  friend bool operator==(const ContactPair& x, const ContactPair& y) {
    return x.a == y.a && x.b == y.b && x.trigger == y.trigger;
  }
};

// ---------------------------------------------------------------- the world

// The dynamics world, with access to the contacts it makes ahead of fast bodies (not real touches).
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  bool IsPredictive(const btPersistentManifold* m) const {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
      if (m_predictiveManifolds[i] == m) return true;
    return false;
  }
  int PredictiveCount() const { return m_predictiveManifolds.size(); }
};

class WorldImpl {
 public:
  explicit WorldImpl(Runtime& runtime);
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  // --- registration (from the components' hooks) ---
  void AddCollider(Collider& collider, PhysicsWorld& owner);
  void RemoveCollider(Collider& collider);
  void ForgetCollider(const Collider& collider);
  void AddBody(Rigidbody& body, PhysicsWorld& owner);
  void RemoveBody(Rigidbody& body);

  // --- settings ---
  Vec3 Gravity() const { return gravity_; }
  void SetGravity(const Vec3& g);
  void SetLayerCollision(int a, int b, bool collide);
  bool LayerCollision(int a, int b) const;
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
  bool IsIgnoring(uint64_t a, uint64_t b) const;
  bool autoSync = false;

  // --- syncing and stepping ---
  enum class SyncMode {
    Structure,  // only build what registration left pending
    Poll,       // also read every transform and field for changes
    Step        // also apply move requests, forces and drag for a step of `dt`
  };
  void Sync(SyncMode mode, float dt = 0.0f);
  void Simulate(float dt);

  // --- body requests (from Rigidbody) ---
  void SetVelocity(BodySlot& b, const Vec3& v);
  void SetAngularVelocity(BodySlot& b, const Vec3& v);
  void AddForce(BodySlot& b, const Vec3& f, ForceMode mode);

  // --- queries ---
  void SyncForQuery() { Sync(autoSync ? SyncMode::Poll : SyncMode::Structure); }
  std::vector<Collider*> OverlapSphere(const Vec3& c, float r, LayerMask mask, QueryTriggers triggers);
  std::vector<RaycastHit> Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, LayerMask mask,
                                  QueryTriggers triggers, bool all);
  // The nearest hit only, without allocating once warm.
  bool RaycastNearest(const Vec3& origin, const Vec3& dir, float maxDistance, LayerMask mask,
                      QueryTriggers triggers, RaycastHit& hit);
  // Every wanted collider a ray from the origin within `reach` could enter, made ready for rays
  // from there, nearest first: one broadphase query of the box the rays sweep (`sweptMin` to
  // `sweptMax`).
  void GatherRayCandidates(const Vec3& origin, float reach, const Vec3& sweptMin, const Vec3& sweptMax,
                           LayerMask mask, QueryTriggers triggers, RayBatch& out);

  int BodyCount() const { return static_cast<int>(bodies_.size()); }
  int ColliderCount() const { return static_cast<int>(colliders_.size()); }

  // --- pair rules (also called from Bullet's filters, during the step) ---
  bool ShouldTouch(const ColliderSlot& a, const ColliderSlot& b) const;
  bool ProxiesMayTouch(const ProxyTag& a, const ProxyTag& b) const;

 private:
  struct PairFilter : btOverlapFilterCallback {
    WorldImpl* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };
  struct IdPairHash {
    size_t operator()(const std::pair<uint64_t, uint64_t>& p) const {
      return std::hash<uint64_t>()(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
    }
  };

  // registration
  BodySlot* FindOwner(const Transform& t) const;
  void SetOwner(ColliderSlot& s, BodySlot* owner);
  void DetachBullet(ColliderSlot& s);
  void ResetPairs(ColliderSlot& s);
  void TakeBodyOut(BodySlot& b);
  void PurgePairs(uint64_t id);

  // syncing
  void PollBody(BodySlot& b);
  // The fields and layer, then (for one on a body, or a moved one) where it stands.
  void PollFields(ColliderSlot& s);
  void PollPlace(ColliderSlot& s);
  // The chain a collider with no body watches, kept to what it is now.
  void Watch(ColliderSlot& s);
  void Unwatch(ColliderSlot& s);
  friend struct ColliderSlot;
  void BuildShape(ColliderSlot& s);
  void UpdatePose(ColliderSlot& s);
  void PlaceAttachedTriggers(BodySlot& b);
  void RebuildBody(BodySlot& b);
  void ApplyBodyParams(BodySlot& b);
  void Teleport(BodySlot& b);
  void ApplyRequests(BodySlot& b, float dt);
  void WriteBack();

  // contacts
  void GatherPairs(std::vector<ContactPair>& out);
  void ReportContacts();
  ColliderSlot* Resolve(const btCollisionObject* object, int childIndex) const;
  // Still the registration of the collider that an event was made for: not destroyed, and not
  // disabled or deactivated since (which would also have dropped its pairs).
  static bool StillIn(const Ref<Collider>& ref, uint64_t serial);

  Runtime& runtime_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<DynamicsWorld> world_;
  PairFilter filter_;

  std::vector<std::unique_ptr<BodySlot>> bodies_;
  std::vector<std::unique_ptr<ColliderSlot>> colliders_;
  bool structureDirty_ = true;
  uint64_t nextSerial_ = 1;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  uint32_t layerRows_[32];
  std::unordered_set<std::pair<uint64_t, uint64_t>, IdPairHash> ignored_;
  std::vector<ContactPair> touching_;                   // sorted
  std::vector<const btCollisionObject*> queryScratch_;  // broadphase candidates of the current query
  std::vector<ColliderSlot*> moved_;  // colliders with no body whose chain changed since the last poll
};

}  // namespace engine::detail
