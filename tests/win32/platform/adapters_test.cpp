// The Win32 adapters against real windows: enumeration and window queries, capture of known
// pixels and of a covering window, an injected click at a client point, Ctrl+0 to the focused
// window, a child found by class, resizing in place, timers and bitmap resources.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "base/random.h"
#include "imaging/capture.h"
#include "input/input_primitives.h"
#include "platform/win32/clock_win32.h"
#include "platform/win32/hot_keys_win32.h"
#include "platform/win32/input_device_win32.h"
#include "platform/win32/resources_win32.h"
#include "platform/win32/screen_capture_win32.h"
#include "platform/win32/window_handle_win32.h"
#include "platform/win32/window_manager_win32.h"
#include "platform/win32/window_timers_win32.h"
#include "test_window.h"

namespace kivro::test {
namespace {

using win32::fromHwnd;

// Each window is filled with one colour of its own, so a single captured pixel tells which window
// was on screen there.
constexpr COLORREF kRed = RGB(200, 30, 40);
constexpr COLORREF kBlue = RGB(20, 40, 210);
constexpr COLORREF kGreen = RGB(30, 180, 60);

// Sets up two real windows that overlap: the game covers (100, 100)-(700, 550) and the cover (500,
// 300)-(800, 600), so they share (500, 300)-(700, 550). Expected pixels, hits and click targets
// below all follow from these numbers.
class AdaptersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed seed makes whatever draws from this thread's generator repeat from run to run.
        threadRandom().seed(4242);
        game = std::make_unique<TestWindow>(kBrowserClass, "Turbo 21 - Chromium", 100, 100, 600,
                                            450, kRed);
        cover = std::make_unique<TestWindow>(kPlainClass, "Cover", 500, 300, 300, 300, kBlue);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null window.
        ASSERT_NE(game->hwnd(), nullptr);
        ASSERT_NE(cover->hwnd(), nullptr);
        // The order is set explicitly so that the tests don't depend on how the system stacks new
        // windows.
        SetWindowPos(cover->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // UpdateWindow paints at once instead of waiting for the queue; the colours have to be on
        // screen before a test captures them.
        UpdateWindow(game->hwnd());
        UpdateWindow(cover->hwnd());
        settle();
    }

    // 0 is the topmost window, so a smaller index means nearer the top. A window that is not
    // listed gives the size of the list, which the enumeration test uses to tell presence from
    // absence.
    size_t zIndex(HWND hwnd) const {
        const auto list = windows.topLevelWindows();
        return static_cast<size_t>(std::find(list.begin(), list.end(), fromHwnd(hwnd)) -
                                   list.begin());
    }

    win32::Win32WindowManager windows;
    win32::Win32ScreenCapture capture;
    win32::Win32InputDevice input;
    win32::Win32Clock clock;
    win32::Win32WindowTimers timers;
    // Built from the three adapters above, so it has to be declared after them: members are
    // initialised in the order of declaration.
    InputPorts ports{windows, input, clock};
    std::unique_ptr<TestWindow> game;
    std::unique_ptr<TestWindow> cover;
};

TEST_F(AdaptersTest, EnumerationIsTopmostFirstAndSeesTheWindowAsTheSearchNeedsIt) {
    const size_t count = windows.topLevelWindows().size();
    ASSERT_LT(zIndex(game->hwnd()), count);
    EXPECT_LT(zIndex(cover->hwnd()), zIndex(game->hwnd()));
    SetWindowPos(game->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_LT(zIndex(game->hwnd()), zIndex(cover->hwnd()));

    const WindowHandle g = fromHwnd(game->hwnd());
    EXPECT_TRUE(windows.isWindow(g));
    EXPECT_TRUE(windows.isVisible(g));
    EXPECT_FALSE(windows.isIconic(g));
    EXPECT_EQ(windows.windowText(g, 250), "Turbo 21 - Chromium");
    EXPECT_EQ(windows.windowText(g, 6), "Turbo");  // a buffer of 6 holds 5 characters
    EXPECT_EQ(windows.className(g, 100), "Chrome_WidgetWin_1");
    EXPECT_EQ(windows.style(g) & (kWsVisible | kWsMinimize), kWsVisible);
    // Right and bottom are exclusive: 100 + 600 = 700 and 100 + 450 = 550.
    EXPECT_EQ(windows.windowRect(g), (Rect{100, 100, 700, 550}));
    EXPECT_EQ(windows.parent(g), kNoWindow);

    ShowWindow(game->hwnd(), SW_HIDE);
    EXPECT_FALSE(windows.isVisible(g));
    EXPECT_EQ(windows.style(g) & kWsVisible, 0u);
    // From here on the handle is stale. Each query must answer with its empty value: false,
    // nullopt or an empty string.
    DestroyWindow(game->hwnd());
    EXPECT_FALSE(windows.isWindow(g));
    EXPECT_EQ(windows.windowRect(g), std::nullopt);
    EXPECT_EQ(windows.windowText(g, 250), "");
    EXPECT_EQ(zIndex(game->hwnd()), windows.topLevelWindows().size());
}

TEST_F(AdaptersTest, ChildIsFoundByClassAndUnderItsPoint) {
    // A child's position counts from the client area of its parent. (10, 60) becomes (110, 160) on
    // screen below, which also shows that the game window has no frame shifting its client area.
    TestWindow page(kPageClass, "", 10, 60, 400, 300, kGreen, game->hwnd());
    TestWindow other(kPlainClass, "", 450, 60, 100, 100, kGreen, game->hwnd());
    settle();
    const auto children = windows.childWindows(fromHwnd(game->hwnd()));
    EXPECT_EQ(children.size(), 2u);
    // The child is picked by class name, so the order in which the children are listed doesn't
    // matter.
    const auto found = std::find_if(children.begin(), children.end(), [&](WindowHandle w) {
        return windows.className(w, 100) == "Chrome_RenderWidgetHostHWND";
    });
    ASSERT_NE(found, children.end());
    EXPECT_EQ(*found, fromHwnd(page.hwnd()));
    EXPECT_EQ(windows.parent(*found), fromHwnd(game->hwnd()));
    EXPECT_EQ(windows.windowRect(*found), (Rect{110, 160, 510, 460}));
    // The three points take different paths: (200, 200) is inside the page, (150, 120) is above
    // the page's top edge at 160 and so hits the game itself, and (600, 400) lies in the overlap,
    // where the cover is on top.
    EXPECT_EQ(windows.windowFromPoint({200, 200}), fromHwnd(page.hwnd()));
    EXPECT_EQ(windows.windowFromPoint({150, 120}), fromHwnd(game->hwnd()));
    EXPECT_EQ(windows.windowFromPoint({600, 400}), fromHwnd(cover->hwnd()));
}

TEST_F(AdaptersTest, ForegroundAndResizingInPlace) {
    EXPECT_TRUE(windows.setForegroundWindow(fromHwnd(game->hwnd())));
    EXPECT_EQ(windows.foregroundWindow(), fromHwnd(game->hwnd()));
    // Lifts the cover without activating it. The game is then the foreground window yet lies
    // below, the state from which the resize has to bring it up.
    SetWindowPos(cover->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    settle();
    ASSERT_LT(zIndex(cover->hwnd()), zIndex(game->hwnd()));

    // The window keeps its top-left corner; being sized without "no activate" it is activated
    // and so comes to the top.
    EXPECT_TRUE(windows.resizeWindow(fromHwnd(game->hwnd()), 443, 350));
    EXPECT_EQ(windows.windowRect(fromHwnd(game->hwnd())), (Rect{100, 100, 543, 450}));
    EXPECT_LT(zIndex(game->hwnd()), zIndex(cover->hwnd()));
    EXPECT_TRUE(windows.resizeWindow(fromHwnd(cover->hwnd()), 200, 250));
    EXPECT_EQ(windows.windowRect(fromHwnd(cover->hwnd())), (Rect{500, 300, 700, 550}));
    EXPECT_EQ(windows.foregroundWindow(), fromHwnd(cover->hwnd()));
    EXPECT_LT(zIndex(cover->hwnd()), zIndex(game->hwnd()));
    EXPECT_FALSE(windows.resizeWindow(kNoWindow, 10, 10));
}

TEST_F(AdaptersTest, CaptureReadsThePixelsOnScreenCoveringIncluded) {
    // The game (100, 100)-(700, 550) is red, the cover (500, 300)-(800, 600) blue above it.
    Bitmap snapshot;
    ASSERT_TRUE(snapshotWindow(capture, fromHwnd(game->hwnd()), snapshot));
    // One more than 600 x 450 each way, because the capture counts the right and bottom edges as
    // included: 700 - 100 + 1 = 601.
    ASSERT_EQ(snapshot.size(), (Size{601, 451}));
    EXPECT_EQ(snapshot.pixel(10, 10), kRed);
    // Screen (499, 299), the last pixel diagonally before the cover's corner.
    EXPECT_EQ(snapshot.pixel(399, 199), kRed);
    EXPECT_EQ(snapshot.pixel(400, 200), kBlue);  // screen (500, 300): the cover
    EXPECT_EQ(snapshot.pixel(599, 449), kBlue);

    bool ok = false;
    // Inclusive corners again: 98 to 101 is four pixels. Pixel (0, 0) is screen (98, 98), just
    // outside the game, and pixel (2, 2) is screen (100, 100), its first pixel.
    const Bitmap corner = capture.copyScreen(capture.desktopWindow(), Rect{98, 98, 101, 101}, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(corner.size(), (Size{4, 4}));
    EXPECT_NE(corner.pixel(0, 0), kRed);
    EXPECT_EQ(corner.pixel(2, 2), kRed);
    // 4 pixels of 3 bytes make 12, already a multiple of 4, so the row has no padding.
    EXPECT_EQ(corner.rowStride(), 12u);

    // Off the screen (1280 x 1024 here, or whatever the display is) the copy is black.
    const ScreenMetrics m = input.screenMetrics();
    // Starts two pixels inside the lower right corner and ends two beyond it, so columns and rows
    // 0 and 1 are on the screen and 2 and 3 are off it.
    const Bitmap edge = capture.copyScreen(
        capture.desktopWindow(),
        Rect{m.primaryWidth - 2, m.primaryHeight - 2, m.primaryWidth + 1, m.primaryHeight + 1}, ok);
    EXPECT_EQ(edge.size(), (Size{4, 4}));
    EXPECT_EQ(edge.pixel(2, 2), 0u);
    EXPECT_EQ(edge.pixel(3, 0), 0u);
    EXPECT_EQ(edge.pixel(0, 3), 0u);

    // Uncovered, the game shows through.
    ShowWindow(cover->hwnd(), SW_HIDE);
    // The game has to repaint the part that was covered before the next capture reads it.
    settle();
    ASSERT_TRUE(snapshotWindow(capture, fromHwnd(game->hwnd()), snapshot));
    EXPECT_EQ(snapshot.pixel(400, 200), kRed);

    const Bitmap gone = capture.copyScreen(WindowHandle{0xdead0}, Rect{0, 0, 9, 9}, ok);
    EXPECT_FALSE(ok);
    // A failed copy still returns a bitmap of the requested size, so the caller has to look at ok
    // and not at the size.
    EXPECT_EQ(gone.size(), (Size{10, 10}));
}

TEST_F(AdaptersTest, AbsoluteMovesReachTheScreenCorners) {
    const ScreenMetrics m = input.screenMetrics();
    EXPECT_EQ(m.primaryWidth, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(m.virtualWidth, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    // The virtual screen spans all monitors, so it can't be narrower than the primary one.
    EXPECT_GE(m.virtualWidth, m.primaryWidth);
    const Point targets[] = {
        {0, 0}, {m.primaryWidth - 1, m.primaryHeight - 1}, {123, 457}, {m.primaryWidth / 2, 3}};
    for (const Point p : targets) {
        EXPECT_EQ(moveCursorTo(input, p.x, p.y), 1u);
        const auto at = input.cursorPos();
        ASSERT_TRUE(at.has_value());
        // Absolute mouse input uses a normalised scale of 0 to 65535 instead of pixels, and
        // rounding may land one pixel off. setCursorPos below takes pixels and is compared
        // exactly.
        EXPECT_NEAR(at->x, p.x, 1) << p.x << "," << p.y;
        EXPECT_NEAR(at->y, p.y, 1) << p.x << "," << p.y;
    }
    EXPECT_TRUE(input.setCursorPos({40, 50}));
    EXPECT_EQ(input.cursorPos(), (Point{40, 50}));
}

TEST_F(AdaptersTest, InjectedClickLandsAtTheClientPointAndTheCursorGoesBack) {
    // A starting point below both windows, so a cursor that comes back can't be mistaken for one
    // left at the click. The display must be more than 900 pixels high, as the system keeps the
    // cursor on screen.
    input.setCursorPos({20, 900});
    ClickParams click;
    click.window = fromHwnd(game->hwnd());
    click.left = 40;
    click.top = 30;
    click.right = 41;  // exclusive: the click lands on (40, 30)
    click.bottom = 31;
    click.restoreCursor = true;
    click.restoreDelay = 20;
    click.holdTime = 8;
    ASSERT_TRUE(clickInRect(ports, click));
    // Injected input arrives through the message queue after the call has returned, so the test
    // pumps until the button-up is there before it counts.
    ASSERT_TRUE(pumpUntil([&] { return game->ofKind(WM_LBUTTONUP).size() == 1; }));
    const auto down = game->ofKind(WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_NEAR(down[0].client.x, 40, 1);
    EXPECT_NEAR(down[0].client.y, 30, 1);
    // Client (40, 30) is screen (140, 130), well clear of the cover, which must not receive
    // anything.
    EXPECT_TRUE(cover->messages.empty());
    const auto at = input.cursorPos();
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->x, 20, 1);
    EXPECT_NEAR(at->y, 900, 1);
    EXPECT_FALSE(isPrimaryButtonDown(input));

    DestroyWindow(game->hwnd());
    EXPECT_FALSE(clickInRect(ports, click));
}

TEST_F(AdaptersTest, SwappedButtonsAreSeenAndTheirClickLeavesNoButtonDown) {
    // Which window message a swapped physical button becomes is the platform's business (Wine
    // does not swap injected buttons, Windows does); the in-process desktop tests that rule.
    const BOOL wasSwapped = SwapMouseButton(TRUE);
    ClickParams click;
    click.window = fromHwnd(game->hwnd());
    click.left = 60;
    click.top = 70;
    click.right = 61;
    click.bottom = 71;
    const bool swappedSeen = input.buttonsSwapped();
    const bool sent = clickInRect(ports, click);
    // Waits for any two messages, a press and a release, without asking which button they name.
    pumpUntil([&] { return game->messages.size() >= 2; });
    SwapMouseButton(wasSwapped);
    EXPECT_TRUE(swappedSeen);
    // Holds only if the buttons were not swapped before the test, because the earlier setting has
    // been restored by now.
    EXPECT_FALSE(input.buttonsSwapped());
    ASSERT_TRUE(sent);
    ASSERT_EQ(game->messages.size(), 2u);
    EXPECT_NEAR(game->messages[0].client.x, 60, 1);
    EXPECT_NEAR(game->messages[0].client.y, 70, 1);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON) & 0x8000, 0);
}

TEST_F(AdaptersTest, ControlZeroReachesTheFocusedWindowOnly) {
    // Injected keys go to whatever window has the focus, so the game must be in front and focused
    // before anything is sent.
    ASSERT_TRUE(windows.setForegroundWindow(fromHwnd(game->hwnd())));
    SetFocus(game->hwnd());
    settle();
    // Activation and focus may already have left messages; clearing them makes the count of four
    // exact.
    game->messages.clear();
    sendControlZero(input);
    ASSERT_TRUE(pumpUntil([&] { return game->messages.size() >= 4; }));
    const auto& m = game->messages;
    // The order matters: Ctrl has to be down before '0' and released after it, or the window would
    // see a plain 0.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(m[0].wParam, static_cast<WPARAM>(VK_CONTROL));
    EXPECT_EQ(m[1].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(m[1].wParam, static_cast<WPARAM>('0'));
    EXPECT_TRUE(m[1].controlDown);
    EXPECT_EQ(m[2].message, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(m[2].wParam, static_cast<WPARAM>('0'));
    EXPECT_EQ(m[3].message, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(m[3].wParam, static_cast<WPARAM>(VK_CONTROL));
    EXPECT_TRUE(cover->messages.empty());
    // The high bit means the key is down now. A Ctrl left down would change the keys typed next.
    EXPECT_EQ(input.asyncKeyState(VK_CONTROL) & 0x8000, 0);
}

TEST_F(AdaptersTest, TimersTickInsideAWaitAndStopWhenKilled) {
    const WindowHandle g = fromHwnd(game->hwnd());
    ASSERT_TRUE(timers.setTimer(g, 104, 20));
    // Waiting for two ticks shows that the timer repeats and is not a single shot.
    ASSERT_TRUE(pumpUntil([&] { return game->ofKind(WM_TIMER).size() >= 2; }));
    EXPECT_EQ(game->ofKind(WM_TIMER)[0].wParam, 104u);
    EXPECT_TRUE(timers.killTimer(g, 104));
    // The second kill reports false because the timer is already gone.
    EXPECT_FALSE(timers.killTimer(g, 104));

    // waitPumping dispatches: a timer set before the wait ticks inside it.
    game->messages.clear();
    ASSERT_TRUE(timers.setTimer(g, 105, 10));
    const uint32_t start = clock.tickCount();
    waitPumping(clock, 300);
    // Unsigned subtraction gives the right span even if the tick count wraps to 0 during the wait.
    EXPECT_GE(clock.tickCount() - start, 300u);
    EXPECT_FALSE(game->ofKind(WM_TIMER).empty());
    timers.killTimer(g, 105);
}

TEST_F(AdaptersTest, AHotKeyReachesItsWindowWhateverHasTheFocusAndIsHeldByOneWindow) {
    win32::Win32HotKeys hotKeys;
    const WindowHandle g = fromHwnd(game->hwnd());
    const WindowHandle c = fromHwnd(cover->hwnd());
    const HotKey key{kModControl | kModAlt, 'H'};
    ASSERT_TRUE(hotKeys.registerHotKey(g, 1, key));
    // A chord can be registered only once in the system, so the second window is refused while the
    // first holds it.
    EXPECT_FALSE(hotKeys.registerHotKey(c, 1, key)) << "a chord held elsewhere";

    ASSERT_TRUE(windows.setForegroundWindow(c));
    // The focus is put on the other window on purpose: the hot key must reach the game without it.
    SetFocus(cover->hwnd());
    settle();
    game->messages.clear();
    cover->messages.clear();
    // Modifiers go down before the letter and are released in reverse order below, so no key stays
    // down for later tests.
    for (const uint16_t vk : {uint16_t{VK_CONTROL}, uint16_t{VK_MENU}, uint16_t{'H'}})
        input.sendKey(KeyEvent{vk, 0, 0});
    for (const uint16_t vk : {uint16_t{'H'}, uint16_t{VK_MENU}, uint16_t{VK_CONTROL}})
        input.sendKey(KeyEvent{vk, 0, kKeyUp});
    ASSERT_TRUE(pumpUntil([&] { return !game->ofKind(WM_HOTKEY).empty(); }));
    // wParam carries the id given at registration, 1.
    EXPECT_EQ(game->ofKind(WM_HOTKEY)[0].wParam, 1u);
    // Only 'H' is ruled out; the cover may still see Ctrl and Alt go down, since they are not yet
    // a chord at that point.
    for (const WindowMessage& m : cover->ofKind(WM_KEYDOWN))
        EXPECT_NE(m.wParam, static_cast<WPARAM>('H')) << "the focus got the chord's key";

    EXPECT_TRUE(hotKeys.unregisterHotKey(g, 1));
    EXPECT_FALSE(hotKeys.unregisterHotKey(g, 1));
    // Once the game has let go of the chord, the other window can take it.
    EXPECT_TRUE(hotKeys.registerHotKey(c, 1, key));
    EXPECT_TRUE(hotKeys.unregisterHotKey(c, 1));
    // The chord is free again here, so the refusal comes from the missing window alone. Windows
    // itself would accept a null window and tie the hot key to the thread.
    EXPECT_FALSE(hotKeys.registerHotKey(kNoWindow, 1, key));
}

TEST_F(AdaptersTest, TheMonitorOfAWindowIsTheScreen) {
    // One monitor here: every window, even one off the screen, is on it.
    const ScreenMetrics m = input.screenMetrics();
    const Rect primary{0, 0, m.primaryWidth, m.primaryHeight};
    EXPECT_EQ(windows.monitorRect(fromHwnd(game->hwnd())), primary);
    // At (-2000, -2000) with a size of 300 x 300 the cover lies wholly off the screen and touches
    // no monitor, so the answer has to be the nearest one.
    SetWindowPos(cover->hwnd(), nullptr, -2000, -2000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(windows.monitorRect(fromHwnd(cover->hwnd())), primary);
    EXPECT_EQ(windows.monitorRect(kNoWindow), std::nullopt);
}

TEST(Win32ResourcesTest, BitmapsComeBackAs24BitWhateverTheirDepth) {
    const win32::Win32Resources resources;
    const Bitmap colour = resources.loadBitmap(201);
    ASSERT_EQ(colour.size(), (Size{5, 3}));
    EXPECT_EQ(colour.pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(colour.pixel(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(colour.pixel(2, 1), RGB(200, 100, 50));
    EXPECT_EQ(colour.pixel(4, 2), RGB(255, 0, 255));
    // 5 pixels of 3 bytes make 15, and rows are filled up to a multiple of 4, so byte 15 is the
    // single padding byte and must be zero.
    EXPECT_EQ(colour.row(0)[15], 0);  // row padding
    const Bitmap indexed = resources.loadBitmap(202);
    ASSERT_EQ(indexed.size(), (Size{3, 2}));
    EXPECT_EQ(indexed.pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(indexed.pixel(1, 0), RGB(0, 128, 0));
    EXPECT_EQ(indexed.pixel(0, 1), RGB(10, 20, 30));
    EXPECT_EQ(indexed.pixel(1, 1), RGB(0, 0, 0));
    // An id without a resource gives an empty bitmap, not an error.
    EXPECT_TRUE(resources.loadBitmap(999).empty());
}

// A wait that pumps messages inside a handler must not swallow the program's end: the quit
// goes back to the queue for the loop that owns it, and messages after it wait for that loop.
TEST(ClockPumpTest, AQuitIsLeftForTheOwningLoop) {
    win32::Win32Clock clock;
    MSG drained;
    // Empties the thread's queue first, as messages left by earlier tests would be found by the
    // check at the end in place of the quit.
    while (PeekMessageA(&drained, nullptr, 0, 0, PM_REMOVE)) {
    }
    PostQuitMessage(7);
    clock.pumpMessages();
    MSG message;
    // The quit must still be in the queue after pumpMessages() and carry its exit code, 7, in
    // wParam; otherwise the outer loop would not end or would return the wrong code.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
}

}  // namespace
}  // namespace kivro::test
