// EventListenerBase: a component that holds one listener toggle and switches it with its object's life.
#pragma once

#include <any>
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/IEventParams.h"
#include "game/framework/Listener.h"

namespace Vantrel {

// The toggle registers the listener with the dispatcher when called with true and removes it when
// called with false. Setting a listener replaces the toggle stored before (a listener installed
// earlier through the old toggle stays registered) and switches the new one on at once. The two
// kinds below decide when the toggle is called again.
class EventListenerBase : public engine::Component {
 public:
  // Forms as for the dispatcher (Listener.h), on the typed channel.
  template <EventRecord T, class... Form>
  void SetListener(Form&&... form) requires(sizeof...(Form) > 0) {
    Observer::Listener<const IEventParams*> built =
        Observer::MakeListener<const IEventParams*, Observer::RecordOf<T>>(std::forward<Form>(form)...);
    Install([built](bool on) {
      EventDispatcher& events = EventDispatcher::Instance();
      if (on)
        events.RegisterListener<T>(built);
      else
        events.RemoveListener<T>(built);
    });
  }

  // On the integer channel.
  template <class... Form>
  void SetListener(int key, Form&&... form) requires(sizeof...(Form) > 0) {
    Observer::Listener<std::any> built =
        Observer::MakeListener<std::any, Observer::PassValue<std::any>>(std::forward<Form>(form)...);
    Install([key, built](bool on) {
      EventDispatcher& events = EventDispatcher::Instance();
      if (on)
        events.RegisterListener(key, built);
      else
        events.RemoveListener(key, built);
    });
  }

  // Empty until a listener is set.
  std::function<void(bool)> listener;

 protected:
  // Does nothing while no listener is set.
  void Toggle(bool on) {
    if (listener) listener(on);
  }

 private:
  void Install(std::function<void(bool)> toggle) {
    listener = std::move(toggle);
    listener(true);
  }
};

}  // namespace Vantrel
