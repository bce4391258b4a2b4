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
  if (!tag) return;
  if (tag->collider) {
    fn(*tag->collider);
    return;
  }
  for (ColliderSlot* s : tag->body->colliders)
    if (s->childIndex >= 0) fn(*s);
}

bool Wanted(const ColliderSlot& s, LayerMask mask, QueryTriggers triggers) {
  if (triggers == QueryTriggers::Ignore && s.Trigger()) return false;
  return mask.Contains(s.collider->Owner().Layer());
}

}  // namespace

std::vector<Collider*> WorldImpl::OverlapSphere(const Vec3& c, float r, LayerMask mask,
                                                QueryTriggers triggers) {
  std::vector<Collider*> found;
  if (!IsFinite(c) || !std::isfinite(r) || r < 0.0f || mask.Empty()) return found;
  SyncForQuery();
  std::vector<const btCollisionObject*> candidates;
  ObjectCollector collect;
  collect.out = &candidates;
  broadphase_->aabbTest(ToBt(c - Vec3(r)), ToBt(c + Vec3(r)), collect);
  for (const btCollisionObject* o : candidates)
    ForEachSlot(o, [&](const ColliderSlot& s) {
      if (Wanted(s, mask, triggers) && detail::OverlapsSphere(s.Geometry(), c, r))
        found.push_back(s.collider);
    });
  std::sort(found.begin(), found.end(),
            [](const Collider* a, const Collider* b) { return a->PhysicsId() < b->PhysicsId(); });
  return found;
}

std::vector<RaycastHit> WorldImpl::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           LayerMask mask, QueryTriggers triggers, bool all) {
  std::vector<RaycastHit> hits;
  const float length = glm::length(direction);
  if (!IsFinite(origin) || !IsFinite(direction) || !(length > 1e-12f) || !(maxDistance >= 0.0f) ||
      mask.Empty())
    return hits;
  SyncForQuery();
  const Vec3 d = direction / length;
  const float reach = std::min(maxDistance, kFarthestRay);
  const btVector3 from = ToBt(origin), to = ToBt(origin + d * reach);

  std::vector<const btCollisionObject*> candidates;
  ObjectCollector collect;
  collect.out = &candidates;
  for (int i = 0; i < 3; ++i) collect.m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
  for (int i = 0; i < 3; ++i) collect.m_signs[i] = collect.m_rayDirectionInverse[i] < 0.0f;
  collect.m_lambda_max = reach;
  broadphase_->rayTest(from, to, collect);

  RaycastHit best;
  bool any = false;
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
      if (all) {
        hits.push_back(h);
      } else if (!any || t < best.distance ||
                 (t == best.distance && s.collider->PhysicsId() < best.collider->PhysicsId())) {
        best = h;
        any = true;
      }
    });
  if (!all) {
    if (any) hits.push_back(best);
    return hits;
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->PhysicsId() < b.collider->PhysicsId();
  });
  return hits;
}

}  // namespace engine::detail
