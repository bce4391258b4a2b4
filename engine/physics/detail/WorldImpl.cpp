// WorldImpl: registration of bodies and colliders, the pair rules, syncing with transforms, and the step.
//
// Sections: helpers · construction · registration · settings and pair rules · syncing · building ·
// stepping and write-back · body requests.
#include "engine/physics/detail/WorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PaddedShape.h"

namespace engine::detail {

// ---------------------------------------------------------------- helpers

namespace {

// Boxes keep a thin collision margin: Bullet rounds box edges by it, so it stays small; it must
// not vanish, or resting contacts between boxes lose their stability.
constexpr float kBoxMargin = 0.01f;
constexpr float kMinMass = 0.001f;
// The solver acts only on contacts that really overlap. Bullet also keeps contacts a little ahead
// of a touch; acting on those makes a body sliding over the seam between two floor boxes brush the
// next box's edge and lose speed, and the game expects a driven body to cover its full distance.
constexpr float kContactProcessing = 0.0f;
constexpr float kRestingDepth = 0.001f;

// A hash of the versions of the transforms from `t` up to (not including) `stop`, or to the root
// when `stop` is null. Any local change on the way changes it, and so does a re-parent (which
// touches the moved transform). `reachedStop` is false when `stop` is not an ancestor any more.
struct Stamp {
  uint64_t value;
  bool reachedStop;
};
// The same pose to the bit (a body that did not move, a trigger already in place).
bool SamePose(const btTransform& a, const btTransform& b) {
  return std::memcmp(&a.getOrigin(), &b.getOrigin(), 3 * sizeof(btScalar)) == 0 &&
         std::memcmp(&a.getBasis()[0], &b.getBasis()[0], 3 * sizeof(btScalar)) == 0 &&
         std::memcmp(&a.getBasis()[1], &b.getBasis()[1], 3 * sizeof(btScalar)) == 0 &&
         std::memcmp(&a.getBasis()[2], &b.getBasis()[2], 3 * sizeof(btScalar)) == 0;
}

Stamp ChainStamp(const Transform* t, const Transform* stop) {
  Fnv1a h;
  for (const Transform* p = t; p; p = p->Parent()) {
    if (p == stop) return {h.value, true};
    h.Word(p->Version() * 0x9E3779B97F4A7C15ull + reinterpret_cast<uintptr_t>(p));
  }
  return {h.value, stop == nullptr};
}

// Bullet's own filter for pairs of children inside compounds: the per-collider rules (layers,
// ignored pairs) for colliders that share one body.
bool ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b) {
  auto* sa = static_cast<const ColliderSlot*>(a->getUserPointer());
  auto* sb = static_cast<const ColliderSlot*>(b->getUserPointer());
  if (!sa || !sb || sa->world != sb->world) return true;
  return sa->world->ShouldTouch(*sa, *sb);
}

int EffectiveConstraints(const Rigidbody& r) {
  return r.constraints | (r.freezeRotation ? RigidbodyConstraints::kFreezeRotation : 0);
}

float ValidMass(float m) { return std::isfinite(m) && m > 0.0f ? std::max(m, kMinMass) : kMinMass; }

// Bullet scales velocity by (1 - d)^dt each step; this d slows a body as v / (1 + drag·dt) does.
float DampingFor(float drag, float dt) {
  if (!(drag > 0.0f) || !std::isfinite(drag)) return 0.0f;
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

std::string Quoted(const Component& c) { return "'" + c.Name() + "'"; }

}  // namespace

ShapeGeometry ColliderSlot::Geometry() const {
  if (!owner && staticGeometryKept) return staticGeometry;
  ShapeGeometry g = dims;
  btTransform x =
      CompoundChild() && owner ? owner->rb->getWorldTransform() * local : object->getWorldTransform();
  g.position = ToGlm(x.getOrigin());
  g.rotation = ToGlm(x.getRotation());
  if (!owner) {
    staticGeometry = g;
    staticBounds = BoundsOf(g);
    staticGeometryKept = true;
  }
  return g;
}

Bounds ColliderSlot::WorldBounds() const {
  if (!owner && staticGeometryKept) return staticBounds;
  return BoundsOf(Geometry());
}

void ColliderSlot::TransformChanged(Transform&) {
  if (moved) return;
  moved = true;
  world->moved_.push_back(this);
}

void ColliderSlot::TransformGone(Transform& transform) {
  std::erase(watched, &transform);
  TransformChanged(transform);
}

bool BodySlot::RotationFrozen() const {
  return (constraints & RigidbodyConstraints::kFreezeRotation) == RigidbodyConstraints::kFreezeRotation;
}

// ---------------------------------------------------------------- construction

WorldImpl::WorldImpl(Runtime& runtime) : runtime_(runtime) {
  // Bullet's default pools hold 4096 contact manifolds and as many pair algorithms, filled in
  // (4.4 MB resident) before the first step; a level needs a few dozen. Past the pools Bullet
  // allocates as it goes, so smaller ones change nothing but the memory held.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ =
      std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
  // Every overlap is undone by moving the bodies apart, never by giving them speed: by default
  // Bullet turns shallow overlaps into velocity, and a body driven into a wall bounces back off it.
  world_->getSolverInfo().m_splitImpulse = 1;
  world_->getSolverInfo().m_splitImpulsePenetrationThreshold = BT_LARGE_FLOAT;
  // Resting bodies settle a hair inside what they rest on rather than a hair above it: Bullet drops
  // a compound's child contact the moment the two boxes around the shapes stop overlapping, and a
  // body hovering by a millionth would lose its floor (and report the end of the contact) at random.
  world_->getSolverInfo().m_linearSlop = kRestingDepth;
  // Static colliders are kept asleep and their boxes updated only when code moves them.
  world_->setForceUpdateAllAabbs(false);
  filter_.world = this;
  world_->getPairCache()->setOverlapFilterCallback(&filter_);
  gCompoundChildShapePairCallback = &ChildPairFilter;
  gCompoundCompoundChildShapePairCallback = &ChildPairFilter;
  std::fill(std::begin(layerRows_), std::end(layerRows_), 0xFFFFFFFFu);
}

WorldImpl::~WorldImpl() {
  touching_.clear();
  for (auto& s : colliders_) {
    Unwatch(*s);
    if (s->objectInWorld) world_->removeCollisionObject(s->object.get());
    s->objectInWorld = false;
    s->collider->slot_ = nullptr;
    s->collider->world_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->inWorld) world_->removeRigidBody(b->rb.get());
    b->inWorld = false;
    b->body->slot_ = nullptr;
    b->body->world_ = nullptr;
  }
  colliders_.clear();
  bodies_.clear();
}

// ---------------------------------------------------------------- registration

BodySlot* WorldImpl::FindOwner(const Transform& t) const {
  for (const Transform* p = &t; p; p = p->Parent())
    for (const auto& c : p->Owner().Components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->slot_ && rb->slot_->world == this)
        return rb->slot_;
  return nullptr;
}

void WorldImpl::AddCollider(Collider& c, PhysicsWorld& owner) {
  if (c.slot_) return;
  auto slot = std::make_unique<ColliderSlot>();
  ColliderSlot& s = *slot;
  s.collider = &c;
  s.world = this;
  s.serial = nextSerial_++;
  s.tag.collider = &s;
  s.layer = c.Owner().Layer();
  s.params = ReadParams(c);
  c.slot_ = &s;
  c.world_ = &owner;
  colliders_.push_back(std::move(slot));
  SetOwner(s, FindOwner(c.GetTransform()));
  if (!s.owner) Watch(s);
  const Transform& t = c.GetTransform();
  s.stamp = ChainStamp(&t, s.owner ? &s.owner->body->GetTransform() : nullptr).value;
  s.scale = t.LossyScale();
  s.needsShape = s.needsPose = true;
  structureDirty_ = true;
}

void WorldImpl::RemoveCollider(Collider& c) {
  ColliderSlot* s = c.slot_;
  if (!s || s->world != this) return;
  DetachBullet(*s);
  Unwatch(*s);
  if (s->moved) std::erase(moved_, s);
  if (s->owner) std::erase(s->owner->colliders, s);
  PurgePairs(c.PhysicsId());
  c.slot_ = nullptr;
  c.world_ = nullptr;
  std::erase_if(colliders_, [s](const auto& p) { return p.get() == s; });
  structureDirty_ = true;
}

void WorldImpl::ForgetCollider(const Collider& c) {
  const uint64_t id = c.PhysicsId();
  std::erase_if(ignored_, [id](const auto& p) { return p.first == id || p.second == id; });
}

void WorldImpl::AddBody(Rigidbody& r, PhysicsWorld& owner) {
  if (r.slot_) return;
  auto slot = std::make_unique<BodySlot>();
  BodySlot& b = *slot;
  b.body = &r;
  b.world = this;
  b.tag.body = &b;
  b.compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get(), btVector3(1, 1, 1));
  // No friction or bounce: the game sets velocities directly and expects a body to cover exactly
  // the distance it was told to, whatever it slides along.
  info.m_friction = 0;
  info.m_rollingFriction = 0;
  info.m_spinningFriction = 0;
  info.m_restitution = 0;
  info.m_linearSleepingThreshold = 0;
  info.m_angularSleepingThreshold = 0;
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserPointer(&b.tag);
  b.rb->setContactProcessingThreshold(kContactProcessing);
  const Transform& t = r.GetTransform();
  Vec3 p = t.Position();
  Quat q = t.Rotation();
  if (IsFinite(p) && IsFinite(q)) {
    btTransform x = Pose(p, q);
    b.rb->setWorldTransform(x);
    b.rb->setInterpolationWorldTransform(x);
    b.lastGood = x;
  }
  b.stamp = ChainStamp(&t, nullptr).value;
  b.scale = t.LossyScale();
  b.rb->setLinearVelocity(ToBt(r.velocity_));
  b.rb->setAngularVelocity(ToBt(r.angularVelocity_));
  b.kinematic = r.isKinematic;
  r.slot_ = &b;
  r.world_ = &owner;
  bodies_.push_back(std::move(slot));
  // Colliders below that had no nearer body now belong to this one.
  for (auto& s : colliders_) {
    const Transform& ct = s->collider->GetTransform();
    if (!ct.IsChildOf(t)) continue;
    BodySlot* o = FindOwner(ct);
    if (o != s->owner) SetOwner(*s, o);
  }
  b.needsRebuild = b.needsParams = true;
  structureDirty_ = true;
}

void WorldImpl::RemoveBody(Rigidbody& r) {
  BodySlot* b = r.slot_;
  if (!b || b->world != this) return;
  TakeBodyOut(*b);
  r.velocity_ = Vec3(0.0f);
  r.angularVelocity_ = Vec3(0.0f);
  r.slot_ = nullptr;
  r.world_ = nullptr;
  // Its colliders go to the next body up, or become static.
  auto owned = b->colliders;
  for (ColliderSlot* s : owned) SetOwner(*s, FindOwner(s->collider->GetTransform()));
  std::erase_if(bodies_, [b](const auto& p) { return p.get() == b; });
  structureDirty_ = true;
}

void WorldImpl::SetOwner(ColliderSlot& s, BodySlot* owner) {
  if (s.owner == owner) return;
  DetachBullet(s);
  if (s.owner) std::erase(s.owner->colliders, &s);
  s.owner = owner;
  s.tag.body = owner;
  s.staticGeometryKept = false;
  if (owner)
    Unwatch(s);
  else
    Watch(s);
  if (owner) {
    owner->colliders.push_back(&s);
    // A body that has had a collider is set up: losing it later (the game switching it off, as
    // for a stunned officer) is meant, not a fault to warn about.
    owner->warnedNoCollider = true;
  }
  // A compound child and an object of its own are built differently.
  s.needsShape = s.needsPose = true;
  structureDirty_ = true;
}

void WorldImpl::DetachBullet(ColliderSlot& s) {
  if (s.objectInWorld) {
    world_->removeCollisionObject(s.object.get());
    s.objectInWorld = false;
  }
  if (s.childIndex >= 0 && s.owner) {
    TakeBodyOut(*s.owner);
    if (s.shape) s.owner->compound->removeChildShape(s.shape.get());
  }
  s.childIndex = -1;
  structureDirty_ = true;
}

void WorldImpl::ResetPairs(ColliderSlot& s) {
  // Out of the world and back in: Bullet forgets the pair state, and the filters decide afresh.
  if (s.objectInWorld) {
    world_->removeCollisionObject(s.object.get());
    s.objectInWorld = false;
  } else if (s.childIndex >= 0 && s.owner) {
    TakeBodyOut(*s.owner);
  }
  structureDirty_ = true;
}

void WorldImpl::TakeBodyOut(BodySlot& b) {
  if (b.inWorld) {
    world_->removeRigidBody(b.rb.get());
    b.inWorld = false;
  }
  b.needsRebuild = true;
  structureDirty_ = true;
}

void WorldImpl::PurgePairs(uint64_t id) {
  std::erase_if(touching_, [id](const ContactPair& p) { return p.a == id || p.b == id; });
}

// ---------------------------------------------------------------- settings and pair rules

void WorldImpl::SetGravity(const Vec3& g) {
  if (!IsFinite(g)) {
    Log::Warning("physics: gravity must be a number on every axis; it stays as it was");
    return;
  }
  gravity_ = g;
  world_->setGravity(ToBt(g));
  for (auto& b : bodies_) b->needsParams = true;
  structureDirty_ = true;
}

void WorldImpl::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Warning("physics: layer collision between " + std::to_string(a) + " and " + std::to_string(b) +
                 ": layers are 0-31; nothing changed");
    return;
  }
  if (LayerCollision(a, b) == collide) return;
  if (collide) {
    layerRows_[a] |= 1u << b;
    layerRows_[b] |= 1u << a;
  } else {
    layerRows_[a] &= ~(1u << b);
    layerRows_[b] &= ~(1u << a);
  }
  for (auto& s : colliders_)
    if (s->layer == a || s->layer == b) ResetPairs(*s);
}

bool WorldImpl::LayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (layerRows_[a] >> b) & 1u;
}

void WorldImpl::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  if (&a == &b) return;
  const uint64_t ia = a.PhysicsId(), ib = b.PhysicsId();
  std::pair<uint64_t, uint64_t> k(std::min(ia, ib), std::max(ia, ib));
  bool changed = ignore ? ignored_.insert(k).second : ignored_.erase(k) > 0;
  if (!changed) return;
  if (a.slot_ && a.slot_->world == this) ResetPairs(*a.slot_);
  if (b.slot_ && b.slot_->world == this) ResetPairs(*b.slot_);
}

bool WorldImpl::IsIgnoring(uint64_t a, uint64_t b) const {
  if (ignored_.empty()) return false;
  return ignored_.count(a < b ? std::make_pair(a, b) : std::make_pair(b, a)) > 0;
}

bool WorldImpl::ShouldTouch(const ColliderSlot& a, const ColliderSlot& b) const {
  if (&a == &b) return false;
  // A body's own colliders never touch one another.
  if (a.owner && a.owner == b.owner) return false;
  if (a.Trigger() || b.Trigger()) {
    // A trigger reports only when a body (dynamic or kinematic) is in the pair.
    if (!a.owner && !b.owner) return false;
  } else {
    // Solid contacts need a dynamic body: static and kinematic colliders pass through one another.
    bool dynamicA = a.owner && a.owner->Dynamic();
    bool dynamicB = b.owner && b.owner->Dynamic();
    if (!dynamicA && !dynamicB) return false;
  }
  if (!LayerCollision(a.layer, b.layer)) return false;
  return !IsIgnoring(a.collider->PhysicsId(), b.collider->PhysicsId());
}

bool WorldImpl::ProxiesMayTouch(const ProxyTag& a, const ProxyTag& b) const {
  // A body's compound stands for its solid colliders: the pair may touch when any child pair does.
  auto forEach = [](const ProxyTag& t, auto&& fn) {
    if (t.collider) return fn(*t.collider);
    for (const ColliderSlot* s : t.body->colliders)
      if (s->childIndex >= 0 && fn(*s)) return true;
    return false;
  };
  return forEach(a, [&](const ColliderSlot& sa) {
    return forEach(b, [&](const ColliderSlot& sb) { return ShouldTouch(sa, sb); });
  });
}

bool WorldImpl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  auto* t0 = static_cast<const ProxyTag*>(o0->getUserPointer());
  auto* t1 = static_cast<const ProxyTag*>(o1->getUserPointer());
  if (!t0 || !t1) return false;
  return world->ProxiesMayTouch(*t0, *t1);
}

// ---------------------------------------------------------------- syncing

void WorldImpl::Sync(SyncMode mode, float dt) {
  if (mode != SyncMode::Structure) {
    for (auto& b : bodies_) PollBody(*b);
    for (auto& s : colliders_) {
      // The common case inline: the same layer and fields as last time.
      const Collider& c = *s->collider;
      if (c.Owner().Layer() != s->layer || !SameParams(c, s->params)) PollFields(*s);
      if (s->owner) PollPlace(*s);
    }
    // Those with no body only when their chain changed. A look may re-parent one under a body (or
    // out from under one), which can mark others: the list is taken whole first.
    std::vector<ColliderSlot*> moved;
    moved.swap(moved_);
    for (ColliderSlot* s : moved) {
      s->moved = false;
      if (!s->owner) PollPlace(*s);
    }
    if (moved_.empty()) {
      moved.clear();
      moved_.swap(moved);  // keeps the storage
    }
  }
  if (mode == SyncMode::Step)
    for (auto& b : bodies_) ApplyRequests(*b, dt);
  if (!structureDirty_) return;
  // Shapes first (they mark their bodies for rebuilding), then poses, then compounds, then objects.
  for (auto& s : colliders_)
    if (s->needsShape) {
      // Built now, so built from the fields as they are now (code often sets them right after
      // adding the component), whatever the sync mode.
      Collider& c = *s->collider;
      const Transform& t = c.GetTransform();
      s->params = ReadParams(c);
      s->layer = c.Owner().Layer();
      s->scale = t.LossyScale();
      s->stamp = ChainStamp(&t, s->owner ? &s->owner->body->GetTransform() : nullptr).value;
      BuildShape(*s);
    }
  for (auto& s : colliders_)
    if (s->needsPose) UpdatePose(*s);
  for (auto& b : bodies_) {
    if (b->needsRebuild)
      RebuildBody(*b);
    else if (b->needsParams)
      ApplyBodyParams(*b);
  }
  for (auto& s : colliders_)
    if (!s->CompoundChild() && s->object && !s->objectInWorld) {
      world_->addCollisionObject(s->object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
      s->objectInWorld = true;
    }
  structureDirty_ = false;
}

void WorldImpl::PollBody(BodySlot& b) {
  Rigidbody& r = *b.body;
  if (r.isKinematic != b.kinematic)
    TakeBodyOut(b);
  else if (ValidMass(r.mass) != b.mass || EffectiveConstraints(r) != b.constraints ||
           r.useGravity != b.useGravity) {
    b.needsParams = true;
    structureDirty_ = true;
  }
  const Transform& t = r.GetTransform();
  uint64_t stamp = ChainStamp(&t, nullptr).value;
  if (stamp == b.stamp) return;
  // Code moved the body (or an ancestor): the body goes where the transform says.
  b.stamp = stamp;
  // Colliders riding on the body as objects of their own follow it; a new scale resizes them all.
  Vec3 scale = t.LossyScale();
  if (scale != b.scale) {
    for (ColliderSlot* s : b.colliders) {
      s->scale = s->collider->GetTransform().LossyScale();
      s->needsShape = s->needsPose = true;
    }
    b.scale = scale;
    Teleport(b);
    structureDirty_ = true;
    return;
  }
  // Only moved (an officer walked by its agent): its triggers go along from their offsets on the
  // body, with no structure pass over every collider. One moved on the body as well is caught by
  // its own look (PollPlace).
  Teleport(b);
  PlaceAttachedTriggers(b);
}

void WorldImpl::PollFields(ColliderSlot& s) {
  Collider& c = *s.collider;
  int layer = c.Owner().Layer();
  if (layer != s.layer) {
    s.layer = layer;
    ResetPairs(s);
  }
  if (SameParams(c, s.params)) return;
  ShapeParams p = ReadParams(c);
  if (!(p == s.params)) {
    ShapeParams centred = s.params;
    centred.center = p.center;
    if (!(centred == p)) s.needsShape = true;
    s.params = p;
    s.needsPose = true;
    structureDirty_ = true;
  }
}

void WorldImpl::Watch(ColliderSlot& s) {
  // Already watching exactly this chain: nothing to change (the common case for a moved wall).
  size_t k = 0;
  bool same = true;
  for (Transform* t = &s.collider->GetTransform(); t; t = t->Parent(), ++k)
    if (k >= s.watched.size() || s.watched[k] != t) {
      same = false;
      break;
    }
  if (same && k == s.watched.size()) return;
  Unwatch(s);
  for (Transform* t = &s.collider->GetTransform(); t; t = t->Parent()) {
    t->AddWatcher(s);
    s.watched.push_back(t);
  }
}

void WorldImpl::Unwatch(ColliderSlot& s) {
  for (Transform* t : s.watched) t->RemoveWatcher(s);
  s.watched.clear();
}

void WorldImpl::PollPlace(ColliderSlot& s) {
  Collider& c = *s.collider;
  const Transform& t = c.GetTransform();
  Stamp st = ChainStamp(&t, s.owner ? &s.owner->body->GetTransform() : nullptr);
  // Bodies coming and going re-assign their colliders themselves (AddBody, RemoveBody); only a
  // change of the hierarchy (a re-parenting) can give a collider another body, so only then is the
  // chain searched for one and watched anew.
  const uint64_t structure = runtime_.StructureVersion();
  const bool restructured = s.ownerStructure != structure;
  if (restructured && !s.owner) Watch(s);
  const bool same = st.value == s.stamp && st.reachedStop;
  if (same && !restructured) return;
  s.ownerStructure = structure;
  BodySlot* owner = restructured ? FindOwner(t) : s.owner;
  if (owner != s.owner) {
    SetOwner(s, owner);
    st = ChainStamp(&t, owner ? &owner->body->GetTransform() : nullptr);
  } else if (same) {
    return;
  }
  s.stamp = st.value;
  Vec3 scale = t.LossyScale();
  if (scale != s.scale) {
    s.scale = scale;
    s.needsShape = true;
  }
  s.needsPose = true;
  structureDirty_ = true;
}

// ---------------------------------------------------------------- building

void WorldImpl::BuildShape(ColliderSlot& s) {
  s.needsShape = false;
  s.staticGeometryKept = false;
  bool bad = false;
  s.dims = ScaledShape(s.params, s.scale, bad);
  if (bad && !s.warnedSize) {
    s.warnedSize = true;
    Log::Warning("collider on " + Quoted(*s.collider) +
                 ": a size or radius is not above zero (or a capsule's " +
                 "direction is not 0-2); clamped to " + Math::FormatFloat(kMinFieldSize));
  }
  DetachBullet(s);  // the old shape may be in Bullet's hands
  std::unique_ptr<btCollisionShape> shape;
  switch (s.dims.kind) {
    case ShapeKind::Box: {
      float smallest = std::min({s.dims.halfExtents.x, s.dims.halfExtents.y, s.dims.halfExtents.z});
      shape = MakePaddedBox(ToBt(s.dims.halfExtents), std::min(kBoxMargin, 0.5f * smallest));
      break;
    }
    case ShapeKind::Sphere:
      shape = MakePaddedSphere(s.dims.radius);
      break;
    case ShapeKind::Capsule:
      shape = MakePaddedCapsule(s.dims.radius, 2.0f * s.dims.halfSegment, s.dims.axis);
      break;
  }
  shape->setUserPointer(&s);
  s.shape = std::move(shape);
  if (s.CompoundChild()) {
    s.object.reset();
    TakeBodyOut(*s.owner);
  } else {
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    o.setUserPointer(&s.tag);
    o.setFriction(0);
    o.setRestitution(0);
    o.setContactProcessingThreshold(kContactProcessing);
    int flags = s.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.Trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Static objects sleep (Bullet skips their bounds each step); those riding on a body stay awake.
    o.forceActivationState(s.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  }
  s.needsPose = true;
  structureDirty_ = true;
}

void WorldImpl::UpdatePose(ColliderSlot& s) {
  s.needsPose = false;
  s.staticGeometryKept = false;
  Vec3 pos;
  Quat rot;
  ShapePose(*s.collider, s.params.center, pos, rot);
  Vec3 bodyPos(0.0f);
  Quat bodyRot(1, 0, 0, 0);
  if (s.owner) {
    const Transform& bt = s.owner->body->GetTransform();
    bodyPos = bt.Position();
    bodyRot = bt.Rotation();
  }
  if (!IsFinite(pos) || !IsFinite(rot) || !IsFinite(bodyPos) || !IsFinite(bodyRot)) {
    if (!s.warnedPose) {
      s.warnedPose = true;
      Log::Warning("collider on " + Quoted(*s.collider) +
                   ": its transform is not a number; the collider stays where it was");
    }
    return;
  }
  btTransform worldPose = Pose(pos, rot);
  if (!s.owner) {
    if (!s.object) return;
    s.object->setWorldTransform(worldPose);
    if (s.objectInWorld) world_->updateSingleAabb(s.object.get());
    return;
  }
  s.local = Pose(bodyPos, bodyRot).inverse() * worldPose;
  if (s.Trigger()) {
    if (!s.object) return;
    s.object->setWorldTransform(s.owner->rb->getWorldTransform() * s.local);
    if (s.objectInWorld) world_->updateSingleAabb(s.object.get());
  } else if (s.childIndex >= 0 && !s.owner->needsRebuild) {
    s.owner->compound->updateChildTransform(s.childIndex, s.local, true);
    if (s.owner->inWorld) world_->updateSingleAabb(s.owner->rb.get());
  }
}

void WorldImpl::PlaceAttachedTriggers(BodySlot& b) {
  for (ColliderSlot* s : b.colliders) {
    if (!s->Trigger() || !s->object) continue;
    const btTransform x = b.rb->getWorldTransform() * s->local;
    // A body at rest leaves its triggers where they are: their boxes need no update.
    if (SamePose(x, s->object->getWorldTransform())) continue;
    s->object->setWorldTransform(x);
    if (s->objectInWorld) world_->updateSingleAabb(s->object.get());
  }
}

void WorldImpl::RebuildBody(BodySlot& b) {
  TakeBodyOut(b);
  b.needsRebuild = false;
  int solid = 0;
  for (const ColliderSlot* s : b.colliders) solid += s->Trigger() ? 0 : 1;
  auto compound = std::make_unique<btCompoundShape>(true, std::max(solid, 1));
  int index = 0;
  for (ColliderSlot* s : b.colliders) {
    if (s->Trigger() || !s->shape) continue;
    compound->addChildShape(s->local, s->shape.get());
    s->childIndex = index++;
  }
  b.rb->setCollisionShape(compound.get());
  b.compound = std::move(compound);
  b.kinematic = b.body->isKinematic;
  ApplyBodyParams(b);
  if (!b.everBuilt) {
    // Joining the world where its object is now, even if code moved it after enabling the body.
    b.everBuilt = true;
    b.stamp = ChainStamp(&b.body->GetTransform(), nullptr).value;
    if (!b.movedByRequest) Teleport(b);  // a move request made since is newer
  }
  world_->addRigidBody(b.rb.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  b.rb->forceActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
}

void WorldImpl::ApplyBodyParams(BodySlot& b) {
  b.needsParams = false;
  Rigidbody& r = *b.body;
  btRigidBody& rb = *b.rb;
  if (!(std::isfinite(r.mass) && r.mass > 0.0f) && !b.warnedMass) {
    b.warnedMass = true;
    Log::Warning("rigid body on " + Quoted(r) + ": mass must be above zero; " + Math::FormatFloat(kMinMass) +
                 " is used");
  }
  b.mass = ValidMass(r.mass);
  b.constraints = EffectiveConstraints(r);
  b.useGravity = r.useGravity;
  const int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  const bool hasShape = b.compound->getNumChildShapes() > 0;
  if (b.kinematic) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    btVector3 inertia(1, 1, 1);
    if (hasShape)
      b.compound->calculateLocalInertia(b.mass, inertia);
    else
      inertia *= 0.1f * b.mass;
    rb.setCollisionFlags(flags);
    rb.setMassProps(b.mass, inertia);
  }
  rb.updateInertiaTensor();
  using namespace RigidbodyConstraints;
  const int c = b.constraints;
  rb.setLinearFactor(
      btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1));
  rb.setAngularFactor(
      btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1, c & kFreezeRotationZ ? 0 : 1));
  if (b.RotationFrozen()) rb.setAngularVelocity(btVector3(0, 0, 0));
  if (b.useGravity && !b.kinematic) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(ToBt(gravity_));
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  // Fast small bodies (shots) are swept so that they do not pass through thin walls in one step.
  if (!b.kinematic && hasShape) {
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f - btVector3(kBoundsPadding, kBoundsPadding, kBoundsPadding);
    float r = std::max(0.001f, std::min({half.x(), half.y(), half.z()}));
    rb.setCcdMotionThreshold(r);
    rb.setCcdSweptSphereRadius(0.8f * r);
  } else {
    rb.setCcdMotionThreshold(0);
  }
}

void WorldImpl::Teleport(BodySlot& b) {
  const Transform& t = b.body->GetTransform();
  Vec3 p = t.Position();
  Quat q = t.Rotation();
  if (!IsFinite(p) || !IsFinite(q)) {
    if (!b.warnedPose) {
      b.warnedPose = true;
      Log::Warning("rigid body on " + Quoted(*b.body) +
                   ": its transform is not a number; the body stays where it was");
    }
    b.poseShown = false;  // the transform is put back where the body is at the write-back
    return;
  }
  btTransform x = Pose(p, q);
  if (b.kinematic) {
    // A kinematic body put somewhere by its transform jumps: no sweep, no push velocity.
    b.rb->setWorldTransform(x);
    b.rb->setInterpolationWorldTransform(x);
  } else {
    b.rb->setCenterOfMassTransform(x);
  }
  b.lastGood = x;
  b.poseShown = true;
  if (b.inWorld) world_->updateSingleAabb(b.rb.get());
}

// ---------------------------------------------------------------- stepping and write-back

void WorldImpl::ApplyRequests(BodySlot& b, float dt) {
  b.movedByRequest = b.turnedByRequest = false;
  btRigidBody& rb = *b.rb;
  if (b.hasMovePosition || b.hasMoveRotation) {
    b.turnedByRequest = b.hasMoveRotation;
    btTransform x = rb.getWorldTransform();
    if (b.hasMovePosition) x.setOrigin(ToBt(b.movePosition));
    if (b.hasMoveRotation) x.setRotation(ToBt(glm::normalize(b.moveRotation)));
    b.hasMovePosition = b.hasMoveRotation = false;
    // Kinematic: Bullet turns the move into a velocity for this step, which pushes what is in the way.
    if (b.kinematic)
      rb.setWorldTransform(x);
    else
      rb.setCenterOfMassTransform(x);
    b.movedByRequest = true;
    // Its triggers go along before the step, so they meet what the body meets; placed straight
    // from their offsets on the body (nothing else changed, so no structure pass over every collider).
    PlaceAttachedTriggers(b);
  }
  if (!b.kinematic) {
    if (b.force != Vec3(0.0f)) rb.applyCentralForce(ToBt(b.force));
    const Rigidbody& r = *b.body;
    if (r.drag != b.dampedDrag || r.angularDrag != b.dampedAngularDrag || dt != b.dampedDt) {
      b.dampedDrag = r.drag;
      b.dampedAngularDrag = r.angularDrag;
      b.dampedDt = dt;
      rb.setDamping(DampingFor(r.drag, dt), DampingFor(r.angularDrag, dt));
    }
  }
  b.force = Vec3(0.0f);
}

void WorldImpl::Simulate(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  Sync(SyncMode::Step, dt);
  for (auto& b : bodies_)
    if (b->colliders.empty() && !b->warnedNoCollider) {
      b->warnedNoCollider = true;
      Log::Warning("rigid body on " + Quoted(*b->body) + " has no collider: it moves but touches nothing");
    }
  world_->stepSimulation(dt, 0, dt);
  WriteBack();
  ReportContacts();
}

void WorldImpl::WriteBack() {
  for (auto& bp : bodies_) {
    BodySlot& b = *bp;
    if (!b.inWorld) continue;
    btRigidBody& rb = *b.rb;
    Transform& t = b.body->GetTransform();
    if (b.kinematic) {
      if (b.movedByRequest) {
        // Only what was asked for: a rotation read back from Bullet's matrix is a hair off.
        const btTransform& x = rb.getWorldTransform();
        if (b.turnedByRequest)
          t.SetPositionAndRotation(ToGlm(x.getOrigin()), ToGlm(x.getRotation()));
        else
          t.SetPosition(ToGlm(x.getOrigin()));
        b.stamp = ChainStamp(&t, nullptr).value;
        b.lastGood = x;
      }
    } else {
      if (!IsFinite(rb.getWorldTransform()) || !IsFinite(rb.getLinearVelocity()) ||
          !IsFinite(rb.getAngularVelocity())) {
        if (!b.warnedPose) {
          b.warnedPose = true;
          Log::Warning("rigid body on " + Quoted(*b.body) +
                       ": the simulation gave a pose that is not a number; the body is put back and stopped");
        }
        rb.setCenterOfMassTransform(b.lastGood);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
      }
      const btTransform& x = rb.getWorldTransform();
      // Where the last step (or a teleport) left it and the transform shows: nothing to write.
      if (b.poseShown && SamePose(x, b.lastGood)) {
        b.movedByRequest = b.turnedByRequest = false;
        PlaceAttachedTriggers(b);
        continue;
      }
      // With rotation frozen the transform keeps its own rotation exactly (no round trip through Bullet).
      if (b.RotationFrozen())
        t.SetPosition(ToGlm(x.getOrigin()));
      else
        t.SetPositionAndRotation(ToGlm(x.getOrigin()), ToGlm(x.getRotation()));
      b.stamp = ChainStamp(&t, nullptr).value;
      b.lastGood = x;
      b.poseShown = true;
      world_->updateSingleAabb(&rb);
    }
    b.movedByRequest = b.turnedByRequest = false;
    PlaceAttachedTriggers(b);
  }
}

// ---------------------------------------------------------------- body requests

void WorldImpl::SetVelocity(BodySlot& b, const Vec3& v) {
  b.rb->setLinearVelocity(ToBt(v) * b.rb->getLinearFactor());
}

void WorldImpl::SetAngularVelocity(BodySlot& b, const Vec3& v) {
  b.rb->setAngularVelocity(ToBt(v) * b.rb->getAngularFactor());
}

void WorldImpl::AddForce(BodySlot& b, const Vec3& f, ForceMode mode) {
  if (b.body->isKinematic) return;
  const float mass = ValidMass(b.body->mass);
  btRigidBody& rb = *b.rb;
  switch (mode) {
    case ForceMode::Force:
      b.force += f;
      break;
    case ForceMode::Acceleration:
      b.force += f * mass;
      break;
    case ForceMode::Impulse:
      rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(f / mass) * rb.getLinearFactor());
      break;
    case ForceMode::VelocityChange:
      rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(f) * rb.getLinearFactor());
      break;
  }
}

}  // namespace engine::detail
