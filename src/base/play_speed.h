#pragma once
// The play speed setting. Auto-play takes a step, and the move performer pauses between two
// clicks of a move list, every playSpeed x kPlaySpeedStepMs: speed 1 is the fastest.

#include <cstdint>

namespace kivro {

inline constexpr int kMinPlaySpeed = 1;
inline constexpr int kMaxPlaySpeed = 10;
// What a missing or out-of-range setting plays at.
inline constexpr int kDefaultPlaySpeed = 2;
inline constexpr uint32_t kPlaySpeedStepMs = 301;

constexpr bool isPlaySpeed(int value) {
    return value >= kMinPlaySpeed && value <= kMaxPlaySpeed;
}

}  // namespace kivro
