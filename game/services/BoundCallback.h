// BoundCallback: a service callback that reaches a component through a handle, so one that arrives
// after the component is gone does nothing.
#pragma once

#include "engine/core/Ref.h"

// BoundCallback<Args...>(component, [](Component& c, Args... args) { ... }) makes a callable taking
// Args... that runs the function on the component while it lives.
template <class... Args, class T, class F>
auto BoundCallback(T& component, F f) {
  return [ref = engine::Ref<T>(component), f](Args... args) {
    if (T* c = ref.Get()) f(*c, args...);
  };
}
