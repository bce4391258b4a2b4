// IEventParams: the marker every event record carries, and the constraint the typed channel puts on records.
#pragma once

#include <concepts>

namespace Vantrel {

// Empty on purpose: records stay small plain values, and a listener's wrapper recovers the record's
// own type from the kind it was registered under, so no virtual table is needed.
struct IEventParams {};

// A type that can be raised on the typed channel: a copyable record that carries the marker.
template <class T>
concept EventRecord = std::derived_from<T, IEventParams> && std::copy_constructible<T>;

}  // namespace Vantrel
