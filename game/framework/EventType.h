// EventType: the key of the typed channel, one per record type, with the type's full name.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "game/framework/TypeName.h"

namespace Vantrel::Observer {

// Compared by a per-type address, so a lookup hashes one pointer and never touches the name.
struct EventType {
  const void* id = nullptr;
  std::string_view name;

  friend bool operator==(const EventType& a, const EventType& b) { return a.id == b.id; }
};

struct EventTypeHash {
  std::size_t operator()(const EventType& type) const { return std::hash<const void*>{}(type.id); }
};

inline std::string KeyText(const EventType& type) { return std::string(type.name); }

namespace detail {
// One object per type across the whole program (an inline variable); its address is the id.
template <class T>
inline constexpr char kEventTypeTag = 0;
}  // namespace detail

template <class T>
constexpr EventType EventTypeOf() {
  return EventType{&detail::kEventTypeTag<T>, kTypeName<T>};
}

}  // namespace Vantrel::Observer
