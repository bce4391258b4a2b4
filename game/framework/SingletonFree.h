// SingletonFree: a component single instance that makes itself on a new scene object when none is placed.
#pragma once

#include <string>

#include "game/framework/SingletonMono.h"

template <class T>
class SingletonFree : public SingletonMono<T> {
 public:
  // The stored instance, or the first active T of the loaded scenes, or else a new scene object
  // named after T carrying a new T (which then has only what its own creation step sets).
  static engine::Ref<T> Instance() {
    auto& slot = SingletonMono<T>::instance;
    if (!slot) {
      T* found = SingletonMono<T>::FindInScenes();
      if (!found) {
        engine::Log::Warning("[Singleton] Class " + std::string(Vantrel::kTypeName<T>) +
                             " not found! Create empty instance");
        engine::SceneObject& object =
            engine::Runtime::Current().CreateObject(std::string(Vantrel::kShortTypeName<T>));
        found = object.AddComponent<T>();
      }
      slot = found;
    }
    return slot;
  }

 protected:
  void OnAwake() override {}
};
