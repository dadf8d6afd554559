#pragma once
// The game's pace as the move performer waits for it: the transitions that take the page a
// while, and the pause between two codes of a move list.

#include <cstdint>

#include "base/play_speed.h"

namespace kivro {

// The game's transitions: after NEXT (element 14) and after the lobby's long bar (element 4).
inline constexpr uint32_t kPauseAfterNextMs = 1800;
inline constexpr uint32_t kPauseAfterLobbyBarMs = 2000;
// The pause between two codes of a list is playSpeed times kPlaySpeedStepMs.

}  // namespace kivro
