// SingletonBind: a component single instance that must already be placed in a loaded scene.
#pragma once

#include <string>

#include "game/framework/SingletonMono.h"

template <class T>
class SingletonBind : public SingletonMono<T> {
 public:
  // The stored instance, or the first active T of the loaded scenes; empty (with an error line)
  // when there is none, and every such call searches and reports again.
  static engine::Ref<T> Instance() {
    auto& slot = SingletonMono<T>::instance;
    if (!slot) {
      T* found = SingletonMono<T>::FindInScenes();
      if (!found) {
        engine::Log::Error("[Singleton] Class " + std::string(Vantrel::kTypeName<T>) +
                           " must be added to scene before run!");
        return {};
      }
      slot = found;
    }
    return slot;
  }

 protected:
  void OnAwake() override {}
};
