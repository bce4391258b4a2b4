// WorldContacts: the touching pairs after a step, their comparison with the last step's, and the delivery
// of begin and end callbacks to the components of both objects.
//
// The pairs come from Bullet's contact manifolds once the step is over: a solid pair touches when a
// contact point lies within the contact offset (resting contacts hover about zero distance), a
// trigger pair when a point shows real overlap. Callbacks go out after that, never from inside
// Bullet: ends first (so that leaving one volume and entering its neighbour in one step ends
// inside the neighbour), then begins, each in the order of the colliders' creation.
#include <algorithm>
#include <functional>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

namespace {

// How close two solid colliders must come to count as touching. Bullet leaves resting bodies a
// hair apart or a hair inside; this keeps such a contact from flickering between begin and end.
constexpr float kContactOffset = 0.01f;

struct ContactEvent {
  bool begin = false;
  bool trigger = false;
  Ref<Collider> a, b;
  uint64_t serialA = 0, serialB = 0;
};

}  // namespace

bool WorldImpl::StillIn(const Ref<Collider>& ref, uint64_t serial) {
  Collider* c = ref.Get();
  return c && c->slot_ && c->slot_->serial == serial;
}

ColliderSlot* WorldImpl::Resolve(const btCollisionObject* object, int childIndex) const {
  auto* tag = static_cast<const ProxyTag*>(object->getUserPointer());
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  const btCompoundShape* compound = tag->body->compound.get();
  const int n = compound->getNumChildShapes();
  if (n == 1) childIndex = 0;
  if (childIndex < 0 || childIndex >= n) return nullptr;
  return static_cast<ColliderSlot*>(compound->getChildShape(childIndex)->getUserPointer());
}

void WorldImpl::GatherPairs(std::vector<ContactPair>& out) {
  const int manifolds = dispatcher_->getNumManifolds();
  const bool anyPredictive = world_->PredictiveCount() > 0;
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    // Contacts made ahead of a fast body's sweep are guesses about the next step, not touches.
    if (anyPredictive && world_->IsPredictive(m)) continue;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderSlot* s0 = Resolve(m->getBody0(), pt.m_index0);
      ColliderSlot* s1 = Resolve(m->getBody1(), pt.m_index1);
      if (!s0 || !s1 || s0 == s1) continue;
      const bool trigger = s0->Trigger() || s1->Trigger();
      if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
      if (!ShouldTouch(*s0, *s1)) continue;
      ContactPair p;
      p.trigger = trigger;
      uint64_t id0 = s0->collider->PhysicsId(), id1 = s1->collider->PhysicsId();
      if (id0 < id1) {
        p.a = id0, p.b = id1, p.ca = s0->collider, p.cb = s1->collider;
      } else {
        p.a = id1, p.b = id0, p.ca = s1->collider, p.cb = s0->collider;
      }
      out.push_back(p);
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void WorldImpl::ReportContacts() {
  std::vector<ContactPair> now;
  GatherPairs(now);
  std::vector<ContactPair> ended, begun;
  std::set_difference(touching_.begin(), touching_.end(), now.begin(), now.end(), std::back_inserter(ended));
  std::set_difference(now.begin(), now.end(), touching_.begin(), touching_.end(), std::back_inserter(begun));
  touching_ = std::move(now);
  if (ended.empty() && begun.empty()) return;

  // The events hold handles and registration serials, so that game code may destroy, disable or
  // create colliders from inside a callback: whatever is gone by its turn is skipped.
  std::vector<ContactEvent> events;
  events.reserve(ended.size() + begun.size());
  auto add = [&](const ContactPair& p, bool begin) {
    ContactEvent e;
    e.begin = begin;
    e.trigger = p.trigger;
    e.a = Ref<Collider>(p.ca);
    e.b = Ref<Collider>(p.cb);
    e.serialA = p.ca->slot_->serial;
    e.serialB = p.cb->slot_->serial;
    events.push_back(std::move(e));
  };
  for (const ContactPair& p : ended) add(p, false);
  for (const ContactPair& p : begun) add(p, true);

  for (const ContactEvent& e : events) {
    using Hook = void (Component::*)(Collider&);
    Hook hook;
    const char* name;
    if (e.trigger) {
      hook = e.begin ? &Component::OnTriggerEnter : &Component::OnTriggerExit;
      name = e.begin ? "OnTriggerEnter" : "OnTriggerExit";
    } else {
      hook = e.begin ? &Component::OnCollisionEnter : &Component::OnCollisionExit;
      name = e.begin ? "OnCollisionEnter" : "OnCollisionExit";
    }
    for (int side = 0; side < 2; ++side) {
      const Ref<Collider>& selfRef = side == 0 ? e.a : e.b;
      const Ref<Collider>& otherRef = side == 0 ? e.b : e.a;
      const uint64_t selfSerial = side == 0 ? e.serialA : e.serialB;
      const uint64_t otherSerial = side == 0 ? e.serialB : e.serialA;
      if (!StillIn(selfRef, selfSerial) || !StillIn(otherRef, otherSerial)) break;
      Collider& self = *selfRef.Get();
      // Collisions go to the object that holds the body; triggers to the collider's own object and
      // to the body's object when that is another one.
      std::vector<Ref<SceneObject>> targets;
      Rigidbody* body = self.AttachedRigidbody();
      if (e.trigger) {
        targets.emplace_back(&self.Owner());
        if (body && &body->Owner() != &self.Owner()) targets.emplace_back(&body->Owner());
      } else {
        targets.emplace_back(body ? &body->Owner() : &self.Owner());
      }
      for (const Ref<SceneObject>& target : targets) {
        SceneObject* object = target.Get();
        if (!object) continue;
        // Every component hears it, enabled or not; a copy, since a callback may add or remove some.
        std::vector<Ref<Component>> components;
        components.reserve(object->Components().size());
        for (const auto& c : object->Components())
          if (c.get() != &object->GetTransform()) components.emplace_back(c.get());
        for (const Ref<Component>& ref : components) {
          Component* c = ref.Get();
          if (!c) continue;
          if (!StillIn(selfRef, selfSerial) || !StillIn(otherRef, otherSerial)) break;
          Collider& other = *otherRef.Get();
          runtime_.Guard(c, name, [c, hook, &other] { (c->*hook)(other); });
        }
      }
    }
  }
}

}  // namespace engine::detail
