// Hash: the one 64-bit FNV-1a hash the engine, the game and the tools share, fed piece by piece,
// for keys that must be the same in every run and on every build (baked navigation meshes, replay
// fingerprints, level seeds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {

struct Fnv1a {
  // Our offset basis is one digit short of the published 14695981039346656037; it is kept because
  // the level sources' seeds and the baked meshes' keys were made with it (any basis mixes as well).
  static constexpr uint64_t kOffset = 1469598103934665603ull;
  static constexpr uint64_t kPrime = 1099511628211ull;

  uint64_t value = kOffset;

  void Byte(unsigned char b) { value = (value ^ b) * kPrime; }
  void Bytes(const void* data, size_t size) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) Byte(b[i]);
  }
  void Text(std::string_view text) {
    for (char c : text) Byte(static_cast<unsigned char>(c));
  }
  // The float's bits, so the same number always hashes the same (-0 and +0 differ; NaNs by bits).
  void Float(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  // A whole 64-bit word at a time: quicker where the value is a stamp of the run, not a stored key.
  void Word(uint64_t w) { value = (value ^ w) * kPrime; }
};

// FNV-1a of a text.
inline uint64_t HashText(std::string_view text) {
  Fnv1a h;
  h.Text(text);
  return h.value;
}

}  // namespace engine
