// Random: the engine's seeded random source, so that replays of a level reproduce.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 12345) : gen_(seed) {}
  void SetSeed(uint64_t seed) { gen_.seed(seed); }
  // Integer in [a, b); a when the range is empty.
  int Range(int a, int b) {
    if (b <= a) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(gen_);
  }
  // Float in [a, b], both ends included.
  float Range(float a, float b) {
    if (b < a) std::swap(a, b);
    float u = static_cast<float>(gen_() - gen_.min()) / static_cast<float>(gen_.max() - gen_.min());
    return a + (b - a) * u;
  }
  // Float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
