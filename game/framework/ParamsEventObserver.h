// ParamsEventObserver: the typed channel, keyed by record type, handing each listener its record.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "game/framework/EventObserver.h"
#include "game/framework/EventType.h"
#include "game/framework/IEventParams.h"

namespace Vantrel::Observer {

// Turns the shared holder back into the record a typed listener was registered for. A kind raised
// without a record reaches a typed listener as a fault, not as a made-up value.
template <EventRecord T>
struct RecordOf {
  const T& operator()(const IEventParams* holder) const {
    if (!holder) [[unlikely]] {
      throw std::invalid_argument(std::string(kTypeName<T>) +
                                  " was raised without a record to a listener that needs one");
    }
    return static_cast<const T&>(*holder);
  }
};

class ParamsEventObserver : public EventObserver<EventType, const IEventParams*, EventTypeHash> {
 public:
  // Forms: (receiver, &Class::Operation), (&Function), (token, callable); the operation takes T
  // (by value or const reference) or nothing.
  template <EventRecord T, class... Form>
  void RegisterListener(Form&&... form) requires(sizeof...(Form) > 0) {
    SetLogPrefixStatic(kTypeName<T>);
    AddByHashCode(EventTypeOf<T>(),
                  MakeListener<const IEventParams*, RecordOf<T>>(std::forward<Form>(form)...));
  }

  template <EventRecord T, class... Form>
  void RemoveListener(Form&&... form) requires(sizeof...(Form) > 0) {
    SetLogPrefixStatic(kTypeName<T>);
    RemoveByHashCode(EventTypeOf<T>(), ListenerIdOf(std::forward<Form>(form)...));
  }

  template <EventRecord T>
  void RemoveListener() {
    RemoveByKey(EventTypeOf<T>());
  }

  // Every listener sees the caller's record through a const view; a listener that takes the record
  // by value gets its own copy. Either way no listener can change what a later one receives.
  template <EventRecord T>
  void Dispatch(const T& record) {
    SetLogPrefixStatic(kTypeName<T>);
    EventObserver::Dispatch(EventTypeOf<T>(), static_cast<const IEventParams*>(&record));
  }

  // A raise without a record: listeners without arguments run.
  template <EventRecord T>
  void Dispatch() {
    SetLogPrefixStatic(kTypeName<T>);
    EventObserver::Dispatch(EventTypeOf<T>(), nullptr);
  }

  template <EventRecord T>
  bool HasKey() const {
    return EventObserver::HasKey(EventTypeOf<T>());
  }
  template <EventRecord T>
  std::size_t ListenerCount() const {
    return EventObserver::ListenerCount(EventTypeOf<T>());
  }
};

}  // namespace Vantrel::Observer
