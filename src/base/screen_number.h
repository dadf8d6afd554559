#pragma once
// The game's screens by number. The screen reader says which one shows, the engine only plays on
// SCREEN_PLAY, the simulator draws them: one table for all three. The numbers are the game's own
// and are stored and compared as plain ints (the engine's inputs, the simulator's truth), hence a
// plain enum with a fixed underlying type. Three screens carry the name of the anchor art the
// reader knows them by (the design's names for them); the comment and screenName() say what each
// screen is.

namespace kivro {

enum ScreenNumber : int {
    SCREEN_STAR = 1,     // results: the end of a game, with NEXT (anchor: a gold star)
    SCREEN_CIRCLE = 3,   // title (anchor: a pale disc)
    SCREEN_PANEL = 5,    // lobby (anchor: the lobby panel's stripes or arc)
    SCREEN_PLAY = 7,     // the play board (and the bonus round)
    SCREEN_PAGE = 11,    // the page without the game: only the home icon
    SCREEN_OVERLAY = 12  // an overlay that hides the page's home icon
};

// The screen as people call it, with its number ("results (1)"); "none" for any other number.
constexpr const char* screenName(int screen) {
    switch (screen) {
        case SCREEN_STAR:
            return "results (1)";
        case SCREEN_CIRCLE:
            return "title (3)";
        case SCREEN_PANEL:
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
