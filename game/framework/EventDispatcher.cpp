// EventDispatcher: the integer channel and the clearing of the typed channel.
#include "game/framework/EventDispatcher.h"

#include <charconv>

namespace Vantrel {

void EventDispatcher::SetIntPrefix(Observer::IntEventObserver& observer, int key) {
  // Decimal text without a heap string: it fits the observer's inline buffer.
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, key);
  (void)ec;
  observer.SetLogPrefix(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void EventDispatcher::RemoveListener(int key) {
  Observer::IntEventObserver& observer = IntObserver();
  SetIntPrefix(observer, key);
  observer.RemoveListener(key);
}

void EventDispatcher::Dispatch(int key, const std::any& value) {
  Observer::IntEventObserver& observer = IntObserver();
  SetIntPrefix(observer, key);
  observer.Dispatch(key, value);
}

void EventDispatcher::RemoveAllListener() {
  if (paramsEventObserver) paramsEventObserver->RemoveAllListener();
}

Observer::IntEventObserver& EventDispatcher::IntObserver() {
  if (!intEventObserver) intEventObserver = std::make_unique<Observer::IntEventObserver>();
  return *intEventObserver;
}

}  // namespace Vantrel
