// WorldQueries: sphere overlaps and rays: Bullet's broadphase finds the candidates, exact shape tests
// (ShapeGeometry) decide.
#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

namespace {

// Rays longer than this are cut here for the broadphase walk (the level is far smaller).
constexpr float kFarthestRay = 1e5f;

// Serves both kinds of broadphase walk: aabbTest needs only out, while rayTest also reads the
// inherited inverse direction, signs and length, which the caller must fill in first. It only
// gathers pointers, so the exact shape tests run after Bullet has finished its walk.
struct ObjectCollector : btBroadphaseRayCallback {
  std::vector<const btCollisionObject*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// Calls fn for each collider slot an object in the broadphase stands for.
template <class Fn>
void ForEachSlot(const btCollisionObject* object, Fn&& fn) {
  auto* tag = static_cast<const ProxyTag*>(object->getUserPointer());
  // An object without a tag stands for no collider and is passed over.
  if (!tag) return;
  if (tag->collider) {
    fn(*tag->collider);
    return;
  }
  // A tag without a collider stands for a whole body, so each of its colliders is visited and
  // needs its own exact test. Slots with a negative childIndex are left out.
  for (ColliderSlot* s : tag->body->colliders)
    if (s->childIndex >= 0) fn(*s);
}

// The layer comes from the object that owns the collider, not from the body, so colliders of one
// body can be filtered differently.
bool Wanted(const ColliderSlot& s, LayerMask mask, QueryTriggers triggers) {
  if (triggers == QueryTriggers::Ignore && s.Trigger()) return false;
  return mask.Contains(s.collider->Owner().Layer());
}

}  // namespace

std::vector<Collider*> WorldImpl::OverlapSphere(const Vec3& c, float r, LayerMask mask,
                                                QueryTriggers triggers) {
  std::vector<Collider*> found;
  // A radius of zero is allowed; a negative, infinite or NaN one gives an empty result. Checking
  // before SyncForQuery means a rejected query costs no sync.
  if (!IsFinite(c) || !std::isfinite(r) || r < 0.0f || mask.Empty()) return found;
  SyncForQuery();
  std::vector<const btCollisionObject*> candidates;
  ObjectCollector collect;
  collect.out = &candidates;
  // The box around the sphere lets in too much: with r = 1, a point offset by (0.9, 0.9, 0.9) is
  // inside the box but about 1.56 from the centre. OverlapsSphere drops such cases below.
  broadphase_->aabbTest(ToBt(c - Vec3(r)), ToBt(c + Vec3(r)), collect);
  for (const btCollisionObject* o : candidates)
    ForEachSlot(o, [&](const ColliderSlot& s) {
      if (Wanted(s, mask, triggers) && detail::OverlapsSphere(s.Geometry(), c, r))
        found.push_back(s.collider);
    });
  // Ordering by id makes the result independent of the order in which the broadphase reports
  // objects.
  std::sort(found.begin(), found.end(),
            [](const Collider* a, const Collider* b) { return a->PhysicsId() < b->PhysicsId(); });
  return found;
}

namespace {

// A checked ray: d has unit length, reach is the distance after the cut, and from and to are the
// end points for Bullet.
struct RayWalk {
  Vec3 d{0.0f};
  float reach = 0.0f;
  btVector3 from, to;
};

// Fills w only when it returns true. With direction (0, 0, 2) and maxDistance 5, d becomes (0, 0,
// 1) and the ray ends 5 units away, not 10: distances are world units, whatever the length of
// direction.
bool PrepareRay(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, RayWalk& w) {
  const float length = glm::length(direction);
  // The negated comparisons also turn NaN away, which a plain "length <= 1e-12f" would let
  // through. An infinite maxDistance passes and is cut to kFarthestRay below, which keeps the end
  // point finite.
  if (!IsFinite(origin) || !IsFinite(direction) || !(length > 1e-12f) || !(maxDistance >= 0.0f) ||
      mask.Empty())
    return false;
  w.d = direction / length;
  w.reach = std::min(maxDistance, kFarthestRay);
  w.from = ToBt(origin);
  w.to = ToBt(origin + w.d * w.reach);
  return true;
}

}  // namespace

void WorldImpl::GatherRayCandidates(const Vec3& origin, float reach, const Vec3& sweptMin,
                                    const Vec3& sweptMax, LayerMask mask, QueryTriggers triggers,
                                    RayBatch& out) {
  SyncForQuery();
  const float r = std::min(reach, kFarthestRay);
  // The scratch list is a member shared with RaycastNearest, so neither may start while the other
  // is still looping over it.
  queryScratch_.clear();
  ObjectCollector collect;
  collect.out = &queryScratch_;
  // Overlaps the swept box with the cube of half side r around the origin. With origin x = 0, r =
  // 10 and a sweep from x = -2 to 50, only -2 to 10 is searched.
  broadphase_->aabbTest(ToBt(glm::max(sweptMin, origin - Vec3(r))),
                        ToBt(glm::min(sweptMax, origin + Vec3(r))), collect);
  for (const btCollisionObject* o : queryScratch_)
    ForEachSlot(o, [&](const ColliderSlot& s) {
      if (Wanted(s, mask, triggers))
        out.Offer(s.Geometry(), s.WorldBounds(), r, s.collider->PhysicsId(), s.collider);
    });
  // Sorting has to wait until every candidate has been offered.
  SortRayTargets(out.targets_.data(), out.targets_.size());
}

bool WorldImpl::RaycastNearest(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                               QueryTriggers triggers, RaycastHit& hit) {
  RayWalk w;
  if (!PrepareRay(origin, direction, maxDistance, mask, w)) return false;
  SyncForQuery();
  queryScratch_.clear();
  ObjectCollector collect;
  collect.out = &queryScratch_;
  // An axis the ray doesn't move along gets a huge finite value, since dividing by zero would give
  // infinity, and infinity times zero in the box test is NaN.
  for (int i = 0; i < 3; ++i)
    collect.m_rayDirectionInverse[i] = w.d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / w.d[i];
  // The signs tell Bullet which side of a box the ray meets first on each axis.
  for (int i = 0; i < 3; ++i) collect.m_signs[i] = collect.m_rayDirectionInverse[i] < 0.0f;
  // The inverse direction comes from the unit vector, so this limit is a distance in world units.
  collect.m_lambda_max = w.reach;
  broadphase_->rayTest(w.from, w.to, collect);

  bool any = false;
  for (const btCollisionObject* o : queryScratch_)
    ForEachSlot(o, [&](const ColliderSlot& s) {
      if (!Wanted(s, mask, triggers)) return;
      float t;
      Vec3 n;
      if (!RayEntry(s.Geometry(), origin, w.d, w.reach, t, n)) return;
      // The any flag keeps hit.distance and hit.collider from being read before this call has set
      // them. Equal distances go to the lower id, so the winner doesn't depend on broadphase
      // order. Without a hit, the caller's hit stays untouched.
      if (!any || t < hit.distance ||
          (t == hit.distance && s.collider->PhysicsId() < hit.collider->PhysicsId())) {
        hit.point = origin + w.d * t;
        hit.normal = n;
        hit.distance = t;
        hit.collider = s.collider;
        any = true;
      }
    });
  return any;
}

std::vector<RaycastHit> WorldImpl::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           LayerMask mask, QueryTriggers triggers, bool all) {
  std::vector<RaycastHit> hits;
  if (!all) {
    RaycastHit h;
    if (RaycastNearest(origin, direction, maxDistance, mask, triggers, h)) hits.push_back(h);
    return hits;
  }
  RayWalk w;
  if (!PrepareRay(origin, direction, maxDistance, mask, w)) return hits;
  SyncForQuery();
  const Vec3 d = w.d;
  const float reach = w.reach;

  // This path collects into a local list and leaves queryScratch_ alone.
  std::vector<const btCollisionObject*> candidates;
  ObjectCollector collect;
  collect.out = &candidates;
  for (int i = 0; i < 3; ++i) collect.m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
  for (int i = 0; i < 3; ++i) collect.m_signs[i] = collect.m_rayDirectionInverse[i] < 0.0f;
  collect.m_lambda_max = reach;
  broadphase_->rayTest(w.from, w.to, collect);

  // Each wanted collider adds at most one hit, its RayEntry result, so a body with several
  // colliders can appear several times.
  for (const btCollisionObject* o : candidates)
    ForEachSlot(o, [&](const ColliderSlot& s) {
      if (!Wanted(s, mask, triggers)) return;
      float t;
      Vec3 n;
      if (!RayEntry(s.Geometry(), origin, d, reach, t, n)) return;
      RaycastHit h;
      h.point = origin + d * t;
      h.normal = n;
      h.distance = t;
      h.collider = s.collider;
      hits.push_back(h);
    });
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->PhysicsId() < b.collider->PhysicsId();
  });
  return hits;
}

}  // namespace engine::detail
