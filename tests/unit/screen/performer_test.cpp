// The move performer on the desktop: what it clicks, the pauses between codes and after NEXT and
// the lobby bar, what stops it (flags, a held button, the game losing the foreground), and that
// no click lands on a window over the game.

#include <gtest/gtest.h>

#include "screen_world.h"
#include "sim/screen_art.h"
#include "sim/sim_driver.h"

namespace kivro {
namespace {

using test::ScreenWorld;
using test::SimBrowser;

// A world with a browser already showing the game and located by the screen reader. The order of
// the members matters: b is built on w.desktop, so w must come first, and it is destroyed last.
struct Playing {
    ScreenWorld w;
    SimBrowser b{w.desktop, sim::quietOptions(41)};
    Point result{-1, -1};
    // With startGame the page is taken into a running game; without it, it stays idle on the play
    // screen. The checks are EXPECT because ASSERT returns from its function, which a constructor
    // does not allow; a failed set-up is therefore reported, but the test runs on.
    explicit Playing(bool startGame = true) {
        w.flags.autoPlayOn = true;
        w.flags.playSpeed = 3;
        // The lambda reads result when it is called, so a test may set p.result after
        // construction. It captures this, so a copied Playing would still answer from the
        // original.
        w.screen.setResultPointSource([this] { return result; });
        w.desktop.setForegroundWindow(b.browser.window());
        b.sim().advance(1500);
        if (startGame) {
            EXPECT_TRUE(b.page().fastForwardToPlay());
        } else {
            EXPECT_TRUE(sim::driveToPlayIdle(b.sim()));
        }
        EXPECT_TRUE(w.locate(SCREEN_PLAY));
        // Events from the set-up are dropped here, so presses() starts from zero in each test. The
        // cursor is then parked at a known point, which the drop test expects to see restored.
        w.desktop.clearInjectedEvents();
        w.desktop.setCursorPos({1500, 900});
    }
    // Counts left button presses among the injected events, whoever sent them: one that a test
    // sends itself with sendMouse is included, and has to be cleared or subtracted.
    int presses() const {
        int n = 0;
        for (const auto& e : w.desktop.injectedEvents())
            if (!e.isKey && (e.mouse.flags & kMouseLeftDown)) ++n;
        return n;
    }
    // Page point of the column's top slot in window coordinates.
    Point dropPoint(int column) const {
        // An empty column gives (-1, -1), the same value as no result, for which the performer
        // makes no click. The column counts from 0 and is not range checked.
        return w.inputs.currentPosition.columns[static_cast<size_t>(column)].empty()
                   ? Point{-1, -1}
                   : Point{w.inputs.currentPosition.columns[static_cast<size_t>(column)][0].x,
                           w.inputs.currentPosition.columns[static_cast<size_t>(column)][0].y};
    }
};

TEST(Performer, TheDropPlacesTheHandCardOnTheChosenColumnAndGivesTheCursorBack) {
    Playing p;
    const size_t before = p.b.sim().events().size();
    p.result = p.dropPoint(2);
    EXPECT_TRUE(p.w.screen.performMoves({kMoveDropCard}));
    EXPECT_EQ(p.presses(), 1);
    EXPECT_EQ(p.w.desktop.cursor(), (Point{1500, 900})) << "cursor restored";
    EXPECT_FALSE(p.w.desktop.isDown(kVkLButton));
    // The flag is needed because the check inside the loop proves nothing if no card was placed at
    // all.
    bool placed = false;
    for (size_t i = before; i < p.b.sim().events().size(); ++i) {
        const sim::SimEvent& e = p.b.sim().events()[i];
        if (e.kind == sim::SimEventKind::CardPlaced) {
            EXPECT_EQ(e.index, 2);
            placed = true;
        }
    }
    EXPECT_TRUE(placed);
}

TEST(Performer, ElementCodesClickTheirRectangles) {
    Playing p(false);
    // Remembers how many events the set-up produced, so that the loop below looks only at what the
    // performer caused.
    const size_t before = p.b.sim().events().size();
    EXPECT_TRUE(p.w.screen.performMoves({index(Element::Play)}));
    ASSERT_EQ(p.presses(), 1);
    bool hit = false;
    for (size_t i = before; i < p.b.sim().events().size(); ++i) {
        const sim::SimEvent& e = p.b.sim().events()[i];
        if (e.kind == sim::SimEventKind::Click)
            hit = e.target == sim::ClickTarget::Element && e.element == index(Element::Play);
    }
    EXPECT_TRUE(hit);
}

TEST(Performer, PausesBetweenCodesAndAfterNextAndTheLobbyBar) {
    struct Case {
        MoveList moves;
        int speed;
        uint32_t pauses;  // ms of waiting, clicks aside
        int clicks;
    };
    // The ordinary pause is 301 ms times playSpeed and falls between codes, not after the last:
    // three codes at speed 3 wait 2 * 903 = 1806 ms, and a single one at speed 10 waits 0. Next
    // waits its 1800 ms even as the last code. The lobby bar's 2000 ms come on top of the ordinary
    // 301, and a drop that makes no click is still followed by its pause.
    const Case cases[] = {
        {{index(Element::NextOnResults), index(Element::NextOnResults),
          index(Element::NextOnResults)},
         3,
         2 * 903,
         3},
        {{index(Element::NextOnResults)}, 10, 0, 1},
        {{index(Element::Next)}, 1, 1800, 1},
        {{index(Element::LobbyBar), index(Element::NextOnResults)}, 1, 2000 + 301, 2},
        {{kMoveDropCard, index(Element::NextOnResults)}, 2, 602, 1},  // result (0, 0): no click
    };
    for (const Case& c : cases) {
        Playing p;
        p.w.flags.playSpeed = c.speed;
        p.result = {0, 0};
        const uint32_t start = p.w.desktop.tickCount();
        p.w.screen.performMoves(c.moves);
        const uint32_t elapsed = p.w.desktop.tickCount() - start;
        EXPECT_EQ(p.presses(), c.clicks);
        // A click takes its hold (8 to 15 ms) and the 20 ms before the cursor goes back.
        EXPECT_GE(elapsed, c.pauses + 28u * static_cast<uint32_t>(c.clicks));
        // At most 15 + 20 = 35 ms go to a click, so 36 leaves 1 ms to spare for each. The first
        // case must take 1806 + 84 = 1890 to 1806 + 108 = 1914 ms.
        EXPECT_LE(elapsed, c.pauses + 36u * static_cast<uint32_t>(c.clicks));
    }
}

TEST(Performer, NothingIsPlayedWithoutTheFlagsOrTheGame) {
    struct Case {
        const char* what;
        std::function<void(Playing&)> arrange;
        MoveList moves;
    };
    // The first case puts a drop with a valid target after the refused Next: no press at all means
    // that the refusal ends the whole list, not just that one code.
    const Case cases[] = {
        {"NEXT without playing again",
         [](Playing& p) { p.w.flags.alwaysPlayAgain = false; },
         {index(Element::Next), kMoveDropCard}},
        {"auto-play off", [](Playing& p) { p.w.flags.autoPlayOn = false; }, {kMoveDropCard}},
        {"the button held",
         [](Playing& p) {
             p.w.desktop.sendMouse(MouseEvent{0, 0, 0, kMouseLeftDown});
         },
         {kMoveDropCard}},
        {"the game in the background",
         [](Playing& p) {
             p.w.desktop.setForegroundWindow(p.w.window("Other", "Other", {1500, 900, 1700, 1000}));
         },
         {kMoveDropCard}},
        {"an empty list", [](Playing&) {}, {}},
        {"no result",
         [](Playing& p) {
             p.result = {-1, -1};
         },
         {kMoveDropCard}},
        {"a code no element has", [](Playing&) {}, {26, -1}},
    };
    for (const Case& c : cases) {
        Playing p;
        // A valid target is set before arrange runs, so that each case is stopped by its own
        // condition and not by a missing result; the case without a result overwrites it.
        p.result = p.dropPoint(0);
        c.arrange(p);
        // Must follow arrange, which in one case presses the button itself.
        p.w.desktop.clearInjectedEvents();
        EXPECT_TRUE(p.w.screen.performMoves(c.moves));
        EXPECT_EQ(p.presses(), 0) << c.what;
    }
    Playing hint;
    hint.w.flags.alwaysPlayAgain = false;
    hint.w.flags.playOneHint = true;
    hint.w.screen.performMoves({index(Element::Next)});
    EXPECT_EQ(hint.presses(), 1) << "Play Hint may click NEXT";
}

// Changes the desktop while the performer waits between codes.
class DuringPause : public fake::WindowHandler {
  public:
    std::function<void()> action;
    // Runs the action at most once: it is emptied after the call, and the timer is killed so that
    // it does not fire again.
    void timer(WindowHandle window, uintptr_t id) override {
        if (action) action();
        action = nullptr;
        desktop->killTimer(window, id);
    }
    // Must be set before the timer fires, as timer() uses it without a check.
    fake::Desktop* desktop = nullptr;
};

TEST(Performer, ChangesDuringThePauseStopTheRemainingCodes) {
    struct Case {
        const char* what;
        std::function<void(Playing&)> change;
        // Presses sent by the change itself, subtracted from the total so that only the
        // performer's are compared.
        int userPresses;
    };
    const Case cases[] = {
        {"the game loses the foreground",
         [](Playing& p) {
             p.w.desktop.setForegroundWindow(p.w.window("Mail", "Mail", {0, 0, 300, 200}));
         },
         0},
        {"the user presses the button",
         [](Playing& p) {
             p.w.desktop.sendMouse(MouseEvent{0, 0, 0, kMouseLeftDown});
         },
         1},
        {"auto-play is switched off", [](Playing& p) { p.w.flags.autoPlayOn = false; }, 0},
        {"the page zooms", [](Playing& p) { p.b.browser.setZoom(125); }, 0},
        {"the page zooms out", [](Playing& p) { p.b.browser.setZoom(90); }, 0},
    };
    for (const Case& c : cases) {
        Playing p;
        DuringPause handler;
        handler.desktop = &p.w.desktop;
        handler.action = [&] { c.change(p); };
        const WindowHandle timerWindow = p.w.window("Timer", "", {0, 0, 1, 1}, 0, &handler);
        // At speed 3 the pause after the first code lasts 903 ms and its click at most about 35,
        // so a timer of 100 ms fires inside that first pause.
        p.w.desktop.setTimer(timerWindow, 1, 100);
        p.result = p.dropPoint(1);
        p.w.screen.performMoves({index(Element::NextOnResults), kMoveDropCard, kMoveDropCard});
        // Just the first code's click remains; both drops are given up although their target is
        // valid.
        EXPECT_EQ(p.presses() - c.userPresses, 1) << c.what;
    }
}

TEST(Performer, TheApplicationIsAskedBeforeEachCodeAndMayStopTheRest) {
    // The application's check runs before every code, ahead of the flags it may change: here it
    // switches auto-play off when asked the second time.
    Playing p;
    int asked = 0;
    p.w.flags.beforeEachCode = [&] {
        if (++asked == 2) p.w.flags.autoPlayOn = false;
    };
    p.result = p.dropPoint(1);
    p.w.screen.performMoves({index(Element::NextOnResults), kMoveDropCard, kMoveDropCard});
    // Asked once before the first code, which clicks, and once before the second, which is
    // stopped; the third is not asked about, so the count stays at 2.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(p.presses(), 1);
}

TEST(Performer, APageThatChangedSinceTheReadingTakesNoClickAndIsSearchedAfresh) {
    struct Case {
        const char* what;
        std::function<void(Playing&)> change;
        bool clicked;
    };
    const Case cases[] = {
        {"zoomed in", [](Playing& p) { p.b.browser.setZoom(110); }, false},
        {"zoomed out", [](Playing& p) { p.b.browser.setZoom(67); }, false},
        // Window coordinates do not change with the window's place: the click follows it.
        {"the browser moved",
         [](Playing& p) {
             const Rect r = *p.w.desktop.windowRect(p.b.browser.window());
             p.w.desktop.setWindowRect(p.b.browser.window(),
                                       {r.left + 150, r.top + 80, r.right + 150, r.bottom + 80});
         },
         true},
        {"unchanged", [](Playing&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Playing p;
        const size_t before = p.b.sim().events().size();
        // Taken before the change, so after a zoom the point belongs to the old layout, as a
        // reading made too early would.
        p.result = p.dropPoint(2);
        c.change(p);
        p.w.screen.performMoves({kMoveDropCard});
        EXPECT_EQ(p.presses(), c.clicked ? 1 : 0);
        // A zoom also makes the screen reader drop its location, so the game must be searched for
        // again; a moved window keeps it.
        EXPECT_EQ(p.w.screen.isGameLocated(), c.clicked);
        // Stays -1 when no card was placed, which tells a missing drop from one on column 0.
        int placedOn = -1;
        for (size_t i = before; i < p.b.sim().events().size(); ++i)
            if (p.b.sim().events()[i].kind == sim::SimEventKind::CardPlaced)
                placedOn = p.b.sim().events()[i].index;
        EXPECT_EQ(placedOn, c.clicked ? 2 : -1);
    }
}

TEST(Performer, AWindowOverTheTargetTakesNoClick) {
    // A small window over the drop point: always on top like our own main window, or a pop-up
    // the browser owns (a notification, a menu; GetParent answers the browser for it).
    for (const bool ownedByBrowser : {false, true}) {
        SCOPED_TRACE(ownedByBrowser ? "a pop-up the browser owns" : "our main window");
        Playing p;
        const Point drop = p.dropPoint(3);
        p.result = drop;
        const Rect outer = *p.w.desktop.windowRect(p.b.browser.window());
        // The drop point is in window coordinates, so the window's left and top are added to get
        // the desktop point that the covering window needs.
        const Point at{outer.left + drop.x, outer.top + drop.y};
        fake::WindowSpec spec;
        spec.className = ownedByBrowser ? "Chrome_WidgetWin_1" : "KivroMain";
        spec.title = ownedByBrowser ? "" : "21 Kivro";
        spec.style = kWsVisible | (ownedByBrowser ? kWsPopup : 0);
        // Reaches 30 pixels left of and above the target and further right and below, so the point
        // lies well inside it.
        spec.rect = {at.x - 30, at.y - 30, at.x + 100, at.y + 60};
        spec.owner = ownedByBrowser ? p.b.browser.window() : kNoWindow;
        p.w.desktop.createWindow(spec);
        p.w.screen.performMoves({kMoveDropCard});
        EXPECT_EQ(p.presses(), 0);
        // Rules out the other reason for zero presses: a game in the background is not clicked
        // either, so without this check the test could pass for the wrong cause.
        EXPECT_TRUE(p.w.screen.isGameInForeground()) << "the game is still the foreground window";
    }
}

}  // namespace
}  // namespace kivro
