// The input primitives on the in-process desktop: the events a click sends, in order and with
// its delays, where they land, swapped buttons, the restored cursor, the mapping over several
// monitors, the release that always follows a press, and the waits that keep timers running.
#include "input/input_primitives.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "../platform/recording_handler.h"
#include "base/random.h"
#include "platform/fake/browser.h"
#include "platform/fake/desktop.h"

namespace kivro::test {
namespace {

using fake::Desktop;

// The virtual-desk flag makes the 0..65535 range span the whole virtual screen. Without it the
// same coordinates map onto the primary monitor alone, and a window on a second monitor could not
// be reached.
constexpr uint32_t kAbsoluteMove = kMouseMove | kMouseAbsolute | kMouseVirtualDesk;

// The rectangle is left, top, right, bottom in screen coordinates, so the fixture's {100, 50, 900,
// 650} is an 800 x 600 window with its origin at (100, 50).
fake::WindowSpec gameSpec(Rect rect) {
    fake::WindowSpec s;
    s.className = "Chrome_WidgetWin_1";
    s.title = "Game";
    s.rect = rect;
    return s;
}

class InputTest : public ::testing::Test {
  protected:
    // Reseeding before each test makes click points and hold times repeatable whatever ran before.
    // The click test rebuilds the same sequence from this number, so the two must stay equal.
    void SetUp() override { threadRandom().seed(20240611); }

    // Members are initialised in declaration order: the ports and the handler are built on the
    // desktop, and the window needs both the desktop and the handler's address, so this order must
    // be kept.
    Desktop desktop{1920, 1080};
    InputPorts ports{desktop, desktop, desktop};
    RecordingHandler game{desktop};
    WindowHandle window = desktop.createWindow(gameSpec({100, 50, 900, 650}), &game);

    // The click the move performer makes: restore on, 20 ms restore delay, 8 ms hold.
    ClickParams performerClick(Rect r) const {
        ClickParams c;
        c.window = window;
        c.left = r.left;
        c.top = r.top;
        c.right = r.right;
        c.bottom = r.bottom;
        c.restoreCursor = true;
        c.restoreDelay = 20;
        c.holdTime = 8;
        return c;
    }
    // A key event becomes 0, so a stray key would break the comparison with a list of mouse flags
    // instead of going unnoticed.
    std::vector<uint32_t> flags() const {
        std::vector<uint32_t> out;
        for (const fake::InjectedEvent& e : desktop.injectedEvents())
            out.push_back(e.isKey ? 0 : e.mouse.flags);
        return out;
    }
};

// --- moves and coordinates ---

TEST_F(InputTest, AbsoluteMoveOnOneMonitorSpansTheScreen) {
    struct Case {
        int x, y;
        int32_t dx, dy;
    };
    // The expected values equal position * 65535 / (size - 1), rounded down: 960 * 65535 / 1919 =
    // 32784.6 gives 32784, and 540 * 65535 / 1079 = 32797.9 gives 32797. The cursor check below
    // then shows that the desktop maps each value back to the pixel asked for.
    const Case cases[] = {{0, 0, 0, 0}, {1919, 1079, 65535, 65535}, {960, 540, 32784, 32797}};
    for (const Case& c : cases) {
        desktop.clearInjectedEvents();
        EXPECT_EQ(moveCursorTo(desktop, c.x, c.y), 1u);
        ASSERT_EQ(desktop.injectedEvents().size(), 1u);
        EXPECT_EQ(desktop.injectedEvents()[0].mouse, (MouseEvent{c.dx, c.dy, 0, kAbsoluteMove}))
            << c.x << "," << c.y;
        EXPECT_EQ(desktop.cursor(), (Point{c.x, c.y}));
    }
}

TEST_F(InputTest, AbsoluteMoveReachesEveryMonitor) {
    // A second monitor left of the primary and one above-right of it: the virtual screen is
    // (-1280, -200) .. (3840, 1080).
    desktop.addMonitor(Rect{-1280, 0, 0, 1024});
    desktop.addMonitor(Rect{1920, -200, 3840, 880});
    const Point targets[] = {{-1280, 0},   {-1, 1023},   {-640, 500}, {0, 0},
                             {1919, 1079}, {1920, -200}, {3839, 879}, {2500, 10}};
    for (const Point p : targets) {
        moveCursorTo(desktop, p.x, p.y);
        EXPECT_EQ(desktop.cursor(), p);
    }
    // Events pile up over the loop, so the first one belongs to x = -1280. Its dx is 0 because
    // that is the left edge of the virtual screen, not of the primary monitor.
    EXPECT_EQ(desktop.injectedEvents().front().mouse.dx, 0);
    EXPECT_EQ(desktop.injectedEvents().back().mouse.flags, kAbsoluteMove);
}

TEST_F(InputTest, ClickInAWindowOnASecondMonitorLandsInIt) {
    desktop.addMonitor(Rect{-1600, 0, 0, 900});
    RecordingHandler left{desktop};
    fake::WindowSpec s = gameSpec({-1500, 100, -700, 700});
    const WindowHandle onLeft = desktop.createWindow(s, &left);
    // The rectangle counts from the window's own corner: 400..405 and 300..305 in a window at
    // (-1500, 100) are screen x -1100..-1095 and y 400..405, all on the left monitor.
    ClickParams c = performerClick({400, 300, 406, 306});
    c.window = onLeft;
    ASSERT_TRUE(clickInRect(ports, c));
    ASSERT_EQ(left.clicks().size(), 2u);
    const Point at = left.clicks()[0].point;
    EXPECT_TRUE(at.x >= 400 && at.x < 406 && at.y >= 300 && at.y < 306) << at.x << "," << at.y;
    EXPECT_TRUE(game.clicks().empty());
}

TEST_F(InputTest, WindowPointsAndTheInsideTest) {
    EXPECT_EQ(windowToScreen(desktop, window, Point{10, 20}), (Point{110, 70}));
    // The window is 800 x 600: both far edges still count.
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{0, 0, true},   {800, 600, true}, {801, 0, false},
                          {-1, 0, false}, {0, 601, false},  {400, -1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(isInsideWindow(desktop, window, c.x, c.y), c.inside) << c.x << "," << c.y;
    // Once the handle is dead the conversion yields no point and the inside test answers false,
    // even for (0, 0), which was inside before.
    desktop.destroyWindow(window);
    EXPECT_EQ(windowToScreen(desktop, window, Point{10, 20}), std::nullopt);
    EXPECT_FALSE(isInsideWindow(desktop, window, 0, 0));
}

TEST(PointDistanceTest, IsEuclidean) {
    EXPECT_FLOAT_EQ(pointDistance(0, 0, 3, 4), 5.0f);
    EXPECT_FLOAT_EQ(pointDistance(10, 10, 10, 25), 15.0f);
    EXPECT_FLOAT_EQ(pointDistance(-3, 7, -3, 7), 0.0f);
}

// --- clicks ---

TEST_F(InputTest, ClickSendsMovePressReleaseAndRestoreWithItsDelays) {
    // This is the place the cursor must return to, well outside the game window. The sleep that
    // follows moves the clock to 1000, so the ticks below are checked from a start other than
    // zero.
    desktop.setCursorPos({1500, 900});
    desktop.sleep(1000);
    ClickParams c = performerClick({200, 100, 230, 120});
    c.pressDelay = 5;
    // The draws in order: x, y, then the hold's extra 0..7 ms.
    CrtRandom expected(20240611);
    // The remainders are the rectangle's width and height, 230 - 200 = 30 and 120 - 100 = 20.
    // Drawing y before x, or the hold first, would give other numbers from the same seed.
    const int x = 200 + expected.next() % 30;
    const int y = 100 + expected.next() % 20;
    const int hold = 8 + expected.next() % 8;

    ASSERT_TRUE(clickInRect(ports, c));
    const auto& events = desktop.injectedEvents();
    // An assertion rather than an expectation, because the checks below index four events.
    ASSERT_EQ(flags(),
              (std::vector<uint32_t>{kAbsoluteMove, kMouseLeftDown, kMouseLeftUp, kAbsoluteMove}));
    EXPECT_EQ(events[0].cursor, (Point{100 + x, 50 + y}));
    EXPECT_EQ(events[1].cursor, (Point{100 + x, 50 + y}));  // the press has no coordinates
    EXPECT_EQ(events[0].tick, 1000u);
    EXPECT_EQ(events[1].tick, 1005u);
    // The random hold counts from the press and the 20 ms restore delay from the release, so the
    // press delay of 5 shifts both.
    EXPECT_EQ(events[2].tick, 1005u + hold);
    EXPECT_EQ(events[3].tick, 1005u + hold + 20);
    EXPECT_EQ(events[3].cursor, (Point{1500, 900}));
    // Equal generator states show that the click took exactly these three draws; one more would
    // change the points of later clicks under a fixed seed.
    EXPECT_EQ(threadRandom().state(), expected.state());

    const auto clicks = game.clicks();
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].message, MouseMessage::LeftDown);
    // The window receives the point in its own coordinates, while the injected events above are
    // checked in screen coordinates.
    EXPECT_EQ(clicks[0].point, (Point{x, y}));
    EXPECT_EQ(clicks[1].message, MouseMessage::LeftUp);
}

TEST_F(InputTest, ClickLandsInsideTheRectangleWithItsRightAndBottomExclusive) {
    // One counter for each of the six columns and rows, 397..402 and 297..302; the clear at the
    // start of each round makes at(0) the press of that round's click.
    std::vector<int> seenX(6), seenY(6);
    for (int i = 0; i < 200; ++i) {
        game.received.clear();
        ASSERT_TRUE(clickInRect(ports, performerClick({397, 297, 403, 303})));
        const Point p = game.clicks().at(0).point;
        ASSERT_TRUE(p.x >= 397 && p.x < 403 && p.y >= 297 && p.y < 303) << p.x << "," << p.y;
        ++seenX[p.x - 397];
        ++seenY[p.y - 297];
    }
    for (int i = 0; i < 6; ++i) {
        // With 200 clicks over six values, an empty counter means an edge pixel is cut off, not
        // bad luck, and the fixed seed keeps the result the same on each run.
        EXPECT_GT(seenX[i], 0) << i;
        EXPECT_GT(seenY[i], 0) << i;
    }
}

TEST_F(InputTest, DoubleClickWithoutRestore) {
    // A rectangle of one pixel leaves the random draw no choice: (10, 10) in the window is (110,
    // 60) on the screen.
    ClickParams c = performerClick({10, 10, 11, 11});
    c.restoreCursor = false;
    c.doubleClick = true;
    c.holdTime = 0;
    desktop.setCursorPos({5, 5});
    ASSERT_TRUE(clickInRect(ports, c));
    ASSERT_EQ(flags(), (std::vector<uint32_t>{kAbsoluteMove, kMouseLeftDown, kMouseLeftUp,
                                              kMouseLeftDown, kMouseLeftUp}));
    const auto& e = desktop.injectedEvents();
    // The second press comes 10 ms after the first release, a pause separate from the hold time,
    // which is 0 here.
    EXPECT_EQ(e[3].tick - e[2].tick, 10u);
    EXPECT_EQ(desktop.cursor(), (Point{110, 60}));  // left where it clicked
    EXPECT_EQ(game.clicks().size(), 4u);
}

TEST_F(InputTest, SwappedButtonsKeepButtonZeroThePrimaryOne) {
    // The press and release flags name the physical button that is injected, while the message is
    // what the window gets after the desktop applies the swap. Button 0 with swapped buttons
    // injects the right button, and the window still sees a left press.
    struct Case {
        bool swapped;
        int button;
        uint32_t press, release;
        MouseMessage received;
    };
    const Case cases[] = {
        {false, 0, kMouseLeftDown, kMouseLeftUp, MouseMessage::LeftDown},
        {false, 1, kMouseRightDown, kMouseRightUp, MouseMessage::RightDown},
        {true, 0, kMouseRightDown, kMouseRightUp, MouseMessage::LeftDown},
        {true, 1, kMouseLeftDown, kMouseLeftUp, MouseMessage::RightDown},
        {true, 2, kMouseMiddleDown, kMouseMiddleUp, MouseMessage::MiddleDown},
        {false, 2, kMouseMiddleDown, kMouseMiddleUp, MouseMessage::MiddleDown},
    };
    for (const Case& c : cases) {
        desktop.setButtonsSwapped(c.swapped);
        desktop.clearInjectedEvents();
        game.received.clear();
        ClickParams click = performerClick({50, 50, 60, 60});
        click.button = c.button;
        ASSERT_TRUE(clickInRect(ports, click));
        EXPECT_EQ(flags(),
                  (std::vector<uint32_t>{kAbsoluteMove, c.press, c.release, kAbsoluteMove}))
            << c.swapped << " " << c.button;
        EXPECT_EQ(game.clicks().at(0).message, c.received) << c.swapped << " " << c.button;
    }
}

TEST_F(InputTest, PrimaryButtonDownAsksThePhysicalButtonTheUserHasAsPrimary) {
    struct Case {
        bool swapped;
        uint32_t held;
        bool primaryDown;
    };
    const Case cases[] = {{false, kMouseLeftDown, true},
                          {false, kMouseRightDown, false},
                          {true, kMouseLeftDown, false},
                          {true, kMouseRightDown, true},
                          {true, 0, false}};
    for (const Case& c : cases) {
        // A new desktop for each case, since the button pressed below is not released and would
        // still be down in the next one.
        Desktop d;
        d.setButtonsSwapped(c.swapped);
        d.sendMouse(MouseEvent{0, 0, 0, c.held});
        EXPECT_EQ(isPrimaryButtonDown(d), c.primaryDown) << c.swapped << " " << c.held;
    }
}

TEST_F(InputTest, ACoveredTargetIsClickedOnWhatCoversIt) {
    // The click goes to the screen point, as a user's would: guarding against a covered game is
    // the caller's (it plays only while the game is in the foreground).
    RecordingHandler coverHandler{desktop};
    fake::WindowSpec cover = gameSpec({300, 200, 500, 400});
    cover.className = "Cover";
    desktop.createWindow(cover, &coverHandler);
    // The window handle only sets the origin of the coordinates. The result is true although the
    // game receives nothing, so success means that the events were sent, not that the target got
    // them.
    ASSERT_TRUE(clickInRect(ports, performerClick({250, 200, 256, 206})));  // screen ~(350, 250)
    EXPECT_TRUE(game.clicks().empty());
    EXPECT_EQ(coverHandler.clicks().size(), 2u);
}

// --- failures: nothing sent, or nothing left pressed ---

TEST_F(InputTest, VanishedWindowOrEmptyRectangleSendsNothing) {
    // Left equals right here, and bottom lies above top in the next case; neither holds a pixel to
    // draw a point from.
    ClickParams empty = performerClick({10, 10, 10, 20});
    EXPECT_FALSE(clickInRect(ports, empty));
    ClickParams upsideDown = performerClick({10, 20, 20, 10});
    EXPECT_FALSE(clickInRect(ports, upsideDown));
    desktop.destroyWindow(window);
    EXPECT_FALSE(clickInRect(ports, performerClick({10, 10, 20, 20})));
    // Checked once for all three refusals: not even the cursor move or its restore may go out.
    EXPECT_TRUE(desktop.injectedEvents().empty());
}

TEST_F(InputTest, ReleaseFollowsThePressWhenTheWindowVanishesOnThePress) {
    // The window is destroyed while its press is still being delivered, so the rest of the click
    // must not depend on the handle still being valid.
    game.onReceive = [&](const Received& r) {
        if (r.kind == Received::Kind::Mouse && r.message == MouseMessage::LeftDown)
            desktop.destroyWindow(window);
    };
    EXPECT_TRUE(clickInRect(ports, performerClick({10, 10, 20, 20})));
    EXPECT_EQ(flags(),
              (std::vector<uint32_t>{kAbsoluteMove, kMouseLeftDown, kMouseLeftUp, kAbsoluteMove}));
    EXPECT_FALSE(isPrimaryButtonDown(desktop));
}

TEST_F(InputTest, ReleaseFollowsThePressWhenTheReceiverFails) {
    game.onReceive = [&](const Received& r) {
        if (r.kind == Received::Kind::Mouse && r.message == MouseMessage::LeftDown)
            throw std::runtime_error("page crashed");
    };
    // The exception passes out of the click to the caller, yet the release has to be sent on the
    // way; otherwise the button would stay down for the whole desktop.
    EXPECT_THROW(clickInRect(ports, performerClick({10, 10, 20, 20})), std::runtime_error);
    EXPECT_FALSE(desktop.isDown(kVkLButton));
    // The release is the last event, so on this path the cursor is not restored although the click
    // asked for it.
    EXPECT_EQ(flags().back(), kMouseLeftUp);
}

// --- waits and the key chord ---

TEST_F(InputTest, WaitPumpingLastsItsTimeAndRunsTimersInside) {
    desktop.setTimer(window, 104, 500);
    desktop.setTimer(window, 110, 20);
    // Starts the wait at 7, between timer ticks, so its end at 1807 shows that the length counts
    // from the call and is not rounded to a timer's period.
    desktop.sleep(7);
    waitPumping(desktop, 1800);
    EXPECT_EQ(desktop.tickCount(), 1807u);
    int monitor = 0, polls = 0;
    for (const Received& r : game.received) {
        EXPECT_LE(r.tick, 1807u);
        (r.timerId == 104 ? monitor : polls)++;
    }
    EXPECT_EQ(monitor, 3);  // at 500, 1000, 1500
    EXPECT_EQ(polls, 90);   // at 20, 40, ..., 1800
}

TEST_F(InputTest, WaitOfZeroReturnsAtOnce) {
    waitPumping(desktop, 0);
    EXPECT_EQ(desktop.tickCount(), 0u);
}

TEST_F(InputTest, ControlZeroReachesTheFocusedBrowserAndResetsItsZoom) {
    // The page may stay empty because this test reads the zoom and the keys, not the pixels.
    struct BlankPage : PageContent {
        void draw(Bitmap&) override {}
    } blank;
    fake::Browser browser(desktop, blank, Point{0, 0}, Size{848, 600}, "Turbo 21");
    browser.setZoom(175);
    desktop.setForegroundWindow(browser.window());
    sendControlZero(desktop);
    std::vector<std::pair<uint16_t, uint32_t>> keys;
    for (const fake::InjectedEvent& e : desktop.injectedEvents()) {
        ASSERT_TRUE(e.isKey);
        keys.emplace_back(e.key.virtualKey, e.key.flags);
        EXPECT_EQ(e.tick, 0u);  // no pauses
    }
    // Ctrl (0x11) encloses the zero key (0x30) on both sides, and both are released, so no
    // modifier stays down for later input.
    EXPECT_EQ(keys, (std::vector<std::pair<uint16_t, uint32_t>>{
                        {0x11, 0}, {0x30, 0}, {0x30, kKeyUp}, {0x11, kKeyUp}}));
    EXPECT_EQ(browser.zoom(), 100);
    // The game window exists too but is not in the foreground, so no part of the chord may reach
    // it.
    EXPECT_TRUE(game.received.empty());
}

}  // namespace
}  // namespace kivro::test
