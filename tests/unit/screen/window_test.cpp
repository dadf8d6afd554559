// Choosing the game window among the desktop's windows and preparing the browser: the candidate
// filter, our own window, the origin test, the remembered window, the zoom reset and the sizing
// of Chrome's page area.

#include <gtest/gtest.h>

#include "input/input_primitives.h"
#include "screen_world.h"
#include "sim/sim_driver.h"

namespace kivro {
namespace {

using test::ScreenWorld;
using test::SimBrowser;

// Puts windows on an in-process desktop and checks which one the reader takes for the game and how
// it prepares a browser for reading. Tests call findGame pass by pass, let time go by with
// desktop.sleep where a step depends on it, and look at the outcome in the game window, the
// remembered window, the browser's zoom and its page size. Windows created later lie above earlier
// ones, so the order of creation decides which candidate is topmost. A window can be chosen
// without the game being located in it; it is remembered only once the game has been found there.
struct CandidateCase {
    const char* what;
    std::string className;
    std::string title;
    int width;
    int height;
    uint32_t style;
    bool taken;
};

// The size limits are strict: 451 x 401 is taken, while a width of 450 or a height of 400 is
// refused. Class names are matched by part and by case, so MyButtonHost is refused and button is
// taken.
TEST(WindowChoice, OnlySuitableWindowsAreCandidates) {
    const CandidateCase cases[] = {
        {"a plain large window", "SomeBrowserFrame", "Game", 800, 600, kWsVisible, true},
        {"just large enough", "SomeBrowserFrame", "Game", 451, 401, kWsVisible, true},
        {"450 wide", "SomeBrowserFrame", "Game", 450, 600, kWsVisible, false},
        {"400 tall", "SomeBrowserFrame", "Game", 800, 400, kWsVisible, false},
        {"untitled", "SomeBrowserFrame", "", 800, 600, kWsVisible, false},
        {"minimised", "SomeBrowserFrame", "Game", 800, 600, kWsVisible | kWsMinimize, false},
        {"hidden", "SomeBrowserFrame", "Game", 800, 600, 0, false},
        {"the taskbar", "Shell_TrayWnd", "Taskbar", 1920, 1080, kWsVisible, false},
        {"Button inside a longer class", "MyButtonHost", "Tool", 800, 600, kWsVisible, false},
        {"the messenger", "YahooBuddyMain", "Yahoo! Messenger", 800, 600, kWsVisible, false},
        {"a dialog", "#32770", "Open", 800, 600, kWsVisible, false},
        {"class case differs", "button", "Game", 800, 600, kWsVisible, true},
        {"the store in Chrome's class", "Chrome_WidgetWin_1", "Microsoft Store", 800, 600,
         kWsVisible, false},
        {"Chrome", "Chrome_WidgetWin_1", "Turbo 21 - Google Chrome", 800, 600, kWsVisible, true},
    };
    for (const CandidateCase& c : cases) {
        // A new desktop for each case, so the window under test is the only one that could be
        // chosen.
        ScreenWorld w;
        const WindowHandle h =
            w.window(c.className, c.title, {10, 10, 10 + c.width, 10 + c.height}, c.style);
        EXPECT_EQ(w.screen.findGameWindow(), c.taken) << c.what;
        EXPECT_EQ(w.screen.gameWindow(), c.taken ? h : kNoWindow) << c.what;
        // Being a candidate is judged from outside the window; nothing is painted inside these, so
        // findGame fails for the accepted ones as well.
        EXPECT_FALSE(w.screen.findGame()) << c.what << ": no game shows";
    }
}

TEST(WindowChoice, TheTopmostSuitableWindowOtherThanOurOwnIsTaken) {
    ScreenWorld w;
    const WindowHandle below = w.window("MozillaWindowClass", "Firefox", {0, 0, 900, 700});
    const WindowHandle middle = w.window("IEFrame", "Internet Explorer", {0, 0, 900, 700});
    w.window("TinyTool", "Small", {0, 0, 300, 300});  // not a candidate
    // Large enough, titled and on top, so it would be chosen if setMainWindow did not rule it out.
    const WindowHandle ours = w.window("KivroMain", "21 Kivro", {0, 0, 600, 500});
    w.screen.setMainWindow(ours);
    ASSERT_TRUE(w.screen.findGameWindow());
    EXPECT_EQ(w.screen.gameWindow(), middle);
    // With the upper candidate gone the next one down is taken, past the small tool and our own
    // window above it.
    w.desktop.destroyWindow(middle);
    ASSERT_TRUE(w.screen.findGameWindow());
    EXPECT_EQ(w.screen.gameWindow(), below);
}

// The game located on the play screen of a simulator in a browser.
struct LocatedGame {
    // The world is declared before the browser that uses its desktop, so it is built first and
    // destroyed last.
    ScreenWorld w;
    SimBrowser b{w.desktop, sim::quietOptions(3)};
    // Only brings the game to the play screen; no reading pass runs here, so a test calls locate
    // itself.
    LocatedGame() {
        w.desktop.setForegroundWindow(b.browser.window());
        b.sim().advance(b.sim().options().pageLoadMs);
        sim::driveToPlayIdle(b.sim());
    }
};

TEST(WindowChoice, OnceLocatedAWindowIsTakenOnlyWhereTheGameOriginIsNotCovered) {
    // A small window (no candidate itself) over the origin point: another program's, or a
    // pop-up the browser owns (GetParent answers the browser for it).
    for (const bool ownedByBrowser : {false, true}) {
        SCOPED_TRACE(ownedByBrowser ? "a pop-up the browser owns" : "another window");
        LocatedGame g;
        ScreenWorld& w = g.w;
        ASSERT_TRUE(w.locate(SCREEN_PLAY));
        const Point origin = w.screen.getOrigin();
        const Rect outer = *w.desktop.windowRect(g.b.browser.window());
        // The origin is in window coordinates; adding the corner of the outer rectangle gives the
        // point on the desktop, where the cover is placed.
        const Point at{outer.left + origin.x, outer.top + origin.y};
        fake::WindowSpec spec;
        spec.className = "Popup";
        spec.title = "Note";
        spec.style = kWsVisible | (ownedByBrowser ? kWsPopup : 0);
        // 100 by 100 with the origin inside it: too small to be a candidate, so the refusal comes
        // from the covered point and not from another window being chosen.
        spec.rect = {at.x - 20, at.y - 20, at.x + 80, at.y + 80};
        spec.owner = ownedByBrowser ? g.b.browser.window() : kNoWindow;
        const WindowHandle cover = w.desktop.createWindow(spec);
        EXPECT_FALSE(w.screen.findGame()) << "refused while covered at the origin";
        EXPECT_EQ(w.screen.gameWindow(), kNoWindow);
        // A refusal also clears the remembered window, so the search starts afresh on the next
        // pass.
        EXPECT_EQ(w.screen.window().rememberedWindow(), kNoWindow);
        w.desktop.destroyWindow(cover);
        EXPECT_TRUE(w.locate(SCREEN_PLAY));
        // One more pass after locating, as the window is checked as remembered only after a
        // findGame that found the game.
        w.screen.findGame();
        EXPECT_EQ(w.screen.window().rememberedWindow(), g.b.browser.window());
    }
}

TEST(WindowChoice, ARememberedWindowStaysTheGameUntilClosedHiddenOrMinimised) {
    enum class End { Close, Hide, Minimise };
    for (End end : {End::Close, End::Hide, End::Minimise}) {
        ScreenWorld w;
        // Held by pointer so that the Close case can destroy the browser in the middle of the
        // test.
        auto game = std::make_unique<SimBrowser>(w.desktop, sim::quietOptions(4));
        game->sim().advance(1500);
        sim::driveToPlayIdle(game->sim());
        ASSERT_TRUE(w.locate(SCREEN_PLAY));
        w.screen.findGame();
        const WindowHandle gw = game->browser.window();
        ASSERT_EQ(w.screen.window().rememberedWindow(), gw);
        // Another large window on top, covering the game: no anchor shows any more, and the
        // window is still the game window.
        const WindowHandle other = w.window("Notepad", "Notes", {0, 0, 1000, 800});
        // A full rotation of passes and one more, all with the game covered; the window must be
        // kept although a better placed candidate lies on top.
        for (int i = 0; i < 8; ++i) {
            w.screen.findGame();
            EXPECT_EQ(w.screen.gameWindow(), gw);
        }
        switch (end) {
            case End::Close:
                game.reset();
                break;
            case End::Hide:
                // Style 0 takes away kWsVisible and leaves the window in existence.
                w.desktop.setStyle(gw, 0);
                break;
            case End::Minimise:
                w.desktop.setStyle(gw, kWsVisible | kWsMinimize);
                break;
        }
        // Letting go and choosing anew take two passes: this one only gives up the window, and the
        // one below picks the Notepad window.
        EXPECT_FALSE(w.screen.findGame()) << "one pass fails and forgets the window";
        EXPECT_EQ(w.screen.window().rememberedWindow(), kNoWindow);
        w.screen.findGame();
        EXPECT_EQ(w.screen.gameWindow(), other) << "then the topmost candidate is tried";
    }
}

TEST(BrowserPreparation, ZoomIsResetOnceAfterThreeSecondsInFrontWithAutoPlayOff) {
    for (bool autoPlay : {false, true}) {
        ScreenWorld w;
        SimBrowser b(w.desktop, sim::quietOptions(5));
        b.browser.setZoom(125);
        w.desktop.setForegroundWindow(b.browser.window());
        w.flags.autoPlayOn = autoPlay;
        w.screen.findGame();  // the window is new: the clock starts
        EXPECT_TRUE(w.screen.zoomResetPending());
        // 2900 ms and then 100 ms make exactly 3000, so the reset is due when the three seconds
        // are reached, not after them.
        w.desktop.sleep(2900);
        w.screen.findGame();
        EXPECT_EQ(b.browser.zoomResets(), 0) << "2.9 s";
        w.desktop.sleep(100);
        w.screen.findGame();
        EXPECT_EQ(b.browser.zoomResets(), autoPlay ? 0 : 1) << "3.0 s";
        if (autoPlay) {
            // The reset is held back, not dropped, while auto-play is on. Its time is already up,
            // so the first pass with auto-play off sends it without a new wait.
            EXPECT_TRUE(w.screen.zoomResetPending());
            w.flags.autoPlayOn = false;
            w.screen.findGame();
            EXPECT_EQ(b.browser.zoomResets(), 1) << "once auto-play is off";
        }
        // Once sent, nothing is pending, and the ten passes below must leave the count at 1.
        EXPECT_FALSE(w.screen.zoomResetPending());
        EXPECT_EQ(b.browser.zoom(), 100);
        for (int i = 0; i < 10; ++i)
            w.screen.findGame();
        EXPECT_EQ(b.browser.zoomResets(), 1) << "never again for the same window";
    }
}

TEST(BrowserPreparation, NoZoomResetForABackgroundWindowOrAnotherKindOfWindow) {
    ScreenWorld w;
    const WindowHandle other = w.window("NotABrowser", "Viewer", {0, 0, 900, 700});
    w.desktop.setForegroundWindow(other);
    w.screen.findGame();
    w.desktop.sleep(5000);
    w.screen.findGame();
    // For a window that is no browser the step counts as done without any key being sent, so it
    // does not stay pending.
    EXPECT_FALSE(w.screen.zoomResetPending()) << "the step ran";
    for (const auto& e : w.desktop.injectedEvents())
        EXPECT_FALSE(e.isKey) << "no Ctrl+0";
}

// Outer widths of the browser window over passes, until it stays.
std::vector<Size> pageSizesOverPasses(ScreenWorld& w, SimBrowser& b, int passes) {
    // Records the page size after each pass, and only when it differs from the last one, so a list
    // of one means that the size never changed. Sizes are read after the pass, never before the
    // first, and back() on the result needs at least one pass.
    std::vector<Size> sizes;
    for (int i = 0; i < passes; ++i) {
        w.desktop.sleep(500);  // the monitor's pace
        w.screen.findGame();
        const Size s = b.browser.pageSize();
        if (sizes.empty() || sizes.back() != s) sizes.push_back(s);
    }
    return sizes;
}

TEST(BrowserPreparation, ChromeIsSizedToAPageOf848By600) {
    struct Case {
        Size page;
        std::vector<Size> steps;
    };
    // The page goes to 843 x 600 first and to 848 x 600 after that, even when only the height was
    // wrong, as with 848 x 700. A page that already fits is not touched.
    const Case cases[] = {
        {{1000, 600}, {{1000, 600}, {843, 600}, {848, 600}}},
        {{848, 700}, {{848, 700}, {843, 600}, {848, 600}}},
        {{700, 500}, {{700, 500}, {843, 600}, {848, 600}}},
        {{848, 600}, {{848, 600}}},
    };
    for (const Case& c : cases) {
        ScreenWorld w;
        SimBrowser b(w.desktop, sim::quietOptions(6), {20, 20}, c.page);
        EXPECT_EQ(pageSizesOverPasses(w, b, 12), c.steps) << c.page.width << " x " << c.page.height;
        // The window is recorded as dealt with in each case, also when no step was needed.
        EXPECT_EQ(w.screen.window().resizedBrowserWindow(), b.browser.window());
    }
}

TEST(BrowserPreparation, APageChangedLaterIsSizedAgainEachTime) {
    // Sized once (two attempts); then the user widens or heightens the window, twice: each time
    // the page is brought back to 848 x 600, the attempts counted afresh.
    ScreenWorld w;
    SimBrowser b(w.desktop, sim::quietOptions(6), {20, 20}, {1000, 600});
    EXPECT_EQ(pageSizesOverPasses(w, b, 12).back(), kGamePageSize);
    // By the steps of the test above each change takes two attempts, so the first sizing and these
    // three make eight. That is more than the limit for one sizing, so the last page could not be
    // put right if the attempts were added up.
    for (const Size grow : {Size{152, 0}, Size{0, 100}, Size{152, 0}}) {
        const Rect r = *w.desktop.windowRect(b.browser.window());
        w.desktop.setWindowRect(b.browser.window(),
                                {r.left, r.top, r.right + grow.width, r.bottom + grow.height});
        const Size changed = b.browser.pageSize();
        const std::vector<Size> steps = pageSizesOverPasses(w, b, 12);
        EXPECT_EQ(steps.back(), kGamePageSize) << changed.width << " x " << changed.height;
        EXPECT_LE(w.screen.window().sizingAttempts(), kMaxSizingAttempts);
    }
}

TEST(BrowserPreparation, NoSizingWithAutoPlayOnOrBeforeTheHomeIconIsSeen) {
    ScreenWorld w;
    w.flags.autoPlayOn = true;
    SimBrowser b(w.desktop, sim::quietOptions(6), {20, 20}, {1000, 600});
    // One entry: the page kept its 1000 x 600 through all passes. The window is not recorded
    // either, unlike the maximised one in the next test.
    EXPECT_EQ(pageSizesOverPasses(w, b, 8).size(), 1u);
    EXPECT_EQ(w.screen.window().resizedBrowserWindow(), kNoWindow);
}

TEST(BrowserPreparation, AMaximisedChromeIsMeasuredButNotSized) {
    ScreenWorld w;
    SimBrowser b(w.desktop, sim::quietOptions(6), {0, 0}, {1000, 600});
    w.desktop.setStyle(b.browser.window(), kWsVisible | kWsMaximize);
    EXPECT_EQ(pageSizesOverPasses(w, b, 8).size(), 1u);
    // The window is recorded although its page stayed at 1000 x 600, which shows that measuring
    // ran and only the sizing was left out.
    EXPECT_EQ(w.screen.window().resizedBrowserWindow(), b.browser.window());
}

TEST(BrowserPreparation, SizingGivesUpAfterThreeAttemptsOnOneWindow) {
    // A Chrome window whose page area does not follow it (a size the window cannot reach).
    ScreenWorld w;
    // Sizing waits until the home icon is seen, so the icon is painted into a plain window. Its
    // place counts from the right edge and therefore follows the window when the width changes.
    test::PaintedWindow painter;
    painter.picture = w.templates.loadBitmap(resourceId(TemplateId::HomeIcon));
    painter.at = {38 + 8, 40 + 85};
    painter.fromRight = true;
    const WindowHandle chrome =
        w.window(kChromeClass, "Chrome", {0, 0, 900, 700}, kWsVisible, &painter);
    fake::WindowSpec page;
    page.className = kChromePageClass;
    page.style = kWsVisible | kWsChild;
    page.rect = {8, 400, 8 + 1000, 400 + 600};  // below the home icon's strip
    // A child of fixed size: whatever the reader does to the outer window, the page measures 1000
    // x 600 again on the next pass.
    w.desktop.createChild(chrome, page);
    int resizes = 0;
    Size last{900, 700};
    for (int i = 0; i < 30; ++i) {
        w.desktop.sleep(500);
        w.screen.findGame();
        const Rect r = *w.desktop.windowRect(chrome);
        const Size now{r.right - r.left, r.bottom - r.top};
        // Counts changes of the outer window, since the page never changes. An attempt that sets
        // the size the window already has is not counted, hence the upper bound below instead of
        // an exact number.
        if (now != last) ++resizes;
        last = now;
    }
    // Thirty passes leave room for many more attempts, so it is the limit that stops the sizing.
    EXPECT_EQ(w.screen.window().sizingAttempts(), kMaxSizingAttempts);
    EXPECT_LE(resizes, kMaxSizingAttempts);
}

// The display is judged before the browser: with no known class, 110 dpi is DisplayCannot and 144
// dpi is BrowserCannot. At 192 dpi Chrome needs five presses, 100, 90, 80, 75, 67, 50, and Firefox
// four, as its steps leave out 75. Presses are 0 wherever the plan is not ZoomedOut.
TEST(Display, TheZoomOutStepsByBrowserAndResolution) {
    struct Case {
        const char* windowClass;
        int dpi;
        PageScaling scaling;
        int presses;
    } cases[] = {
        {"Chrome_WidgetWin_1", 96, PageScaling::Plain, 0},
        {"Chrome_WidgetWin_1", 120, PageScaling::ZoomedOut, 2},
        {"Chrome_WidgetWin_1", 144, PageScaling::ZoomedOut, 4},
        {"Chrome_WidgetWin_1", 168, PageScaling::DisplayCannot, 0},
        {"Chrome_WidgetWin_1", 192, PageScaling::ZoomedOut, 5},
        {"MozillaWindowClass", 96, PageScaling::Plain, 0},
        {"MozillaWindowClass", 120, PageScaling::ZoomedOut, 2},
        {"MozillaWindowClass", 144, PageScaling::BrowserCannot, 0},
        {"MozillaWindowClass", 192, PageScaling::ZoomedOut, 4},
        {"IEFrame", 96, PageScaling::Plain, 0},
        {"IEFrame", 120, PageScaling::BrowserCannot, 0},
        {"IEFrame", 144, PageScaling::BrowserCannot, 0},
        {"IEFrame", 192, PageScaling::BrowserCannot, 0},
        {"", 144, PageScaling::BrowserCannot, 0},
        {"", 110, PageScaling::DisplayCannot, 0},
    };
    for (const Case& c : cases) {
        const PageScalingPlan plan = pageScalingPlan(c.windowClass, c.dpi);
        EXPECT_EQ(plan.scaling, c.scaling) << c.windowClass << " at " << c.dpi;
        EXPECT_EQ(plan.presses, c.presses) << c.windowClass << " at " << c.dpi;
    }
}

}  // namespace
}  // namespace kivro
