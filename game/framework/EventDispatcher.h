// EventDispatcher: the one dispatcher through which every part of the game raises and hears events.
#pragma once

#include <any>
#include <memory>
#include <utility>

#include "game/framework/IEventParams.h"
#include "game/framework/IntEventObserver.h"
#include "game/framework/ParamsEventObserver.h"
#include "game/framework/Singleton.h"

namespace Vantrel {

// Two channels: the typed one (a record type is the key; the game uses only this one) and the
// integer one. Listener forms are those of Listener.h, e.g.
//   EventDispatcher::Instance().RegisterListener<EventKey::EndGame>(this, &GameManager::FinishGame);
//   EventDispatcher::Instance().RemoveListener<EventKey::EndGame>(this, &GameManager::FinishGame);
//   EventDispatcher::Instance().Dispatch(EventKey::EndGame{true, false});
class EventDispatcher : public Singleton<EventDispatcher> {
 public:
  // Typed channel.
  template <EventRecord T, class... Form>
  void RegisterListener(Form&&... form) requires(sizeof...(Form) > 0) {
    ParamsObserver().RegisterListener<T>(std::forward<Form>(form)...);
  }
  template <EventRecord T, class... Form>
  void RemoveListener(Form&&... form) requires(sizeof...(Form) > 0) {
    ParamsObserver().RemoveListener<T>(std::forward<Form>(form)...);
  }
  template <EventRecord T>
  void RemoveListener() {
    ParamsObserver().RemoveListener<T>();
  }
  template <EventRecord T>
  void Dispatch(const T& record) {
    ParamsObserver().Dispatch<T>(record);
  }
  template <EventRecord T>
  void Dispatch() {
    ParamsObserver().Dispatch<T>();
  }

  // Integer channel.
  template <class... Form>
  void RegisterListener(int key, Form&&... form) requires(sizeof...(Form) > 0) {
    Observer::IntEventObserver& observer = IntObserver();
    SetIntPrefix(observer, key);
    observer.RegisterListener(key, std::forward<Form>(form)...);
  }
  template <class... Form>
  void RemoveListener(int key, Form&&... form) requires(sizeof...(Form) > 0) {
    Observer::IntEventObserver& observer = IntObserver();
    SetIntPrefix(observer, key);
    observer.RemoveListener(key, std::forward<Form>(form)...);
  }
  void RemoveListener(int key);
  void Dispatch(int key, const std::any& value);

  // Clears the typed channel only; the integer channel keeps its listeners.
  void RemoveAllListener();

  // Each observer is made on first use.
  Observer::IntEventObserver& IntObserver();
  Observer::ParamsEventObserver& ParamsObserver() {
    if (!paramsEventObserver) paramsEventObserver = std::make_unique<Observer::ParamsEventObserver>();
    return *paramsEventObserver;
  }

 private:
  friend class Singleton<EventDispatcher>;
  EventDispatcher() = default;

  static void SetIntPrefix(Observer::IntEventObserver& observer, int key);

  std::unique_ptr<Observer::IntEventObserver> intEventObserver;
  std::unique_ptr<Observer::ParamsEventObserver> paramsEventObserver;
};

}  // namespace Vantrel
