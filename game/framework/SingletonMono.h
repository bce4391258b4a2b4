// SingletonMono: base of the component single instances: one slot per type, creation and destruction steps.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "game/framework/TypeName.h"

// The slot is a handle, so a component that went away without clearing it (a subclass with its own
// destruction step) reads as empty and the next Instance() call searches again.
template <class T>
class SingletonMono : public engine::Component {
 public:
  // Creation step: the first component of T claims the slot; a later one is refused and its scene
  // object removed.
  void Awake() override { CreationStep(); }
  // Destruction step: the slot is cleared when it holds this component.
  void OnDestroy() override {
    if (instance.Get() == Self()) instance.Reset();
  }

  // Empty: calling it only makes the instance exist early.
  virtual void PreLoad() {}

 protected:
  // The subclass's own creation work, run after the instance rules.
  virtual void OnAwake() = 0;

  void CreationStep() {
    if (!instance) {
      instance = Self();
    } else if (instance.Get() != Self()) {
      engine::Log::Warning("[MonoSingleton] Class " + std::string(Vantrel::kTypeName<T>) +
                           " is initialized multiple times");
      RemoveDuplicate();
      return;
    }
    OnAwake();
  }

  // The kept-alive kinds mark their (root) scene object to survive scene loads.
  void KeepOwnerAlive() { GetRuntime().KeepAlive(Owner()); }

  // The first active, enabled T in the loaded scenes.
  static T* FindInScenes() { return engine::Runtime::Current().FindObjectOfType<T>(); }

  static inline engine::Ref<T> instance;

 private:
  T* Self() { return static_cast<T*>(this); }

  // Deactivated at once, so nothing of it runs or can be found any more, and destroyed in this
  // frame's destruction step. Destroying it outright from inside its own creation hook would pull
  // the object from under the engine, which is still walking it.
  void RemoveDuplicate() {
    Owner().SetActive(false);
    GetRuntime().Destroy(Owner());
  }
};
