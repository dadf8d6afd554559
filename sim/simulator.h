#pragma once
// The Turbo 21 simulator: a stand-in for the game's web page. It holds a game, draws the page
// that shows it into an image of any size, reacts to the mouse and to the zoom keys, and keeps
// the ground truth (what the page shows, the real cards, the count of 21s) and a log of events,
// so that tests and the play harness can count misreads and wrong clicks.
//
// Page coordinates: pixels of the page area (the browser's content area, without its frame and
// toolbar), origin at its top-left corner. Time only passes through advance(), so a seed gives
// the same decks, the same screens and the same pictures everywhere.
//
// The flow of screens:
//   page loading (only the home icon) -> intermission overlay with CONTINUE -> title (START) ->
//   lobby with the long bar (or with its button in the second place) -> 2 s of loading ->
//   play screen with PLAY -> the game (a fresh game shows its new-game marks until the first
//   card is placed; a tip now and then; message boxes with OK; the discard bar) -> at the end of
//   the deck now and then a bonus round -> results with NEXT -> now and then an overlay with
//   CONTINUE GAME or BACK TO GAME -> lobby with the star and its button -> play screen.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/element.h"
#include "base/geometry.h"
#include "base/random.h"
#include "base/screen_number.h"
#include "engine/position.h"
#include "sim/turbo21_game.h"

namespace kivro::sim {

struct SimOptions {
    uint32_t seed = 1;
    // Chances in thousandths.
    int tipChance = 250;          // a tip over the board when a game starts
    int messageChance = 30;       // a message box after a placement
    int bonusChance = 350;        // a bonus round at the end of a game
    int overlayChance = 350;      // an overlay after NEXT
    int secondPlaceChance = 350;  // the lobby shows its button in the second place
    // Durations in milliseconds.
    int pageLoadMs = 1500;
    int lobbyLoadMs = 2000;
    int dealMs = 300;
    int finishMs = 1000;      // the finished board stays up before the results (or the bonus round)
    int transitionMs = 1200;  // after NEXT, before the lobby or the overlay
    int glintMs = 500;        // the results star and the title disc change their look
    // The game's pixels: 1, the look the built-in templates are cut from; 2, a second look with
    // the same geometry, screens, rules and timings but other colours, anchors and fonts, which
    // stands in for a real game whose pictures differ (none of the built-in templates matches it).
    int look = 1;
};

inline constexpr int kLookCount = 2;

// Options without any of the chance events (tips, message boxes, bonus rounds, overlays, the
// lobby's second place): the plain flow of screens, for tools and tests that want it.
inline SimOptions quietOptions(uint32_t seed) {
    SimOptions o;
    o.seed = seed;
    o.tipChance = o.messageChance = o.bonusChance = o.overlayChance = o.secondPlaceChance = 0;
    return o;
}

// What the page shows, as the game's own state.
enum class Stage {
    PageLoading,    // SCREEN_PAGE
    Intermission,   // SCREEN_OVERLAY with CONTINUE
    Title,          // SCREEN_CIRCLE
    Lobby,          // SCREEN_PANEL with the long bar, or with the button in its second place
    LobbyLoading,   // SCREEN_PANEL, nothing to click
    LobbyReturn,    // SCREEN_PANEL with the star and the button
    PlayIdle,       // SCREEN_PLAY with PLAY
    Playing,        // SCREEN_PLAY, a game
    Bonus,          // SCREEN_PLAY, the bonus round
    Results,        // SCREEN_STAR with NEXT
    Transition,     // SCREEN_PAGE between results and lobby
    ReturnOverlay,  // SCREEN_OVERLAY with CONTINUE GAME or BACK TO GAME
};

enum class SimEventKind {
    StageShown,
    Click,          // see target
    CardPlaced,     // index: column, which: the card
    TwentyOne,      // index: column
    FiveCardClear,  // index: column
    Bust,           // index: column
    Discard,        // which: the card
    GameStarted,
    GameEnded,  // figures
    BonusStarted,
    BonusCollected,  // index: row
    BonusMissed,     // index: the row clicked, which did not total 21
    BonusEnded,      // count: rows collected
    TipShown,
    MessageShown,  // index: 1 first place, 2 second place
    ZoomChanged,   // count: the new zoom in percent
};

enum class ClickTarget {
    None,      // not a click event
    Nothing,   // nothing there (or nothing that reacts now)
    Element,   // element: the screen element's position in the screen-state text
    Column,    // index: the column that took the hand card
    BonusRow,  // index: the bonus row
    Ignored,   // something was there but does not react now (cards while dealing, a zoomed page)
};

struct SimEvent {
    int64_t timeMs = 0;
    SimEventKind kind = SimEventKind::StageShown;
    ClickTarget target = ClickTarget::None;
    Point point{-1, -1};  // page coordinates of a click
    int element = -1;
    int index = -1;
    int count = 0;
    Stage stage = Stage::PageLoading;
    card which;
    GameFigures figures;
};

// What a perfect reader of the page would find.
struct GroundTruth {
    Stage stage = Stage::PageLoading;
    int screen = SCREEN_PAGE;
    // Page coordinates (at 100 % zoom) of the screen's game origin; for SCREEN_PAGE and
    // SCREEN_OVERLAY the centre of the home icon.
    Point origin;
    // kElementCount characters, 'X' where the screen-state text shows the element.
    std::string stateText;
    bool shows(Element e) const { return stateText.size() > slot(e) && stateText[slot(e)] == 'X'; }
    // Play screen: the hand (one entry, empty when no card is in hand) and four columns of four
    // slots; bonus round: no hand and four rows of three. Centres in page coordinates, empty
    // slots as empty cards with their centres. Other screens: empty.
    mainType position;
    bool bonus = false;
    int twentyOnes = 0;  // the count the play screen shows
    int zoomPercent = 100;
    int gamesFinished = 0;
    GameFigures figures;  // of the current (or last) game
};

// Virtual-key codes the simulator reacts to (with Ctrl held).
inline constexpr int kKeyZero = 0x30;
inline constexpr int kKeyNumpadZero = 0x60;
inline constexpr int kKeyPlus = 0xBB;  // '=' / '+'
inline constexpr int kKeyMinus = 0xBD;
inline constexpr int kKeyAdd = 0x6B;
inline constexpr int kKeySubtract = 0x6D;

// The figures the lobby's table list shows (players at table i, 0..4).
int lobbyFigure(int table);

class Simulator {
  public:
    explicit Simulator(SimOptions options = {});

    // --- time ---
    void advance(int ms);
    int64_t now() const { return now_; }

    // --- input, page coordinates ---
    void mouseMove(Point p);
    void mouseDown(Point p);
    // A press and release in the same place is a click; the page acts on the release.
    void mouseUp(Point p);
    void click(Point p);
    void keyDown(int virtualKey, bool ctrl);

    // --- the page ---
    Size pageSize() const { return pageSize_; }
    void setPageSize(Size size) { pageSize_ = size; }
    int zoomPercent() const { return zoom_; }
    void setZoomPercent(int percent);
    // The browser showing the page zoomed it to `percent` by itself (the page keeps its own zoom):
    // logged as the page's own zoom changes are.
    void noteBrowserZoom(int percent);
    // The page area as the browser shows it, pageSize() pixels.
    Bitmap render() const;
    void render(Bitmap& out) const;

    // --- ground truth ---
    Stage stage() const { return stage_; }
    GroundTruth truth() const;
    const std::vector<SimEvent>& events() const { return events_; }
    const Turbo21Game& game() const { return game_; }
    const BonusRound& bonusRound() const { return bonus_; }
    const SimOptions& options() const { return options_; }
    // The overlay after NEXT says BACK TO GAME (otherwise CONTINUE GAME).
    bool returnSaysBack() const { return returnWithBack_; }
    // A tip or a message box shows (1: OK in the first place, 2: in the second).
    bool tipShowing() const { return tip_; }
    int messageShowing() const { return message_; }
    // The number of the deal the results screen shows.
    int dealNumber() const;
    // The screen origin of the present stage, page coordinates at 100 % zoom.
    Point origin() const;

  private:
    friend class StagePainter;
    void show(Stage s);
    void log(SimEvent e);
    void note(SimEventKind kind, int index = -1, int count = 0, card which = {},
              GameFigures figures = {});
    bool chance(int perMille);
    void handleClick(Point unzoomed, Point page);
    void clickPlay(Point p, SimEvent& e);
    void startGame();
    void afterPlacement();
    void endGame();
    // The ready mark shows: a card in hand, dealt, and nothing over the board.
    bool cardPlaceable() const;
    void endBonus();
    Point homeIconCentre() const;
    // Page coordinates at 100 % zoom from page coordinates at the present zoom.
    Point unzoom(Point p) const;
    bool hovering(const Rect& artRect) const;
    void renderUnzoomed(Bitmap& out, Size layoutSize) const;

    SimOptions options_;
    CrtRandom random_;
    Size pageSize_{848, 600};
    int zoom_ = 100;
    int64_t now_ = 0;
    int64_t stageSince_ = 0;
    Stage stage_ = Stage::PageLoading;
    Point mouse_{-1, -1};
    bool buttonDown_ = false;
    Point downAt_{-1, -1};

    Turbo21Game game_;
    BonusRound bonus_;
    bool gameActive_ = false;  // a game has been dealt on the play screen
    bool fresh_ = false;       // no card placed yet
    bool tip_ = false;
    int message_ = 0;        // 0 none, 1 OK in the first place, 2 in the second
    int64_t readyAt_ = 0;    // the hand card may be placed from then on
    int64_t finishAt_ = -1;  // while the finished board shows: when the game ends
    bool lobbySecondPlace_ = false;
    bool returnWithBack_ = false;  // the return overlay says BACK TO GAME
    bool overlayPending_ = false;
    int gamesStarted_ = 0;
    int gamesFinished_ = 0;
    std::vector<SimEvent> events_;
};

}  // namespace kivro::sim
