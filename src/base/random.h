#pragma once
// The random generator of the Windows C runtime (rand/srand), one per thread as in the runtime:
// state = state * 214013 + 2531011, result = bits 16..30 of the state. The same seed gives the
// same numbers on every platform, so a seeded game or search is reproducible everywhere.

#include <cstdint>

namespace kivro {

class CrtRandom {
  public:
    static constexpr int kMax = 0x7fff;

    explicit constexpr CrtRandom(uint32_t seed = 1) : state_(seed) {}

    constexpr void seed(uint32_t seed) { state_ = seed; }
    // 0..kMax
    constexpr int next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7fff);
    }
    constexpr uint32_t state() const { return state_; }

  private:
    uint32_t state_;
};

// The calling thread's generator (seeded with 1 until someone seeds it, like the runtime's).
CrtRandom& threadRandom();

}  // namespace kivro
