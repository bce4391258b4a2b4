// Saturating: counter arithmetic that stops at the ends of int instead of overflowing, for every
// count the game keeps (levels, stars, retries, plays).
#pragma once

#include <cstdint>
#include <limits>

namespace engine {

// v + 1, or v when it is already the largest int.
constexpr int SaturatingIncrement(int v) { return v == std::numeric_limits<int>::max() ? v : v + 1; }
// v - 1, or v when it is already the smallest int.
constexpr int SaturatingDecrement(int v) { return v == std::numeric_limits<int>::min() ? v : v - 1; }

}  // namespace engine
