// The screen reader against the simulator's truth: every picture of the documented screens and
// frames of seeded games at several page sizes and window places read exactly as the simulator
// says (screen, origin, state text, hand, board, bonus board, count of 21s); the second places,
// the re-centred buttons and the element pictures; the browsers on scaled displays, zoomed to one
// device pixel per page pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/game_screen_adapter.h"
#include "app/scaling_status.h"
#include "imaging/capture.h"
#include "inspection.h"
#include "lib/png/png_file.h"
#include "screen_world.h"
#include "sim/screen_art.h"
#include "sim/sim_driver.h"

namespace kivro {
namespace {

using sim::Simulator;
using sim::Stage;
using test::ScreenWorld;
using test::SimBrowser;

// Runs simulated games in a browser on an in-process desktop and holds what the screen reader
// makes of each frame against the simulator's own record of it. A test steps the simulator, takes
// its truth, lets the reader pass over the window until the game is located on the expected
// screen, and then compares. Truth is in page coordinates and readings are in window coordinates,
// so plus adds the browser's frame offset to a truth point before a comparison. The simulator must
// not be stepped between taking the truth and reading, or the two would describe different frames.
Point plus(Point p, Point by) {
    return {p.x + by.x, p.y + by.y};
}

// The card read against the card shown. A card covered by the next one down its column shows
// only its rank, so its suit is compared only where the page shows it.
void expectCard(const card& read, const card& truth, Point offset, bool suitShows,
                const std::string& what) {
    EXPECT_EQ(read.rank, truth.rank) << what;
    if (suitShows) {
        EXPECT_EQ(read.suit, truth.suit) << what;
    }
    // Rank and place are compared for a covered card too; the suit alone is exempt.
    EXPECT_EQ((Point{read.x, read.y}), plus({truth.x, truth.y}, offset)) << what;
}

// The last reading of `w` against the truth; `offset` takes page points to window points.
void expectReadAsTruth(const ScreenWorld& w, const sim::GroundTruth& t, Point offset,
                       const std::string& what) {
    EXPECT_EQ(w.screen.screenNumber(), t.screen) << what;
    EXPECT_EQ(w.screen.getOrigin(), plus(t.origin, offset)) << what;
    EXPECT_EQ(w.screen.screenStateText(), t.stateText) << what;
    // On the other screens the number, origin and state text are the whole check; hand, columns
    // and count of 21s belong to the play screen.
    if (t.screen != SCREEN_PLAY) return;
    const mainType& p = w.inputs.currentPosition;
    // The sizes must agree before the loop, which indexes the truth's hand by the length of the
    // hand read. A failed ASSERT leaves this helper only, so the calling test goes on.
    ASSERT_EQ(p.hand.size(), t.position.hand.size()) << what;
    for (size_t i = 0; i < p.hand.size(); ++i)
        expectCard(p.hand[i], t.position.hand[i], offset, true, what + " hand");
    for (size_t c = 0; c < 4; ++c) {
        const auto& column = t.position.columns[c];
        ASSERT_EQ(p.columns[c].size(), column.size()) << what << " column " << c;
        for (size_t s = 0; s < column.size(); ++s) {
            // A card shows its suit on the bonus board, in the last slot of its column, or when
            // the next slot holds no card. With cards in slots 0 to 2 of a longer column, 0 and 1
            // are covered and 2 is open. The size test stands before column[s + 1] to keep that
            // index in range.
            const bool last = t.bonus || s + 1 == column.size() || !column[s + 1].occupiesSlot();
            expectCard(p.columns[c][s], column[s], offset, last,
                       what + " column " + std::to_string(c) + " slot " + std::to_string(s));
        }
    }
    // On the bonus board the count of 21s is left out of the comparison.
    if (!t.bonus) {
        EXPECT_EQ(w.inputs.game21s.load(), t.twentyOnes) << what;
    }
}

// Compares three bytes a pixel, row by row, after the sizes, so memcmp stays within both rows. Two
// pictures without rows count as the same, so a caller that needs a real picture has to check for
// that itself.
bool sameImage(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.row(y), b.row(y), 3 * static_cast<size_t>(a.width())) != 0) return false;
    return true;
}

// One simulator goes through the whole flow and one reader follows it, carrying its state from
// screen to screen. Each stored picture must first equal the simulator's frame pixel for pixel;
// only then does the simulator's truth hold for the picture.
TEST(Golden, EveryDocumentedScreenReadsAsTheSimulatorShowedIt) {
    // The pictures' own flow (seed 6, every chance event on), replayed for its truth.
    sim::SimOptions o = sim::quietOptions(6);
    o.tipChance = o.bonusChance = o.overlayChance = 1000;
    Simulator s(o);
    using Step = std::function<void()>;
    // Each step starts from where the one before left the simulator, so the order of the entries
    // matters and none can be taken out alone. The first does nothing because a new simulator
    // already shows the loading page.
    const std::vector<std::pair<std::string, Step>> flow = {
        {"11_page_loading", [] {}},
        {"12_intermission", [&] { s.advance(o.pageLoadMs); }},
        {"03_title", [&] { sim::clickArt(s, sim::kContinueButton); }},
        {"05_lobby", [&] { sim::clickArt(s, sim::kStartButton); }},
        {"05_lobby_loading",
         [&] {
             // The 700 ms stop the simulator while the lobby is still loading; the click and the
             // wait together make the frame.
             sim::clickArt(s, sim::kJoinBar);
             s.advance(700);
         }},
        {"07_play_idle", [&] { sim::driveToPlayIdle(s); }},
        {"07_play_tip", [&] { sim::startGame(s); }},
        {"07_play_board",
         [&] {
             sim::dismissPopups(s);
             // Up to fourteen cards are played, then the pointer is put in a fixed place. The
             // simulator can light a button under the pointer, so where it rests is part of a
             // frame that has to match exactly.
             for (int i = 0; i < 14; ++i)
                 sim::playCard(s, sim::chooseColumn(s.game()));
             s.mouseMove(sim::artCentre(s, sim::kDiscardBar));
         }},
        {"07_play_bonus",
         [&] {
             // Plays until the stage is no longer Playing; with the bonus chance turned on above,
             // that brings up the bonus board.
             while (s.stage() == Stage::Playing)
                 sim::playCard(s, sim::chooseColumn(s.game()));
         }},
        {"01_results", [&] { sim::finishGame(s); }},
        {"12_return_overlay",
         [&] {
             sim::clickArt(s, sim::kNextButton);
             s.advance(o.transitionMs);
         }},
        {"05_lobby_star", [&] { sim::clickArt(s, sim::kReturnButton); }},
    };
    ScreenWorld w;
    PicturePage page;
    fake::Browser browser(w.desktop, page, {200, 100}, kGamePageSize, "Turbo 21");
    // The page starts inside the window's frame, so this offset turns page points into window
    // points for every picture of the flow.
    const Point offset{browser.frame().left, browser.frame().top};
    int read = 0;
    for (const auto& [name, step] : flow) {
        // The step runs before the render and the truth are taken, so both belong to the frame
        // named in this entry.
        step();
        std::string why;
        Bitmap picture =
            readPicture(std::filesystem::path(KIVRO_SCREENS_DIR) / (name + ".png"), &why);
        ASSERT_FALSE(picture.empty()) << name << ": " << why;
        // This stops the test, because a truth taken from a different frame would make the later
        // comparisons meaningless.
        ASSERT_TRUE(sameImage(picture, s.render())) << name << " is not the simulator's picture";
        const sim::GroundTruth t = s.truth();
        // The inspector, which starts afresh on each picture, reads it the same way.
        const inspect::Inspection seen = inspect::inspectPicture(picture, true);
        EXPECT_TRUE(seen.located) << name;
        EXPECT_EQ(seen.screen, t.screen) << name;
        // The inspector is given the bare page picture, yet its origin is expected with the same
        // frame offset as the reader's.
        EXPECT_EQ(seen.origin, plus(t.origin, offset)) << name;
        EXPECT_EQ(seen.text, t.stateText) << name;
        EXPECT_EQ(seen.bonus, t.bonus) << name;
        // The picture is moved away here, so every use of it, the inspector's included, has to
        // come before this line.
        page.setPicture(std::move(picture));
        // A screen that is not located is reported but does not end the test, so the remaining
        // pictures are still tried.
        EXPECT_TRUE(w.locate(t.screen)) << name;
        expectReadAsTruth(w, t, offset, name);
        if (t.screen == SCREEN_PLAY) {
            // The inspector's cards are held against the reader's, which were checked against the
            // truth just above. Here the suits of covered cards are compared as well: the two ways
            // of reading must agree even where the truth comparison leaves the suit out.
            for (size_t c = 0; c < 4; ++c)
                for (size_t i = 0; i < seen.position.columns[c].size(); ++i) {
                    EXPECT_EQ(seen.position.columns[c][i].rank,
                              w.inputs.currentPosition.columns[c][i].rank);
                    EXPECT_EQ(seen.position.columns[c][i].suit,
                              w.inputs.currentPosition.columns[c][i].suit);
                }
            if (!t.bonus) {
                EXPECT_EQ(seen.twentyOnes, t.twentyOnes) << name;
            }
        }
        // In the lobby with the star, Next must answer with the very rectangle that NextOnResults
        // has.
        if (t.screen == SCREEN_STAR) {
            EXPECT_EQ(w.screen.elementRect(Element::Next),
                      w.screen.elementRect(Element::NextOnResults));
        }
        ++read;
    }
    // Twelve is the number of entries in the flow; a new entry needs both this number and the one
    // below raised.
    EXPECT_EQ(read, 12);
    // Counts the files in the picture folder itself, so a picture added there without a step in
    // the flow fails the test.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(KIVRO_SCREENS_DIR),
                            std::filesystem::directory_iterator()),
              12)
        << "a picture without a golden reading";
}

// Where the browser stands on the desktop and the page size it opens with. When sized is false
// auto-play is on, and the page keeps the size given here.
struct Placement {
    Point window;
    Size page;
    bool sized;  // auto-play off: the reader sizes the page to 848 x 600
};

// Reads the frame the simulator shows now, with as many passes as a screen change needs.
void readFrame(ScreenWorld& w, SimBrowser& b, const std::string& what) {
    const sim::GroundTruth t = b.sim().truth();
    // These two screens are recognised without an anchor, which the reader accepts only in a
    // window it has measured. With auto-play off the window has been measured, and the frame is
    // read like the others.
    const bool fallback = t.screen == SCREEN_PAGE || t.screen == SCREEN_OVERLAY;
    if (fallback && w.flags.autoPlayOn) {
        // No page sizing, so no measured window: a page without an anchor is not the game.
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(w.screen.findGame()) << what;
        return;
    }
    // On failure only this helper returns, so the comparison is skipped for the frame and the
    // calling test carries on with the next one.
    ASSERT_TRUE(w.locate(t.screen)) << what;
    expectReadAsTruth(w, t, b.toWindow({0, 0}), what);
}

// The key events of `chords` Ctrl chords, one after the other.
std::vector<KeyEvent> controlChords(std::initializer_list<uint16_t> keys, int repeatLast = 1) {
    // Every chord is four events: Ctrl down, key down, key up, Ctrl up. The keys 0 and minus with
    // repeatLast 2 give Ctrl+0 and twice Ctrl+minus, twelve events in all. The order counts, as
    // the caller compares whole vectors.
    std::vector<KeyEvent> out;
    const auto chord = [&](uint16_t key) {
        out.insert(out.end(), {KeyEvent{kVkControl, 0, 0}, KeyEvent{key, 0, 0},
                               KeyEvent{key, 0, kKeyUp}, KeyEvent{kVkControl, 0, kKeyUp}});
    };
    for (uint16_t key : keys)
        chord(key);
    // Starts at 1 because the loop above has already sent the last key once. A repeat needs at
    // least one key in the list.
    for (int i = 1; i < repeatLast; ++i)
        chord(*(keys.end() - 1));
    return out;
}

// Each case gets its own desktop and browser. The first findGame starts the clock of the new
// window and the second, after the delay, sends the keys; the keys, the resulting zoom and then
// either the exact reading or the status text are checked in that order.
TEST(ScaledDisplay, EachBrowserIsZoomedToOneDevicePixelPerPagePixelOrTheStatusSaysWhy) {
    using fake::BrowserKind;
    // The zoom aimed at undoes the display scaling: 120 dpi is 125 %, and 80 % of that is 1; 192
    // dpi is 200 %, and 50 % of that is 1. At 144 dpi Chrome's 67 % gives 1.005. The presses are
    // steps on the browser's own ladder, so Chrome goes 100, 90, 80, 75, 67 in four, and from a
    // default of 110 the same four end at 75.
    struct Case {
        int dpi;
        BrowserKind browser;
        int zoomOutPresses;     // -1: the reset alone
        int zoomAfter;          // percent
        const char* status;     // "": the game is located and read exactly
        int defaultZoom = 100;  // the browser's, a user's setting: where Ctrl+0 goes
    } cases[] = {
        {96, BrowserKind::Chrome, 0, 100, ""},
        {96, BrowserKind::Firefox, 0, 100, ""},
        {96, BrowserKind::InternetExplorer, 0, 100, ""},
        {120, BrowserKind::Chrome, 2, 80, ""},
        {120, BrowserKind::Firefox, 2, 80, ""},
        {120, BrowserKind::InternetExplorer, -1, 100,
         "Display scaling 125 %: open the game in Chrome or set it to 100 %"},
        {144, BrowserKind::Chrome, 4, 67, ""},
        {144, BrowserKind::Firefox, -1, 100,
         "Display scaling 150 %: in Firefox's about:config set layout.css.devPixelsPerPx to 1"},
        {144, BrowserKind::InternetExplorer, -1, 100,
         "Display scaling 150 %: open the game in Chrome or set it to 100 %"},
        {168, BrowserKind::Chrome, -1, 100,
         "Display scaling 175 %: set it to 100, 125, 150 or 200 %"},
        {168, BrowserKind::Firefox, -1, 100,
         "Display scaling 175 %: set it to 100, 125, 150 or 200 %"},
        {168, BrowserKind::InternetExplorer, -1, 100,
         "Display scaling 175 %: set it to 100, 125, 150 or 200 %"},
        {192, BrowserKind::Chrome, 5, 50, ""},
        {192, BrowserKind::Firefox, 4, 50, ""},
        {192, BrowserKind::InternetExplorer, -1, 100,
         "Display scaling 200 %: open the game in Chrome or set it to 100 %"},
        // A browser whose default zoom is not 100 %: zoomed out all the same, to another scale.
        {120, BrowserKind::Chrome, 2, 90,
         "Searching for game area: the page zoom should be 80 % (the browser's default zoom "
         "100 %)",
         110},
        {144, BrowserKind::Chrome, 4, 75,
         "Searching for game area: the page zoom should be 67 % (the browser's default zoom "
         "100 %)",
         110},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::to_string(c.dpi) + " dpi, browser " + std::to_string(static_cast<int>(c.browser));
        ScreenWorld w;
        w.desktop.setDisplayDpi(c.dpi);
        SimBrowser b(w.desktop, sim::quietOptions(5), {100, 50}, kGamePageSize, c.browser);
        // Set before the first pass, because the Ctrl+0 sent later goes to this zoom and the
        // presses count from there.
        b.browser.setDefaultZoom(c.defaultZoom);
        ASSERT_TRUE(sim::startGame(b.sim())) << what;
        w.desktop.setForegroundWindow(b.browser.window());
        w.screen.findGame();  // the window is new: the clock starts
        w.desktop.sleep(kZoomResetDelayMs);
        // Drops whatever was injected so far, so the keys collected below are those of the second
        // pass alone.
        w.desktop.clearInjectedEvents();
        w.screen.findGame();
        std::vector<KeyEvent> keys;
        for (const auto& e : w.desktop.injectedEvents())
            if (e.isKey) keys.push_back(e.key);
        // Both 0 and -1 come out as Ctrl+0 alone: at 96 dpi no zooming out is needed, and where
        // the page cannot be brought to scale none is tried.
        EXPECT_EQ(keys, c.zoomOutPresses > 0
                            ? controlChords({kVkKey0, kVkSubtract}, c.zoomOutPresses)
                            : controlChords({kVkKey0}))
            << what;
        EXPECT_EQ(b.browser.zoom(), c.zoomAfter) << what;
        if (*c.status != '\0') {
            // Eight passes are what locate takes by default, a full rotation and one more, so the
            // refusal does not come from stopping too early.
            for (int i = 0; i < 8; ++i)
                EXPECT_FALSE(w.screen.findGame()) << what << ": the page is drawn at another scale";
            // The text is made from the adapter's view of the scaling and from whether there is a
            // game window, so the test covers that path as well as the reader.
            const GameScreenAdapter adapter(w.screen);
            EXPECT_EQ(displayScalingStatus(adapter.displayScaling(), w.screen.hasGameWindow()),
                      c.status)
                << what;
            continue;
        }
        ASSERT_TRUE(w.locate(SCREEN_PLAY)) << what;
        expectReadAsTruth(w, b.sim().truth(), b.toWindow({0, 0}), what);
    }
}

// A picture of a page drawn at twice its size (a 200 % display, the zoom not yet taken back)
// does not read as it is; the inspector finds the size it reads at and says what to do.
TEST(ScaledDisplay, TheInspectorNamesTheScaleAPageReadsAtAndWhatToDo) {
    std::string why;
    const Bitmap page =
        readPicture(std::filesystem::path(KIVRO_SCREENS_DIR) / "07_play_board.png", &why);
    ASSERT_FALSE(page.empty()) << why;
    // Every page pixel becomes a block of two by two: columns 0 and 1 both come from column 0,
    // columns 2 and 3 from column 1.
    Bitmap doubled(page.width() * 2, page.height() * 2);
    for (int y = 0; y < doubled.height(); ++y)
        for (int x = 0; x < doubled.width(); ++x)
            doubled.setPixel(x, y, page.pixel(x / 2, y / 2));
    const inspect::Inspection seen = inspect::inspectPicture(doubled, true);
    EXPECT_FALSE(seen.anchorFound);
    // The advice is one entry among the reasons, at no fixed place, so it is searched for by its
    // text. The ASSERT after it guards the dereference in the loop below.
    const auto advice = std::find_if(seen.why.begin(), seen.why.end(), [](const std::string& w) {
        return w.find("reads at about 200 % of the game's size") != std::string::npos;
    });
    ASSERT_NE(advice, seen.why.end()) << inspect::describe(seen);
    // The parts are looked for one by one, so the words between them are free to change.
    for (const char* part : {"reset the browser's zoom (Ctrl+0)", "let kivro zoom the page out",
                             "125 % and 200 % display scaling (Chrome, Firefox)", "150 % (Chrome)",
                             "otherwise set the display scaling to 100 %"})
        EXPECT_NE(advice->find(part), std::string::npos) << part << " missing from: " << *advice;
}

// Four games worlds with seeds 21 to 24, two with the page sized by the reader and two with
// auto-play on and the page left as it is. Two games are played in each, and a frame is read
// before every card.
TEST(Golden, SeededGamesReadAsTheTruthAtSeveralPageSizesAndPlaces) {
    const Placement placements[] = {
        {{0, 0}, {848, 600}, true},
        {{300, 200}, {1000, 700}, false},
        {{37, 91}, {900, 640}, false},
        {{611, 5}, {1020, 610}, true},
    };
    int frames = 0, bonusFrames = 0;
    uint32_t seed = 21;
    for (const Placement& p : placements) {
        ScreenWorld w;
        w.flags.autoPlayOn = !p.sized;
        sim::SimOptions o;
        o.seed = seed++;
        o.bonusChance = 600;
        SimBrowser b(w.desktop, o, p.window, p.page);
        Simulator& s = b.sim();
        // The seed goes into every message, so that a failing game can be played again.
        const std::string at = "seed " + std::to_string(o.seed) + " ";
        if (p.sized) {
            // The page area is sized first (the home icon seen, then two steps).
            for (int i = 0; i < 12; ++i) {
                w.desktop.sleep(500);  // the monitor's pace
                w.screen.findGame();
            }
            // Holds for the page that opens at 1020 x 610 as well as for the one already at the
            // right size.
            EXPECT_EQ(b.browser.pageSize(), kGamePageSize);
        }
        readFrame(w, b, at + "page loading");
        s.advance(o.pageLoadMs);
        readFrame(w, b, at + "intermission");
        // The second game starts from the screen that follows the first one's results, so the way
        // back into a game is read too.
        for (int game = 0; game < 2; ++game) {
            ASSERT_TRUE(sim::driveToPlayIdle(s));
            readFrame(w, b, at + "play idle");
            ASSERT_TRUE(sim::startGame(s));
            for (int i = 0; s.stage() == Stage::Playing; ++i) {
                // Read before the popups are dismissed, so tips and messages that lie over the
                // board are part of what must be read correctly.
                readFrame(w, b, at + "card " + std::to_string(i));
                ++frames;
                sim::dismissPopups(s);
                sim::playCard(s, sim::chooseColumn(s.game()));
            }
            if (s.stage() == Stage::Bonus) {
                readFrame(w, b, at + "bonus");
                ++bonusFrames;
            }
            sim::finishGame(s);
            readFrame(w, b, at + "results");
            sim::clickArt(s, sim::kNextButton);
            s.advance(o.transitionMs);
            // What follows the results is left open here; readFrame takes the expected screen from
            // the truth.
            readFrame(w, b, at + "after the results");
        }
    }
    // The loops above check nothing if the games end at once. These two bounds make sure that
    // enough boards were read and that the bonus, which is not certain with this chance, came up
    // at least once.
    EXPECT_GT(frames, 100);
    EXPECT_GE(bonusFrames, 1);
}

TEST(Reader, OkInItsFirstAndItsSecondPlace) {
    sim::SimOptions o = sim::quietOptions(31);
    o.messageChance = 1000;
    ScreenWorld w;
    SimBrowser b(w.desktop, o);
    Simulator& s = b.sim();
    s.advance(o.pageLoadMs);
    ASSERT_TRUE(sim::startGame(s));
    std::array<bool, 3> seen{};
    for (int i = 0; i < 40 && !(seen[1] && seen[2]) && s.stage() == Stage::Playing; ++i) {
        // The answer is 0 without a message, otherwise 1 or 2 for the place of its OK button;
        // entry 0 of seen stays unused.
        if (const int m = s.messageShowing()) {
            seen[static_cast<size_t>(m)] = true;
            ASSERT_TRUE(w.locate(SCREEN_PLAY));
            const Point g = w.screen.getOrigin();
            const Rect second = offsetRect(kOkSecondPlace, g);
            const std::string& text = w.screen.screenStateText();
            if (m == 1) {
                EXPECT_EQ(text[slot(Element::Ok)], 'X');
                EXPECT_EQ(text[slot(Element::OkSecondPlace)], '.');
                // With OK in its first place, the second place keeps its rectangle from the
                // layout.
                EXPECT_EQ(w.screen.elementRect(Element::OkSecondPlace),
                          kivro::elementRect(Element::OkSecondPlace, g));
            } else {
                EXPECT_EQ(text[slot(Element::Ok)], '.');
                EXPECT_EQ(text[slot(Element::OkSecondPlace)], 'X');
                // With the button found in the second place both elements answer with that
                // rectangle, so code that asks for Ok gets the button where it really is.
                EXPECT_EQ(w.screen.elementRect(Element::Ok), second);
                EXPECT_EQ(w.screen.elementRect(Element::OkSecondPlace), second);
            }
            sim::dismissPopups(s);
        }
        s.advance(o.dealMs);
        // The clicks go round the columns, i = 5 to column 1, after the time a deal takes, so play
        // goes on until both places have been seen.
        sim::clickArt(s, boardSlot(i % 4, 0).rank);
    }
    // Without this the test would pass when a message never came up and the checks in the loop
    // were skipped.
    EXPECT_TRUE(seen[1] && seen[2]);
}

// The lobby with the star and its button in the second place, which the game may show: the
// button is read in its second place before the star's lobby takes it for NEXT.
TEST(Reader, ALobbyWithTheStarAndTheButtonInItsSecondPlaceEndsTheGame) {
    // The frame is put together from two simulators: one in the lobby with its button in the
    // second place, the other back from a finished game with the star showing.
    sim::SimOptions o = sim::quietOptions(32);
    o.secondPlaceChance = 1000;
    Simulator lobby(o);
    lobby.advance(o.pageLoadMs);
    sim::clickArt(lobby, sim::kContinueButton);
    sim::clickArt(lobby, sim::kStartButton);
    ASSERT_EQ(lobby.stage(), Stage::Lobby);
    Simulator back(sim::quietOptions(33));
    ASSERT_TRUE(sim::startGame(back));
    sim::finishGame(back);
    sim::clickArt(back, sim::kNextButton);
    back.advance(back.options().transitionMs);
    ASSERT_EQ(back.stage(), Stage::LobbyReturn);
    // The bars are copied at the same coordinates in both pictures, which is right only if both
    // pages have the same origin.
    ASSERT_EQ(lobby.origin(), back.origin());

    // The star's lobby with the lobby's own bars (the button in its second place).
    Bitmap picture = back.render();
    const Bitmap bars = lobby.render();
    const Point g = back.origin();
    // Both places are copied, so the first also gets what the lobby shows there and the button
    // does not appear twice.
    for (const Rect& art : {sim::kGoBar, sim::kGoBarSecond}) {
        const Rect r = offsetRect(art, g);
        // The right and bottom edges belong to the rectangle, hence the <= in both loops.
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                picture.setPixel(x, y, bars.pixel(x, y));
    }
    ScreenWorld w;
    PicturePage page(std::move(picture));
    fake::Browser browser(w.desktop, page, {10, 10}, kGamePageSize, "Turbo 21");
    ASSERT_TRUE(w.locate(SCREEN_PANEL));
    const std::string& text = w.screen.screenStateText();
    // This origin is in window coordinates; g above is the same point in page coordinates.
    const Point o2 = w.screen.getOrigin();
    EXPECT_EQ(text[slot(Element::Star)], 'X');
    EXPECT_EQ(text[slot(Element::LobbyPanelBar)], 'X');
    EXPECT_EQ(w.screen.elementRect(Element::LobbyPanelBar), offsetRect(kPanelBarSecondPlace, o2));
    // The one button is reported under both names, and Next must give the second place too, not
    // its own usual rectangle.
    EXPECT_EQ(text[slot(Element::Next)], 'X');
    EXPECT_EQ(w.screen.elementRect(Element::Next), w.screen.elementRect(Element::LobbyPanelBar));
}

TEST(Reader, TheLobbyBarLeavesThePanelBarWhereItIs) {
    ScreenWorld w;
    SimBrowser b(w.desktop, sim::quietOptions(34));
    Simulator& s = b.sim();
    s.advance(1500);
    sim::clickArt(s, sim::kContinueButton);
    sim::clickArt(s, sim::kStartButton);
    ASSERT_TRUE(w.locate(SCREEN_PANEL));
    const Point g = w.screen.getOrigin();
    EXPECT_EQ(w.screen.screenStateText()[slot(Element::LobbyBar)], 'X');
    EXPECT_EQ(w.screen.elementRect(Element::LobbyPanelBar),
              kivro::elementRect(Element::LobbyPanelBar, g));
    sim::clickArt(s, sim::kJoinBar);
    s.advance(700);
    // A single reading of the located game, so the rectangle checked below is the one this reading
    // leaves behind.
    w.screen.readScreenState();
    EXPECT_EQ(w.screen.screenStateText(), std::string(kElementCount, '.')) << "loading";
    EXPECT_EQ(w.screen.elementRect(Element::LobbyPanelBar), offsetRect(kPanelBarSecondPlace, g))
        << "looked for in its second place";
}

TEST(Reader, ElementPicturesAreTakenTheFirstTimeOnlyAndButtonsAreRecentred) {
    ScreenWorld w;
    sim::SimOptions o = sim::quietOptions(35);
    o.overlayChance = 1000;
    SimBrowser b(w.desktop, o);
    Simulator& s = b.sim();
    // The order matters: the icon has to be read while the page is loading, before time moves on
    // to the overlay.
    ASSERT_TRUE(w.locate(SCREEN_PAGE, 3)) << "the page's home icon, before the overlay hides it";
    s.advance(o.pageLoadMs);
    ASSERT_TRUE(w.locate(SCREEN_OVERLAY, 3));
    // CONTINUE, re-centred on the button found, and its picture taken from there.
    const Rect c = w.screen.elementRect(Element::Continue);
    EXPECT_EQ(c.width(), 141);
    EXPECT_EQ(c.height(), 31);
    const Rect art = offsetRect(sim::kContinueButton, plus(s.origin(), b.toWindow({0, 0})));
    // The rectangle has a fixed size and is moved onto the button, so the test asks for the centre
    // of the drawn button inside it rather than for equal edges.
    EXPECT_TRUE(c.contains(art.centre()))
        << "on the button: " << c.left << "," << c.top << " " << art.left << "," << art.top;
    EXPECT_TRUE(
        sameImage(w.screen.elementImage(Element::Continue),
                  cropBitmap(w.imaging.windowSnapshot(), c.left, c.top, c.right, c.bottom)));

    sim::clickArt(s, sim::kContinueButton);
    ASSERT_TRUE(sim::driveToPlayIdle(s));
    s.mouseMove(sim::artCentre(s, sim::kPlayButton));  // PLAY lit
    ASSERT_TRUE(w.locate(SCREEN_PLAY));
    const Rect play = w.screen.elementRect(Element::Play);
    // Cut from the snapshot the reader has just used, so it is exactly what the element picture
    // should hold.
    const Bitmap lit =
        cropBitmap(w.imaging.windowSnapshot(), play.left, play.top, play.right, play.bottom);
    EXPECT_TRUE(sameImage(w.screen.elementImage(Element::Play), lit));
    s.mouseMove({1, 1});
    w.screen.readScreenState();
    const Bitmap unlit =
        cropBitmap(w.imaging.windowSnapshot(), play.left, play.top, play.right, play.bottom);
    // The button must really look different now; if it did not, the next check could not tell a
    // kept picture from a new one.
    ASSERT_FALSE(sameImage(lit, unlit));
    EXPECT_TRUE(sameImage(w.screen.elementImage(Element::Play), lit)) << "kept from the first";
    EXPECT_TRUE(w.screen.elementImage(Element::Next).empty()) << "never seen";
    // The board picture of every play-screen reading.
    const Rect board = offsetRect(kBoardImageRect, w.screen.getOrigin());
    EXPECT_EQ(w.screen.boardRect(), board);
    EXPECT_EQ(w.screen.boardImage().width(), board.width());
}

}  // namespace
}  // namespace kivro
