#pragma once
// The game's screens by number. The screen reader says which one shows, the engine only plays on
// SCREEN_PLAY, the simulator draws them: one table for all three.

namespace kivro {

inline constexpr int SCREEN_STAR = 1;      // end of a game: results with NEXT
inline constexpr int SCREEN_CIRCLE = 3;    // title
inline constexpr int SCREEN_PANEL = 5;     // lobby
inline constexpr int SCREEN_PLAY = 7;      // the play board (and the bonus round)
inline constexpr int SCREEN_PAGE = 11;     // the page without the game: only the home icon
inline constexpr int SCREEN_OVERLAY = 12;  // an overlay that hides the page's home icon

}  // namespace kivro
