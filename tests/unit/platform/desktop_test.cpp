// The in-process desktop where its behaviour is not obvious: the composed screen (covering,
// children, monitors), z-order and hit testing, input delivery with swapped buttons, and
// window timers run by message pumping, re-entrantly.
#include "platform/fake/desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "recording_handler.h"

namespace kivro::test {
namespace {

using fake::Desktop;
using fake::WindowSpec;

constexpr ColorRef kRed = rgb(200, 0, 0);
constexpr ColorRef kBlue = rgb(0, 0, 200);
constexpr ColorRef kGreen = rgb(0, 180, 0);

// The class name doubles as the title. The rectangle is in screen coordinates for a top-level
// window and relative to the parent when the spec is used for a child.
WindowSpec spec(const char* cls, Rect rect, uint32_t style = kWsVisible) {
    WindowSpec s;
    s.className = cls;
    s.title = cls;
    s.rect = rect;
    s.style = style;
    return s;
}

class DesktopTest : public ::testing::Test {
  protected:
    // The handlers take the desktop, so it has to be declared first. Each one fills its window
    // with its colour, which lets a single pixel tell whose window is seen.
    Desktop desktop{800, 600};
    RecordingHandler red{desktop, kRed};
    RecordingHandler blue{desktop, kBlue};
};

// --- the composed screen ---

TEST_F(DesktopTest, UpperWindowCoversTheLowerOneInCaptures) {
    // A window created later lies above the earlier ones, so the blue one covers the lower right
    // part of this one.
    const WindowHandle lower = desktop.createWindow(spec("Lower", {100, 100, 300, 250}), &red);
    const WindowHandle upper = desktop.createWindow(spec("Upper", {200, 150, 400, 350}), &blue);
    bool ok = false;
    // Window coordinates of the lower window: (150, 100) is screen (250, 200), under `upper`.
    Bitmap image = desktop.copyScreen(lower, Rect{0, 0, 199, 149}, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image.pixel(10, 10), kRed);
    // The capture is named by the lower window but reads the composed screen, so whatever covers
    // that window appears in the image. The rectangle's far edges are inclusive: 0..199 is 200
    // pixels.
    EXPECT_EQ(image.pixel(150, 100), kBlue);
    EXPECT_EQ(desktop.windowFromPoint({250, 200}), upper);

    desktop.raise(lower);
    image = desktop.copyScreen(lower, Rect{0, 0, 199, 149}, ok);
    EXPECT_EQ(image.pixel(150, 100), kRed);
    EXPECT_EQ(desktop.windowFromPoint({250, 200}), lower);
}

TEST_F(DesktopTest, HiddenAndMinimisedWindowsAreNotSeen) {
    desktop.createWindow(spec("Lower", {0, 0, 100, 100}), &red);
    const WindowHandle upper = desktop.createWindow(spec("Upper", {0, 0, 100, 100}), &blue);
    // Style 0 lacks the visible bit, and the second value keeps it but is minimised. Either is
    // enough to drop the window from both drawing and hit testing.
    for (const uint32_t style : {0u, kWsVisible | kWsMinimize}) {
        desktop.setStyle(upper, style);
        EXPECT_EQ(desktop.screenImage(Rect{0, 0, 100, 100}).pixel(50, 50), kRed) << style;
        EXPECT_NE(desktop.windowFromPoint({50, 50}), upper) << style;
    }
}

TEST_F(DesktopTest, ChildrenAreDrawnInsideTheirParentAndMoveWithIt) {
    const WindowHandle parent = desktop.createWindow(spec("Parent", {50, 40, 250, 240}), &red);
    // The child's rectangle counts from its parent's corner: (150, 150) in a parent at (50, 40) is
    // (200, 190) on the screen. It reaches past the parent's right edge at 250 on purpose.
    const WindowHandle child =
        desktop.createChild(parent, spec("Child", {150, 150, 300, 300}), &blue);
    // The reported rectangle is the full one, although only the part inside the parent is drawn.
    EXPECT_EQ(*desktop.windowRect(child), (Rect{200, 190, 350, 340}));
    const Bitmap screen = desktop.screenImage(Rect{0, 0, 800, 600});
    EXPECT_EQ(screen.pixel(210, 200), kBlue);
    EXPECT_EQ(screen.pixel(260, 200), fake::kDesktopBackground);  // clipped to the parent
    EXPECT_EQ(desktop.windowFromPoint({210, 200}), child);
    EXPECT_EQ(desktop.parent(child), parent);

    // Only the parent is moved; the child keeps its offset of (150, 150), which is now also its
    // screen position.
    desktop.setWindowRect(parent, Rect{0, 0, 200, 200});
    EXPECT_EQ(*desktop.windowRect(child), (Rect{150, 150, 300, 300}));
    EXPECT_EQ(desktop.screenImage(Rect{0, 0, 800, 600}).pixel(160, 160), kBlue);
}

TEST_F(DesktopTest, OwnedPopUpsAnswerTheirOwnerAsParentAreTheirOwnRootAndDieWithIt) {
    const WindowHandle owner = desktop.createWindow(spec("Browser", {0, 0, 400, 300}), &red);
    const WindowHandle child = desktop.createChild(owner, spec("Page", {8, 80, 392, 292}), &red);
    WindowSpec popup = spec("Popup", {100, 100, 200, 150}, kWsVisible | kWsPopup);
    // Owner and parent are different ties: an owned window stays top-level, is not clipped to its
    // owner and is its own root, but it is destroyed with it.
    popup.owner = owner;
    const WindowHandle owned = desktop.createWindow(popup, &blue);
    WindowSpec overlapped = spec("Tool", {300, 100, 350, 150});
    overlapped.owner = owner;
    const WindowHandle ownedOverlapped = desktop.createWindow(overlapped, &blue);
    struct Case {
        WindowHandle window;
        WindowHandle parent;
        WindowHandle root;
    };
    const Case cases[] = {
        {owner, kNoWindow, owner},
        {child, owner, owner},
        {owned, owner, owned},                          // GetParent: the owner of a pop-up
        {ownedOverlapped, kNoWindow, ownedOverlapped},  // not of an overlapped window
        {WindowHandle{0x7777}, kNoWindow, kNoWindow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktop.parent(c.window), c.parent);
        EXPECT_EQ(desktop.rootWindow(c.window), c.root);
    }
    EXPECT_EQ(desktop.windowFromPoint({150, 120}), owned);
    // The overlapped window goes as well, although it reported no parent, so the parent query does
    // not tell what a destroy will take along.
    desktop.destroyWindow(owner);
    EXPECT_FALSE(desktop.isWindow(owned));
    EXPECT_FALSE(desktop.isWindow(ownedOverlapped));
}

TEST_F(DesktopTest, PixelsOffEveryMonitorAreBlackAndASecondMonitorShowsItsWindows) {
    // The second monitor begins 100 pixels lower than the primary, which leaves a strip above it
    // that belongs to the virtual screen but to no monitor.
    desktop.addMonitor(Rect{800, 100, 1440, 580});
    // Spans x 700..900 and y 50..200, so its upper right part lies in that strip, where even a
    // window's pixels come out black.
    desktop.createWindow(spec("Spanning", {700, 50, 900, 200}), &red);
    bool ok = false;
    // Image pixel (0, 0) is screen (650, 40), and the inclusive edges make the image 300 x 200.
    const Bitmap image = desktop.copyScreen(desktop.desktopWindow(), Rect{650, 40, 949, 239}, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image.pixel(0, 0), fake::kDesktopBackground);      // (650, 40) on the primary
    EXPECT_EQ(image.pixel(100, 100), kRed);                      // (750, 140) primary
    EXPECT_EQ(image.pixel(200, 100), kRed);                      // (850, 140) second monitor
    EXPECT_EQ(image.pixel(200, 30), 0u);                         // (850, 70) above the second one
    EXPECT_EQ(image.pixel(280, 190), fake::kDesktopBackground);  // (930, 230) second monitor
}

TEST_F(DesktopTest, CaptureOfAVanishedWindowFails) {
    const WindowHandle w = desktop.createWindow(spec("Gone", {0, 0, 50, 50}), &red);
    desktop.destroyWindow(w);
    // Starts as true so that the check proves the capture cleared it; the other captures start
    // from false for the same reason.
    bool ok = true;
    const Bitmap image = desktop.copyScreen(w, Rect{0, 0, 9, 9}, ok);
    EXPECT_FALSE(ok);
    // A failed capture still returns an image of the requested size, 0..9 being 10 pixels, so a
    // caller has to look at the flag and not at the size.
    EXPECT_EQ(image.size(), (Size{10, 10}));
}

// --- windows ---

TEST_F(DesktopTest, ZOrderIsTopmostFirstAndForegroundRaises) {
    const WindowHandle a = desktop.createWindow(spec("A", {0, 0, 10, 10}));
    const WindowHandle b = desktop.createWindow(spec("B", {0, 0, 10, 10}));
    const WindowHandle c = desktop.createWindow(spec("C", {0, 0, 10, 10}));
    // Each new window goes on top, so the list runs from the newest to the oldest.
    EXPECT_EQ(desktop.topLevelWindows(), (std::vector<WindowHandle>{c, b, a}));
    const WindowHandle child = desktop.createChild(a, spec("A child", {0, 0, 5, 5}));
    // Activating a child activates its top-level window.
    EXPECT_TRUE(desktop.setForegroundWindow(child));
    EXPECT_EQ(desktop.foregroundWindow(), a);
    // Only the activated window moves to the front; the others keep their order among themselves.
    EXPECT_EQ(desktop.topLevelWindows(), (std::vector<WindowHandle>{a, c, b}));
    // Sizing activates a top-level window (no "no activate" flag), sizing a child does not.
    EXPECT_TRUE(desktop.resizeWindow(b, 20, 20));
    EXPECT_EQ(desktop.foregroundWindow(), b);
    EXPECT_EQ(desktop.topLevelWindows(), (std::vector<WindowHandle>{b, a, c}));
    EXPECT_TRUE(desktop.resizeWindow(child, 8, 8));
    EXPECT_EQ(desktop.foregroundWindow(), b);
    EXPECT_TRUE(desktop.setForegroundWindow(a));
    desktop.destroyWindow(a);
    // Destroying the foreground window leaves none in the foreground; the next window in the order
    // is not activated in its place.
    EXPECT_EQ(desktop.foregroundWindow(), kNoWindow);
    EXPECT_FALSE(desktop.isWindow(child));
    EXPECT_FALSE(desktop.setForegroundWindow(a));
}

TEST_F(DesktopTest, WindowQueriesFollowThePlatform) {
    const WindowHandle top = desktop.createWindow(spec("Top", {10, 20, 110, 220}));
    const WindowHandle child = desktop.createChild(top, spec("Child", {0, 0, 10, 10}));
    const WindowHandle grandchild = desktop.createChild(child, spec("Grandchild", {0, 0, 5, 5}));
    const WindowHandle second = desktop.createChild(top, spec("Second", {0, 0, 10, 10}));
    // The list holds all descendants, not just direct children: siblings run from the newest to
    // the oldest, and each is followed at once by its own children.
    EXPECT_EQ(desktop.childWindows(top), (std::vector<WindowHandle>{second, child, grandchild}));
    // The length counts the terminating zero, as in the Windows calls.
    EXPECT_EQ(desktop.className(top, 3), "To");  // a buffer of 3 holds 2 characters
    EXPECT_EQ(desktop.windowText(top, 250), "Top");
    EXPECT_EQ(desktop.style(child) & kWsChild, kWsChild);
    // Clears the visible bit on the top window alone; the grandchild keeps its own bit and is
    // invisible all the same.
    desktop.setStyle(top, 0);
    EXPECT_FALSE(desktop.isVisible(grandchild));  // visibility needs every ancestor visible
    // A hidden window can still be resized. The position stays, so the new edges are 10 + 300 =
    // 310 and 20 + 50 = 70.
    EXPECT_TRUE(desktop.resizeWindow(top, 300, 50));
    EXPECT_EQ(*desktop.windowRect(top), (Rect{10, 20, 310, 70}));
    // On a dead handle the queries answer with nothing or an empty text, and actions return false.
    const WindowHandle gone{0x7777};
    EXPECT_EQ(desktop.windowRect(gone), std::nullopt);
    EXPECT_EQ(desktop.windowText(gone, 250), "");
    EXPECT_FALSE(desktop.resizeWindow(gone, 10, 10));
}

// --- input ---

TEST_F(DesktopTest, SwappedButtonsReachWindowsAsTheLogicalButton) {
    const WindowHandle w = desktop.createWindow(spec("W", {100, 100, 200, 200}), &red);
    // The cursor is 50 right of and 20 below the window's corner, which is the point each message
    // must carry.
    desktop.setCursorPos({150, 120});
    // The injected flags and the key state speak of the physical button, the messages of the
    // logical one. With swapped buttons, a physical left press reads as the left key being down
    // while the window gets a right press.
    struct Case {
        bool swapped;
        uint32_t down, up;
        MouseMessage expectDown, expectUp;
        int physical;
    };
    const Case cases[] = {
        {false, kMouseLeftDown, kMouseLeftUp, MouseMessage::LeftDown, MouseMessage::LeftUp,
         kVkLButton},
        {true, kMouseLeftDown, kMouseLeftUp, MouseMessage::RightDown, MouseMessage::RightUp,
         kVkLButton},
        {true, kMouseRightDown, kMouseRightUp, MouseMessage::LeftDown, MouseMessage::LeftUp,
         kVkRButton},
        {true, kMouseMiddleDown, kMouseMiddleUp, MouseMessage::MiddleDown, MouseMessage::MiddleUp,
         kVkMButton},
    };
    for (const Case& c : cases) {
        red.received.clear();
        desktop.setButtonsSwapped(c.swapped);
        desktop.sendMouse(MouseEvent{0, 0, 0, c.down});
        // The high bit means the key is down at this moment, as in the Windows key state.
        EXPECT_TRUE(desktop.asyncKeyState(c.physical) & 0x8000);
        desktop.sendMouse(MouseEvent{0, 0, 0, c.up});
        EXPECT_FALSE(desktop.isDown(c.physical));
        ASSERT_EQ(red.clicks().size(), 2u);
        EXPECT_EQ(red.clicks()[0].message, c.expectDown);
        EXPECT_EQ(red.clicks()[1].message, c.expectUp);
        EXPECT_EQ(red.clicks()[0].point, (Point{50, 20}));
    }
    (void)w;
}

TEST_F(DesktopTest, AbsoluteMovesMapOntoThePrimaryOrTheVirtualScreen) {
    // The virtual screen is now 1024 + 800 = 1824 wide and 768 high, the height of the taller
    // monitor.
    desktop.addMonitor(Rect{-1024, 0, 0, 768});  // left of the primary (800 x 600)
    struct Case {
        int32_t dx, dy;
        uint32_t flags;
        Point expected;
    };
    // A pixel is value * size / 65536, rounded down: 81 * 800 / 65536 = 0.99 stays on 0, and 82
    // gives 1.001 and so 1. On the virtual screen, 32768 * 1824 / 65536 = 912, and 912 - 1024 =
    // -112. The far corner (799, 767) lies on no monitor, and the cursor is still placed there.
    const Case cases[] = {
        {0, 0, kMouseMove | kMouseAbsolute, {0, 0}},
        {65535, 65535, kMouseMove | kMouseAbsolute, {799, 599}},
        {81, 109, kMouseMove | kMouseAbsolute, {0, 0}},  // steps of 65536 / size, rounded down
        {82, 110, kMouseMove | kMouseAbsolute, {1, 1}},
        {0, 0, kMouseMove | kMouseAbsolute | kMouseVirtualDesk, {-1024, 0}},
        {65535, 65535, kMouseMove | kMouseAbsolute | kMouseVirtualDesk, {799, 767}},
        {32768, 0, kMouseMove | kMouseAbsolute | kMouseVirtualDesk, {-112, 0}},
    };
    for (const Case& c : cases) {
        desktop.sendMouse(MouseEvent{c.dx, c.dy, 0, c.flags});
        EXPECT_EQ(desktop.cursor(), c.expected) << c.dx << "," << c.dy << " " << c.flags;
    }
    EXPECT_EQ(desktop.screenMetrics().virtualLeft, -1024);
    EXPECT_EQ(desktop.screenMetrics().virtualWidth, 1824);
    EXPECT_EQ(desktop.screenMetrics().primaryWidth, 800);
}

TEST_F(DesktopTest, KeysReachTheFocusInsideTheForegroundWindow) {
    const WindowHandle a = desktop.createWindow(spec("A", {0, 0, 10, 10}), &red);
    const WindowHandle b = desktop.createWindow(spec("B", {0, 0, 10, 10}), &blue);
    RecordingHandler child{desktop};
    const WindowHandle inB = desktop.createChild(b, spec("In B", {0, 0, 5, 5}), &child);
    const auto press = [&] {
        desktop.sendKey(KeyEvent{kVkControl, 0, 0});
        desktop.sendKey(KeyEvent{kVkControl, 0, kKeyUp});
    };
    desktop.setForegroundWindow(a);
    press();
    // The counts build up over the test because the handler is not cleared: two events for each
    // chord, so 4 after the second one.
    EXPECT_EQ(red.received.size(), 2u);
    EXPECT_TRUE(red.received[1].up);
    EXPECT_FALSE(desktop.isDown(kVkControl));

    // Focus can be set in a window that is not in the foreground. It takes effect only once that
    // window is activated, and is remembered until then.
    desktop.setFocus(inB);  // not inside the foreground window: the keys stay with A
    press();
    EXPECT_EQ(red.received.size(), 4u);
    desktop.setForegroundWindow(b);
    EXPECT_EQ(desktop.focusWindow(), inB);
    press();
    EXPECT_EQ(child.received.size(), 2u);
    // The keys go to the focused child alone; its top-level window gets no copy.
    EXPECT_TRUE(blue.received.empty());
    desktop.destroyWindow(inB);
    // When the focused child is destroyed, the focus falls back to the foreground window instead
    // of being lost.
    EXPECT_EQ(desktop.focusWindow(), b);
}

TEST_F(DesktopTest, AHotKeyGoesPostedToItsWindowWithExactlyItsModifiers) {
    const WindowHandle focus = desktop.createWindow(spec("Focus", {0, 0, 10, 10}), &red);
    const WindowHandle owner = desktop.createWindow(spec("Owner", {0, 0, 10, 10}), &blue);
    desktop.setForegroundWindow(focus);
    const HotKey ctrlAltH{kModControl | kModAlt, 'H'};
    ASSERT_TRUE(desktop.registerHotKey(owner, 4, ctrlAltH));
    // Presses the modifiers in order, then the key, and releases the key before the modifiers, so
    // the whole set is down at the moment the key arrives.
    const auto chord = [&](std::initializer_list<uint16_t> modifiers, uint16_t key) {
        for (uint16_t m : modifiers)
            desktop.sendKey(KeyEvent{m, 0, 0});
        desktop.sendKey(KeyEvent{key, 0, 0});
        desktop.sendKey(KeyEvent{key, 0, kKeyUp});
        for (uint16_t m : modifiers)
            desktop.sendKey(KeyEvent{m, 0, kKeyUp});
    };
    // For a hot key the record's timerId field holds the id it was registered with, 4 here, so a
    // hot key with another id would not be counted.
    const auto hotKeys = [&] {
        size_t n = 0;
        for (const Received& r : blue.received)
            n += r.kind == Received::Kind::HotKey && r.timerId == 4;
        return n;
    };
    // The left and right keys of a pair count as the modifier; an extra modifier is no match.
    const struct {
        std::initializer_list<uint16_t> modifiers;
        size_t fired;
    } cases[] = {
        {{0x11, 0x12}, 1}, {{0xA3, 0xA4}, 1}, {{0x11}, 0}, {{0x11, 0x12, 0x10}, 0}, {{}, 0}};
    for (const auto& c : cases) {
        blue.received.clear();
        red.received.clear();
        chord(c.modifiers, 'H');
        // The hot key is queued when the chord is pressed and reaches the window only when
        // messages are pumped, unlike the key events, which arrive at once.
        EXPECT_EQ(hotKeys(), 0u) << "delivered before the thread pumps";
        desktop.pumpMessages();
        EXPECT_EQ(hotKeys(), c.fired);
        // The focus sees the modifiers and, unless the chord was taken, the key's press.
        const bool sawH =
            std::any_of(red.received.begin(), red.received.end(),
                        [](const Received& r) { return r.virtualKey == 'H' && !r.up; });
        // A chord that fired is swallowed, so the focused window does not see the press of H. The
        // test ignores the release.
        EXPECT_EQ(sawH, c.fired == 0);
    }

    // Held by one window, the chord cannot be had by another; free again once unregistered or
    // once its window is gone.
    EXPECT_FALSE(desktop.registerHotKey(focus, 1, ctrlAltH));
    EXPECT_TRUE(desktop.registerHotKey(owner, 4, ctrlAltH));  // its own again: fine
    EXPECT_TRUE(desktop.unregisterHotKey(owner, 4));
    // The second call finds nothing left to release and says so; it is not counted as a success.
    EXPECT_FALSE(desktop.unregisterHotKey(owner, 4));
    EXPECT_TRUE(desktop.registerHotKey(focus, 1, ctrlAltH));
    desktop.destroyWindow(focus);
    EXPECT_TRUE(desktop.registerHotKey(owner, 4, ctrlAltH));
    // This chord is free, so the refusal is due to the unknown window alone.
    EXPECT_FALSE(desktop.registerHotKey(WindowHandle{0x999}, 2, HotKey{kModAlt, 'J'}));
}

TEST_F(DesktopTest, TheMonitorOfAWindowHoldsMostOfItOrIsTheNearest) {
    desktop.addMonitor({800, 0, 1600, 600});
    // The third window has 100 columns on the primary and 200 on the second monitor, and the
    // fourth has it the other way round, so the larger share decides and not the left edge.
    const struct {
        Rect window;
        Rect monitor;
    } cases[] = {
        {{10, 10, 100, 100}, {0, 0, 800, 600}},
        {{900, 10, 1000, 100}, {800, 0, 1600, 600}},
        {{700, 10, 1000, 100}, {800, 0, 1600, 600}},  // more of it on the second
        {{600, 10, 900, 100}, {0, 0, 800, 600}},
        {{-500, 10, -400, 100}, {0, 0, 800, 600}},  // off every monitor: the nearest
        {{2000, 700, 2100, 800}, {800, 0, 1600, 600}},
    };
    for (const auto& c : cases) {
        const WindowHandle w = desktop.createWindow(spec("W", c.window));
        EXPECT_EQ(desktop.monitorRect(w), c.monitor);
        desktop.destroyWindow(w);
    }
    EXPECT_EQ(desktop.monitorRect(WindowHandle{0x999}), std::nullopt);
}

// --- clock and timers ---

TEST_F(DesktopTest, SleepRunsNoTimerAndPumpingRunsDueTimersEarliestFirst) {
    const WindowHandle w = desktop.createWindow(spec("W", {0, 0, 10, 10}), &red);
    desktop.setTimer(w, 1, 300);
    desktop.setTimer(w, 2, 100);
    desktop.setTimer(w, 3, 100);  // same due time as 2, set later
    // Sleeping moves the clock past all three due times but delivers nothing; the ticks wait for a
    // pump.
    desktop.sleep(1000);
    EXPECT_TRUE(red.received.empty());
    desktop.pumpMessages();
    std::vector<uintptr_t> ids;
    for (const Received& r : red.received)
        ids.push_back(r.timerId);
    // Timers come in order of due time and, when equal, in the order they were set. The 100 ms
    // timers were due many times over during the sleep, but missed periods are not made up, so the
    // second pump finds nothing.
    EXPECT_EQ(ids, (std::vector<uintptr_t>{2, 3, 1}));  // each once: a pump takes what is due
    red.received.clear();
    desktop.pumpMessages();
    EXPECT_TRUE(red.received.empty());
}

TEST_F(DesktopTest, RunForTicksTimersAtTheirPeriodsAndKillStopsThem) {
    const WindowHandle w = desktop.createWindow(spec("W", {0, 0, 10, 10}), &red);
    desktop.setTimer(w, 7, 500);
    desktop.setTimer(w, 8, 3);  // raised to 10 ms, as on Windows
    // The timer is killed inside its own tick, which must also stop the repeat; that is why it is
    // seen once, at 10.
    red.onReceive = [&](const Received& r) {
        if (r.timerId == 8) desktop.killTimer(w, 8);
    };
    // Unlike sleep, this delivers timers as the time passes. The end at 1600 lies between ticks,
    // so the last one seen is 1500.
    desktop.runFor(1600);
    std::vector<uint32_t> ticks7, ticks8;
    for (const Received& r : red.received)
        (r.timerId == 7 ? ticks7 : ticks8).push_back(r.tick);
    EXPECT_EQ(ticks7, (std::vector<uint32_t>{500, 1000, 1500}));
    EXPECT_EQ(ticks8, (std::vector<uint32_t>{10}));
    EXPECT_EQ(desktop.tickCount(), 1600u);
    desktop.destroyWindow(w);
    // Timer 7 was still running, so destroying the window has to remove its timers too.
    EXPECT_EQ(desktop.nextTimerDue(), std::nullopt);
}

TEST_F(DesktopTest, ATimerThatPumpsInsideItsTickLetsOtherTimersRun) {
    // The play loop's step waits between clicks while its other timers keep running.
    const WindowHandle w = desktop.createWindow(spec("W", {0, 0, 10, 10}), &red);
    desktop.setTimer(w, 1, 100);  // the step: waits 1000 ms inside its tick
    desktop.setTimer(w, 2, 300);  // the monitor
    bool inStep = false;
    std::vector<std::pair<uintptr_t, bool>> seen;
    red.onReceive = [&](const Received& r) {
        seen.emplace_back(r.timerId, inStep);
        // The step kills its own timer before it waits; otherwise the pump below would deliver it
        // again inside the wait. The flag is a second guard against starting a nested wait.
        if (r.timerId == 1 && !inStep) {
            desktop.killTimer(w, 1);
            inStep = true;
            const uint32_t start = desktop.tickCount();
            // Runs from tick 100 to 1100. The unsigned difference stays right even if the tick
            // count wraps on the way, which comparing with an end tick would not.
            while (desktop.tickCount() - start < 1000) {
                desktop.pumpMessages();
                desktop.sleep(1);
            }
            inStep = false;
        }
    };
    desktop.runFor(1200);
    // Stops the test here if ticks are absent, as the checks below index the first four.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], (std::pair<uintptr_t, bool>{1, false}));
    // Monitor ticks at 300, 600, 900 ran inside the step; 1200 after it.
    EXPECT_EQ(seen[1], (std::pair<uintptr_t, bool>{2, true}));
    EXPECT_EQ(seen[2], (std::pair<uintptr_t, bool>{2, true}));
    EXPECT_EQ(seen[3], (std::pair<uintptr_t, bool>{2, true}));
    EXPECT_EQ(red.received[3].tick, 900u);
    // The 1000 ms spent inside the step are part of the 1200 and not added to them, so a tick that
    // waits does not push back the end of the run.
    EXPECT_EQ(desktop.tickCount(), 1200u);
}

TEST_F(DesktopTest, TickCountWrapsLikeTheSystemTick) {
    // Starts 0x100 ticks before the 32-bit counter overflows, so the timer's due time lies beyond
    // the wrap: 0xFFFFFF00 + 0x200 is 0x100.
    Desktop late(800, 600, 0xFFFFFF00u);
    const WindowHandle w = late.createWindow(spec("W", {0, 0, 10, 10}), &red);
    late.setTimer(w, 1, 0x200);
    late.runFor(0x200);
    EXPECT_EQ(late.tickCount(), 0x100u);
    // The value is the time left and not a tick: the timer has just fired at 0x100, so a full
    // period of 0x200 remains, while its next tick would be 0x300.
    EXPECT_EQ(late.nextTimerDue(), std::optional<uint32_t>(0x200));
}

}  // namespace
}  // namespace kivro::test
