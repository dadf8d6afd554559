#pragma once
// The game's screens by number. The screen reader says which one shows, the engine only plays on
// SCREEN_PLAY, the simulator draws them: one table for all three. The numbers are the game's own
// and are stored and compared as plain ints (the engine's inputs, the simulator's truth), hence a
// plain enum with a fixed underlying type.

namespace kivro {

enum ScreenNumber : int {
    SCREEN_RESULTS = 1,  // end of a game: results with NEXT
    SCREEN_TITLE = 3,    // title
    SCREEN_LOBBY = 5,    // lobby
    SCREEN_PLAY = 7,     // the play board (and the bonus round)
    SCREEN_PAGE = 11,    // the page without the game: only the home icon
    SCREEN_OVERLAY = 12  // an overlay that hides the page's home icon
};

// The screen as people call it, with its number ("results (1)"); "none" for any other number.
constexpr const char* screenName(int screen) {
    switch (screen) {
        case SCREEN_RESULTS:
            return "results (1)";
        case SCREEN_TITLE:
            return "title (3)";
        case SCREEN_LOBBY:
            return "lobby (5)";
        case SCREEN_PLAY:
            return "play (7)";
        case SCREEN_PAGE:
            return "page without the game (11)";
        case SCREEN_OVERLAY:
            return "overlay (12)";
        default:
            return "none";
    }
}

}  // namespace kivro
