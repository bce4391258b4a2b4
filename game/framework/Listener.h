// Listener: a callback with its identity, built from the ways a caller can name a listener.
//
// The forms, each usable with a typed operation or one that takes nothing:
//   (receiver, &Class::Operation)  identity = receiver and operation
//   (&FreeFunction)                identity = the function
//   (token, callable)              identity = the token (one callable per token and key)
//   (listener)                     one built before, registered again as it is
#pragma once

#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "game/framework/ListenerId.h"

namespace Vantrel::Observer {

// What every table stores: the identity it was registered under and the call that takes the
// channel's value.
template <class Arg>
struct Listener {
  ListenerId id;
  std::function<void(const Arg&)> callback;
};

// Hands the channel's value to a typed callee unchanged (the keyed channels).
template <class Arg>
struct PassValue {
  const Arg& operator()(const Arg& value) const { return value; }
};

namespace detail {
template <class Arg, class Convert>
using Converted = decltype(Convert{}(std::declval<const Arg&>()));

template <class Arg, class Convert, class F, class... Front>
constexpr bool kTakesValue = std::is_invocable_v<F, Front..., Converted<Arg, Convert>>;
template <class F, class... Front>
constexpr bool kTakesNothing = std::is_invocable_v<F, Front...>;

template <class F>
constexpr bool kIsFunctionPointer =
    std::is_pointer_v<std::decay_t<F>>&& std::is_function_v<std::remove_pointer_t<std::decay_t<F>>>;

inline void CheckNotNull(const void* p, const char* what) {
  if (!p) throw std::invalid_argument(what);
}
}  // namespace detail

// A callable that is neither a member operation nor a function pointer (a lambda): it is named by
// a token.
template <class F>
concept TokenCallable = !MemberOperation<std::decay_t<F>> && !detail::kIsFunctionPointer<F>;

// (receiver, &Class::Operation). Convert is a stateless functor from the channel's value to what a
// typed operation receives; an operation without parameters ignores the value.
template <class Arg, class Convert, class R, MemberOperation Op>
Listener<Arg> MakeListener(R* receiver, Op operation) {
  detail::CheckNotNull(receiver, "listener registered with an empty receiver");
  Listener<Arg> listener{ListenerId::Member(receiver, operation), {}};
  if constexpr (detail::kTakesValue<Arg, Convert, Op, R*>) {
    listener.callback = [receiver, operation](const Arg& value) {
      std::invoke(operation, receiver, Convert{}(value));
    };
  } else {
    static_assert(detail::kTakesNothing<Op, R*>,
                  "a listener takes the record (by value or const reference) or nothing");
    listener.callback = [receiver, operation](const Arg&) { std::invoke(operation, receiver); };
  }
  return listener;
}

// (&FreeFunction), also static member functions.
template <class Arg, class Convert, FunctionType F>
Listener<Arg> MakeListener(F* function) {
  if (!function) throw std::invalid_argument("listener registered with an empty function");
  Listener<Arg> listener{ListenerId::Function(function), {}};
  if constexpr (detail::kTakesValue<Arg, Convert, F*>) {
    listener.callback = [function](const Arg& value) { function(Convert{}(value)); };
  } else {
    static_assert(detail::kTakesNothing<F*>,
                  "a listener takes the record (by value or const reference) or nothing");
    listener.callback = [function](const Arg&) { function(); };
  }
  return listener;
}

// (token, callable): for lambdas and other callables that have no identity of their own. The
// caller keeps the token (usually `this`) and removes with it.
template <class Arg, class Convert, TokenCallable F>
Listener<Arg> MakeListener(const void* token, F&& callable) {
  detail::CheckNotNull(token, "listener registered with an empty token");
  using Callable = std::decay_t<F>;
  Listener<Arg> listener{ListenerId::Token(token), {}};
  if constexpr (detail::kTakesValue<Arg, Convert, Callable&>) {
    listener.callback = [fn = Callable(std::forward<F>(callable))](const Arg& value) mutable {
      fn(Convert{}(value));
    };
  } else {
    static_assert(detail::kTakesNothing<Callable&>,
                  "a listener takes the record (by value or const reference) or nothing");
    listener.callback = [fn = Callable(std::forward<F>(callable))](const Arg&) mutable { fn(); };
  }
  return listener;
}

// (listener): one built earlier with the same channel, as the listener components keep it.
template <class Arg, class Convert>
Listener<Arg> MakeListener(Listener<Arg> listener) {
  return listener;
}

// The identity alone, for removal: the same forms, where a token needs no callable.
template <class R, MemberOperation Op>
ListenerId ListenerIdOf(R* receiver, Op operation) {
  return ListenerId::Member(receiver, operation);
}

template <FunctionType F>
ListenerId ListenerIdOf(F* function) {
  return ListenerId::Function(function);
}

inline ListenerId ListenerIdOf(const void* token) { return ListenerId::Token(token); }

template <class Arg>
ListenerId ListenerIdOf(const Listener<Arg>& listener) {
  return listener.id;
}

template <TokenCallable F>
ListenerId ListenerIdOf(const void* token, F&&) {
  return ListenerId::Token(token);
}

}  // namespace Vantrel::Observer
