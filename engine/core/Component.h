// Component: the base of every behaviour attached to a scene object, with the engine's hooks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
class Runtime;
class Routine;
struct TypeInfo;

using RoutineId = uint64_t;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  Runtime& GetRuntime() const;
  // The owning object's name, tag and layer.
  const std::string& Name() const;
  const std::string& Tag() const;
  bool CompareTag(std::string_view tag) const;

  bool Enabled() const { return enabled_; }
  // Enabling or disabling sends enable or disable to this component only (when its object is active).
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  // The name this type was registered under, or "" for a type no file can name.
  const std::string& TypeName() const;
  const TypeInfo* Type() const { return type_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Resumable routines: run at once up to the first wait; stop with the component's destruction or
  // its object's deactivation. Starting on an inactive object logs an error and returns 0.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Hooks, called by the engine in the order fixed by the runtime rules.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(Collider& other) {}
  virtual void OnCollisionExit(Collider& other) {}
  // A pointer pressed and released on one of this object's colliders.
  virtual void OnTap() {}

 private:
  friend class Runtime;
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableSent_ = false;  // OnEnable delivered and no OnDisable since
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  bool destroying_ = false;
  size_t liveIndex_ = 0;  // index in the runtime's creation-order list
  // The per-frame hooks its type defines (FrameHooksOf), and its place in the runtime's list of
  // each; a component made without its type known is called for all three.
  uint8_t frameHooks_ = 0x7;
  size_t hookIndex_[3] = {0, 0, 0};
};

// The per-frame hooks a component type defines, so the runtime calls only those: a type that
// does not override FixedUpdate, Update or LateUpdate is never called for it.
enum FrameHookBits : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
template <class T>
constexpr uint8_t FrameHooksOf() {
  using Plain = void (Component::*)();
  uint8_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) hooks |= kFixedUpdateHook;
  if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) hooks |= kUpdateHook;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) hooks |= kLateUpdateHook;
  return hooks;
}

}  // namespace engine
