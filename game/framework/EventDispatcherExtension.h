// EventDispatcherExtension: binds a component's listener to its scene object's life, and raises on its
// behalf.
//
//   EventDispatcherExtension::RegisterListener<EventKey::EndGame>(this, &Princes::FinishGame, false);
//   EventDispatcherExtension::RegisterListener<EventKey::HasMove>(this, [this] { ... }, true);
#pragma once

#include <any>
#include <concepts>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/framework/EvenDisableListener.h"
#include "game/framework/EventDestroyListener.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/Listener.h"

namespace Vantrel {

// A type the engine can attach to a scene object.
template <class C>
concept ComponentType = std::derived_from<C, engine::Component>;

// untilDisable true: heard while the component's scene object is enabled (EvenDisableListener);
// false: heard until the object is destroyed (EventDestroyListener). The listener's identity is
// (component, operation), or the component for a callable, so the dispatcher's own RemoveListener
// with the same form removes it too. A component destroyed on its own while its object lives on
// hears nothing more: its callback checks that it is still there.
class EventDispatcherExtension {
 public:
  // Typed channel: one of the component's own operations, taking T or nothing.
  template <EventRecord T, ComponentType C, Observer::MemberOperation Op>
  static void RegisterListener(C* component, Op operation, bool untilDisable) {
    Bind(*component, untilDisable, [&](EventListenerBase& holder) {
      holder.SetListener<T>(Guarded<const IEventParams*, Observer::RecordOf<T>>(component, operation));
    });
  }

  // Typed channel: a callable, named by the component.
  template <EventRecord T, ComponentType C, Observer::TokenCallable F>
  static void RegisterListener(C* component, F&& callable, bool untilDisable) {
    Bind(*component, untilDisable, [&](EventListenerBase& holder) {
      holder.SetListener<T>(
          Guarded<const IEventParams*, Observer::RecordOf<T>>(component, std::forward<F>(callable)));
    });
  }

  // Integer channel: one of the component's own operations, taking any value or nothing.
  template <ComponentType C, Observer::MemberOperation Op>
  static void RegisterListener(C* component, int key, Op operation, bool untilDisable) {
    Bind(*component, untilDisable, [&](EventListenerBase& holder) {
      holder.SetListener(key, Guarded<std::any, Observer::PassValue<std::any>>(component, operation));
    });
  }

  // Integer channel: a callable, named by the component.
  template <ComponentType C, Observer::TokenCallable F>
  static void RegisterListener(C* component, int key, F&& callable, bool untilDisable) {
    Bind(*component, untilDisable, [&](EventListenerBase& holder) {
      holder.SetListener(
          key, Guarded<std::any, Observer::PassValue<std::any>>(component, std::forward<F>(callable)));
    });
  }

  // Raising through the single dispatcher; the component plays no part.
  template <EventRecord T>
  static void Dispatch(const engine::Component*) {
    EventDispatcher::Instance().Dispatch<T>();
  }
  template <EventRecord T>
  static void Dispatch(const engine::Component*, const T& record) {
    EventDispatcher::Instance().Dispatch(record);
  }
  static void Dispatch(const engine::Component*, int key) {
    EventDispatcher::Instance().Dispatch(key, std::any{});
  }
  static void Dispatch(const engine::Component*, int key, const std::any& value) {
    EventDispatcher::Instance().Dispatch(key, value);
  }

  // The listener component of kind L on the component's scene object, added when there is none.
  template <class L>
  static L& GetOrAddComponent(engine::Component& component) {
    if (L* found = component.GetComponent<L>()) return *found;
    return *component.Owner().AddComponent<L>();
  }

 private:
  template <class Setter>
  static void Bind(engine::Component& component, bool untilDisable, Setter&& set) {
    if (untilDisable)
      set(GetOrAddComponent<EvenDisableListener>(component));
    else
      set(GetOrAddComponent<EventDestroyListener>(component));
  }

  // The callback reaches the component only while it exists.
  template <class Arg, class Convert, class C, Observer::MemberOperation Op>
  static Observer::Listener<Arg> Guarded(C* component, Op operation) {
    Observer::Listener<Arg> inner = Observer::MakeListener<Arg, Convert>(component, operation);
    return {inner.id,
            [alive = engine::Ref<C>(component), call = std::move(inner.callback)](const Arg& value) {
              if (alive) call(value);
            }};
  }
  template <class Arg, class Convert, class C, Observer::TokenCallable F>
  static Observer::Listener<Arg> Guarded(C* component, F&& callable) {
    Observer::Listener<Arg> inner =
        Observer::MakeListener<Arg, Convert>(static_cast<const void*>(component), std::forward<F>(callable));
    return {inner.id,
            [alive = engine::Ref<C>(component), call = std::move(inner.callback)](const Arg& value) {
              if (alive) call(value);
            }};
  }
};

}  // namespace Vantrel
