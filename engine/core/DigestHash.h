#pragma once

#include <cstdint>
#include <cstring>

// A 32-bit hash built up value by value (FNV-1a over the bytes), for the world checks of a
// replay: the same values in the same order give the same hash on every run of a build.
class DigestHash {
 public:
  DigestHash& Add(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      hash_ ^= (v >> (8 * i)) & 0xFFu;
      hash_ *= 16777619u;
    }
    return *this;
  }
  DigestHash& Add(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    return Add(static_cast<std::uint32_t>(u)).Add(static_cast<std::uint32_t>(u >> 32));
  }
  DigestHash& Add(int v) { return Add(static_cast<std::uint32_t>(v)); }
  DigestHash& Add(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return Add(bits);
  }
  DigestHash& Add(double d) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    return Add(static_cast<std::int64_t>(bits));
  }
  std::uint32_t Value() const { return hash_; }

 private:
  std::uint32_t hash_ = 2166136261u;
};
