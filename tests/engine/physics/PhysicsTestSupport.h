// PhysicsTestSupport: a runtime with one fixed step per frame, object builders and a hook recorder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

// Frames as long as the fixed step: every frame runs exactly one physics step.
inline RuntimeOptions OneStepPerFrame() {
  RuntimeOptions o;
  // The number of steps comes from the ratio of these two values: 0.02 / 0.02 gives one, while a
  // frameLength of 0.04 would give two.
  o.frameLength = 0.02;
  o.fixedDeltaTime = 0.02;
  return o;
}

// None leaves a collider without a Rigidbody of its own, which the tests treat as static.
enum class Body { None, Dynamic, Kinematic };

// Returns nullptr for Body::None, so a caller that uses the result must check it first.
inline Rigidbody* AddBody(SceneObject& o, Body body) {
  if (body == Body::None) return nullptr;
  auto* rb = o.AddComponent<Rigidbody>();
  // Without gravity a body stays where a test puts it, unless the test moves it or a contact
  // pushes it.
  rb->useGravity = false;
  rb->isKinematic = body == Body::Kinematic;
  return rb;
}

// The position is the centre and size holds full edge lengths, so a unit box at the origin reaches
// from -0.5 to 0.5.
inline SceneObject& MakeBox(Runtime& rt, const std::string& name, Vec3 position, Vec3 size = Vec3(1.0f),
                            bool trigger = false, Body body = Body::None) {
  SceneObject& o = rt.CreateObject(name);
  o.GetTransform().SetPosition(position);
  auto* box = o.AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  AddBody(o, body);
  return o;
}

// The default radius of 0.5 gives the same extent along each axis as the default box.
inline SceneObject& MakeSphere(Runtime& rt, const std::string& name, Vec3 position, float radius = 0.5f,
                               bool trigger = false, Body body = Body::None) {
  SceneObject& o = rt.CreateObject(name);
  o.GetTransform().SetPosition(position);
  auto* s = o.AddComponent<SphereCollider>();
  s->radius = radius;
  s->isTrigger = trigger;
  AddBody(o, body);
  return o;
}

// Writes "<label> <Hook> <other collider's name>" for every trigger and collision hook it receives.
class Recorder : public Component {
 public:
  // Not owned: the vector must outlive the recorder. While it is null, entries are skipped but the
  // functions below still run.
  std::vector<std::string>* journal = nullptr;
  std::string label;
  // Optional reactions for the single hooks, which a test sets to change the world or throw in the
  // middle of a callback.
  std::function<void(Collider&)> onTriggerEnter, onTriggerExit, onCollisionEnter, onCollisionExit;

  void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other, onTriggerEnter); }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other, onTriggerExit); }
  void OnCollisionEnter(Collider& other) override { Note("CollisionEnter", other, onCollisionEnter); }
  void OnCollisionExit(Collider& other) override { Note("CollisionExit", other, onCollisionExit); }

 private:
  void Note(const char* hook, Collider& other, const std::function<void(Collider&)>& then) {
    // Written before the reaction runs, because that may throw or destroy the other collider,
    // whose name could then no longer be read.
    if (journal) journal->push_back(label + " " + hook + " " + other.Name());
    if (then) then(other);
  }
};

// Returns the recorder so that a test can attach a reaction or disable it. An object may carry
// several, told apart by their labels.
inline Recorder& Record(SceneObject& o, std::vector<std::string>& journal, std::string label = "") {
  auto* r = o.AddComponent<Recorder>();
  r->journal = &journal;
  r->label = label.empty() ? o.Name() : label;
  return *r;
}

}  // namespace physics_test
