// Random: the engine's seeded random source, so that replays of a level reproduce on every build.
//
// The generator is std::mt19937_64, whose output sequence the C++ standard fixes. The standard's
// distributions (uniform_int_distribution, uniform_real_distribution, shuffle) are not fixed: the
// desktop's libstdc++ and the browser's libc++ turn the same generator output into different
// numbers. So every draw the game, the engine and the tools make goes through the functions below,
// which are plain integer and floating-point arithmetic. They give the very numbers that libstdc++
// gave on the desktop before (Lemire's multiply-and-reject for integers, one generator output per
// canonical double, the paired shuffle), so stored winning tracks and generated boards stay valid.
#pragma once

#include <cstdint>
#include <iterator>
#include <random>
#include <utility>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 12345) : gen_(seed) {}
  void SetSeed(uint64_t seed) { gen_.seed(seed); }

  // The generator's next 64 bits.
  uint64_t Next() { return gen_(); }

  // Integer in [0, n); 0 when n is 0. Unbiased: the high half of next() × n, drawn again while the
  // low half falls in the short stretch that would favour some results.
  uint64_t Below(uint64_t n) {
    if (n == 0) return 0;
    uint64_t high = 0;
    uint64_t low = MultiplyWide(Next(), n, high);
    if (low < n) {
      const uint64_t threshold = (0 - n) % n;
      while (low < threshold) low = MultiplyWide(Next(), n, high);
    }
    return high;
  }

  // Integer in [a, b), b excluded; a when the range is empty.
  int Range(int a, int b) {
    if (b <= a) return a;
    const uint64_t count = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(Below(count)));
  }

  // Float in [a, b], both ends included.
  float Range(float a, float b) {
    if (b < a) std::swap(a, b);
    const float u = static_cast<float>(Next()) / static_cast<float>(UINT64_MAX);
    return a + (b - a) * u;
  }

  // Float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

  // Double in [0, 1), 1 excluded: one generator output over 2^64.
  double Unit() {
    const double u = static_cast<double>(Next()) / 18446744073709551616.0;
    return u < 1.0 ? u : kBelowOne;
  }

  // True with probability p (p ≤ 0 never, p ≥ 1 always).
  bool Chance(double p) { return Unit() < p; }

  // Puts [first, last) in a random order (Fisher-Yates; while the ranges are small, one draw picks
  // the partners of two successive places).
  template <typename It>
  void Shuffle(It first, It last) {
    using std::swap;
    const uint64_t size = static_cast<uint64_t>(last - first);
    if (size < 2) return;
    if (UINT64_MAX / size >= size) {
      It i = first + 1;
      if (size % 2 == 0) {
        swap(*i, *(first + static_cast<std::ptrdiff_t>(Below(2))));
        ++i;
      }
      while (i != last) {
        const uint64_t range = static_cast<uint64_t>(i - first) + 1;
        const uint64_t both = Below(range * (range + 1));
        swap(*i, *(first + static_cast<std::ptrdiff_t>(both / (range + 1))));
        ++i;
        swap(*i, *(first + static_cast<std::ptrdiff_t>(both % (range + 1))));
        ++i;
      }
      return;
    }
    for (It i = first + 1; i != last; ++i) {
      swap(*i, *(first + static_cast<std::ptrdiff_t>(Below(static_cast<uint64_t>(i - first) + 1))));
    }
  }

 private:
  static constexpr double kBelowOne = 1.0 - 0x1p-53;  // the largest double below 1

  // x × y as 128 bits: returns the low half, `high` gets the high half.
  static uint64_t MultiplyWide(uint64_t x, uint64_t y, uint64_t& high) {
    const uint64_t xl = x & 0xffffffffu, xh = x >> 32;
    const uint64_t yl = y & 0xffffffffu, yh = y >> 32;
    const uint64_t ll = xl * yl, lh = xl * yh, hl = xh * yl, hh = xh * yh;
    const uint64_t middle = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
    high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
    return (middle << 32) | (ll & 0xffffffffu);
  }

  std::mt19937_64 gen_;
};

}  // namespace engine
