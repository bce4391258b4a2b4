// SingletonResources: a component single instance copied from its template under "Prefabs/<Name>/<Name>".
#pragma once

#include <string>

#include "engine/core/Resources.h"
#include "game/framework/SingletonMono.h"

template <class T>
class SingletonResources : public SingletonMono<T> {
 public:
  // "Prefabs/Foo/Foo" for a class Foo.
  static const std::string& ResourcesPath() {
    static const std::string path =
        "Prefabs/" + std::string(Vantrel::kShortTypeName<T>) + "/" + std::string(Vantrel::kShortTypeName<T>);
    return path;
  }

  // The stored instance, or the T of a new copy of the template; empty (with an error line) when
  // the template is missing or carries no T on its root, in which case no copy is left behind.
  static engine::Ref<T> Instance() {
    auto& slot = SingletonMono<T>::instance;
    if (!slot) {
      engine::Runtime& runtime = engine::Runtime::Current();
      engine::Resources& resources = runtime.GetResources();
      const engine::Template* source = resources.LoadTemplate(ResourcesPath());
      engine::SceneObject* copy = source ? resources.Instantiate(*source) : nullptr;
      T* found = copy ? copy->GetComponent<T>() : nullptr;
      if (!found) {
        if (copy) runtime.DestroyImmediate(*copy);
        engine::Log::Error("[" + std::string(Vantrel::kShortTypeName<T>) +
                           "] Wrong resources path: " + ResourcesPath() + "!");
        return {};
      }
      slot = found;
    }
    return slot;
  }

 protected:
  void OnAwake() override {}
};
