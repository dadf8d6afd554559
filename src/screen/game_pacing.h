#pragma once
// The game's pace as the move performer waits for it: the transitions that take the page a
// while. The pause between two codes of a move list is the play speed's (base/play_speed.h).

#include <cstdint>

#include "base/play_speed.h"

namespace kivro {

// The game's transitions: after NEXT (element 14) and after the lobby's long bar (element 4).
inline constexpr uint32_t kPauseAfterNextMs = 1800;
inline constexpr uint32_t kPauseAfterLobbyBarMs = 2000;

}  // namespace kivro
