// The browser window of turbo21-sim in this process: its two windows and their classes, the
// page's messages reaching the simulator and the event log, and a long run of paints, resizes and
// mouse moves that leaves the process's GDI objects where they were.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../gdi_room.h"
#include "sim/win32/browser_window.h"

namespace kivro::sim {
namespace {

// The windows belong to the test's own thread, so posted messages, timer ticks and pending paints
// are handled only while this loop runs. The time is checked between drains of the queue, so a
// long handler can overrun `ms`. WM_QUIT gets no special treatment: it is taken off the queue and
// the loop goes on.
void pumpFor(DWORD ms) {
    const ULONGLONG start = GetTickCount64();
    MSG msg;
    while (GetTickCount64() - start < ms) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    }
}

// The zeroed buffer makes a failed lookup come back as an empty string, which then fails the
// comparison in the test.
std::string className(HWND window) {
    char name[101] = {};
    GetClassNameA(window, name, 100);
    return name;
}

// x goes into the low word and y into the high word, as mouse messages carry them: (3, 2) becomes
// 0x00020003. Each keeps 16 bits only.
LPARAM pointParam(int x, int y) {
    return MAKELPARAM(x, y);
}

// `window` is constructed from `page` and `log`, so it has to stay declared after them; it is then
// also destroyed before them.
class BrowserWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(page.fastForwardToPlay());
        window.setQuitOnDestroy(false);
        // The size is that of the page area, not of the outer window; the toolbar's height comes
        // on top of it.
        ASSERT_TRUE(
            window.create("Turbo 21 - in-process window", Size{848, 600}, SW_SHOWNOACTIVATE));
        pumpFor(100);
    }

    SimPage page{SimOptions{.seed = 8}};
    EventLogFile log;
    BrowserWindow window{page, log};
};

TEST_F(BrowserWindowTest, ChromeClassesAndAPageAreaBelowTheToolbar) {
    EXPECT_EQ(className(window.window()), "Chrome_WidgetWin_1");
    EXPECT_EQ(className(window.pageWindow()), "Chrome_RenderWidgetHostHWND");
    EXPECT_EQ(GetParent(window.pageWindow()), window.window());
    EXPECT_EQ(FindWindowExA(window.window(), nullptr, "Chrome_RenderWidgetHostHWND", nullptr),
              window.pageWindow());
    RECT client, area;
    ASSERT_TRUE(GetClientRect(window.window(), &client));
    ASSERT_TRUE(GetWindowRect(window.pageWindow(), &area));
    // GetWindowRect answers in screen coordinates, so the client origin is converted before the
    // two are compared.
    POINT topLeft{0, 0};
    ClientToScreen(window.window(), &topLeft);
    EXPECT_EQ(area.left, topLeft.x);
    EXPECT_EQ(area.top, topLeft.y + kToolbarHeight);
    EXPECT_EQ(area.right - area.left, 848);
    EXPECT_EQ(area.bottom - area.top, 600);
    EXPECT_EQ(client.bottom, 600 + kToolbarHeight);
    EXPECT_EQ(page.simulator().pageSize(), (Size{848, 600}));
}

TEST_F(BrowserWindowTest, PageMessagesReachTheSimulatorAndTheLog) {
    const std::string path = testing::TempDir() + "kivro_browser_window_log.txt";
    ASSERT_TRUE(log.open(path));
    // Both cards are copied before the click, because the click changes the hand and the column.
    const card top = page.simulator().truth().position.columns[3].at(0);
    const card hand = page.simulator().truth().position.hand.at(0);
    const HWND area = window.pageWindow();
    // The right button does nothing; a left press and release on column 3 places the card.
    SendMessageA(area, WM_RBUTTONDOWN, MK_RBUTTON, pointParam(top.x, top.y));
    SendMessageA(area, WM_RBUTTONUP, 0, pointParam(top.x, top.y));
    // For a window of the same thread SendMessageA calls the window procedure directly, so each
    // message is fully handled on return and no pumping is needed before the checks.
    SendMessageA(area, WM_MOUSEMOVE, 0, pointParam(top.x, top.y));
    SendMessageA(area, WM_LBUTTONDOWN, MK_LBUTTON, pointParam(top.x, top.y));
    SendMessageA(area, WM_LBUTTONUP, 0, pointParam(top.x, top.y));
    EXPECT_EQ(page.simulator().game().columns()[3].size(), 1u);
    log.close();

    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The exact count also shows that the right button and the mouse move wrote no line of their
    // own.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].find("kind=Click stage=Playing target=Column"), lines[0].find("kind="));
    EXPECT_NE(lines[0].find("point=" + std::to_string(top.x) + "," + std::to_string(top.y)),
              std::string::npos);
    const std::string placed = std::string("kind=CardPlaced") + " stage=Playing";
    EXPECT_NE(lines[1].find(placed), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(std::string("index=3 count=0 card=") + hand.rank + hand.suit),
              std::string::npos)
        << lines[1];
    // Windows refuses to delete a file that this stream still holds open.
    in.close();
    std::remove(path.c_str());
}

TEST_F(BrowserWindowTest, PaintsAndResizesLeaveNoGdiObjectsBehind) {
    RECT outer;
    ASSERT_TRUE(GetWindowRect(window.window(), &outer));
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    // The remainders 7 and 5 give 35 different sizes before the pattern repeats; i = 8, for
    // instance, adds 9 to the width and 21 to the height.
    const auto paintOnce = [&](int i) {
        SetWindowPos(window.window(), nullptr, 0, 0, width + (i % 7) * 9, height + (i % 5) * 7,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageA(window.pageWindow(), WM_MOUSEMOVE, 0, pointParam(100 + i, 200));
        // RDW_UPDATENOW paints before the call returns; otherwise several invalidations could
        // merge into a single WM_PAINT and fewer paints would be measured.
        RedrawWindow(window.window(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    };
    paintOnce(0);  // the platform sets up its caches on first use
    pumpFor(50);
    const DWORD objectsBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const size_t roomBefore = test::gdiRoom();
    for (int i = 1; i <= 300; ++i)
        paintOnce(i);
    // Back to the size of the first reading, so that both readings are taken with the window in
    // the same dimensions.
    paintOnce(0);
    pumpFor(100);  // timer ticks paint as well
    const size_t roomAfter = test::gdiRoom();
    const DWORD objectsAfter = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    EXPECT_EQ(roomAfter, roomBefore);
    // GetGuiResources returns 0 when it fails; then the comparison of the room alone decides.
    if (objectsBefore != 0) {
        EXPECT_EQ(objectsAfter, objectsBefore);
    }
    // The page followed the last size.
    RECT area;
    ASSERT_TRUE(GetClientRect(window.pageWindow(), &area));
    EXPECT_EQ(page.simulator().pageSize(), (Size{area.right, area.bottom}));
    std::printf("GDI objects %lu -> %lu, room for %zu -> %zu more\n", objectsBefore, objectsAfter,
                roomBefore, roomAfter);
}

}  // namespace
}  // namespace kivro::sim
