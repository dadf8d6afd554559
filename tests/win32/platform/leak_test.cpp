// A long run of captures and clicks through the Win32 adapters leaves the process's GDI
// objects and handles where they were (where the platform counts them) and no button down.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "../gdi_room.h"
#include "base/random.h"
#include "input/input_primitives.h"
#include "platform/win32/clock_win32.h"
#include "platform/win32/input_device_win32.h"
#include "platform/win32/resources_win32.h"
#include "platform/win32/screen_capture_win32.h"
#include "platform/win32/window_handle_win32.h"
#include "platform/win32/window_manager_win32.h"
#include "test_window.h"

namespace kivro::test {
namespace {

struct Counts {
    DWORD gdiObjects = 0;  // 0: not counted by this platform
    DWORD handles = 0;     // 0: not counted by this platform
    size_t gdiRoom = 0;    // GDI objects that can still be made
};

Counts counts() {
    Counts c;
    c.gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (!GetProcessHandleCount(GetCurrentProcess(), &c.handles)) c.handles = 0;
    c.gdiRoom = gdiRoom();
    return c;
}

TEST(LeakTest, ThousandCapturesAndClicksLeaveCountsAndButtonsAsTheyWere) {
    threadRandom().seed(99);
    TestWindow target(kBrowserClass, "Leak target", 50, 50, 400, 300, RGB(90, 60, 30));
    ASSERT_NE(target.hwnd(), nullptr);
    SetForegroundWindow(target.hwnd());
    settle();

    win32::Win32WindowManager windows;
    win32::Win32ScreenCapture capture;
    win32::Win32InputDevice input;
    win32::Win32Clock clock;
    const win32::Win32Resources resources;
    const InputPorts ports{windows, input, clock};
    ClickParams click;
    click.window = win32::fromHwnd(target.hwnd());
    click.left = 100;
    click.top = 80;
    click.right = 106;
    click.bottom = 86;

    const auto captureOnce = [&] {
        bool ok = false;
        const Bitmap image =
            capture.copyScreen(capture.desktopWindow(), Rect{50, 50, 449, 349}, ok);
        return ok && image.pixel(200, 150) == RGB(90, 60, 30);
    };
    // One of each first: the platform sets up its own caches on first use.
    ASSERT_TRUE(captureOnce());
    ASSERT_TRUE(clickInRect(ports, click));
    resources.loadBitmap(201);
    clock.pumpMessages();
    const Counts before = counts();

    int captured = 0;
    for (int i = 0; i < 1000; ++i)
        captured += captureOnce() ? 1 : 0;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(clickInRect(ports, click));
        clock.pumpMessages();
        resources.loadBitmap(201);
    }
    pumpUntil([&] { return target.ofKind(WM_LBUTTONUP).size() >= 1001; });
    const Counts after = counts();

    EXPECT_EQ(captured, 1000);
    EXPECT_EQ(target.ofKind(WM_LBUTTONDOWN).size(), 1001u);
    EXPECT_EQ(target.ofKind(WM_LBUTTONUP).size(), 1001u);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
    EXPECT_FALSE(isPrimaryButtonDown(input));
    // Zero means the platform does not count (Wine reports no GDI objects).
    EXPECT_EQ(after.gdiRoom, before.gdiRoom);
    if (before.gdiObjects != 0) {
        EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    }
    if (before.handles != 0) {
        EXPECT_EQ(after.handles, before.handles);
    }
    RecordProperty("gdiObjects", static_cast<int>(after.gdiObjects));
    RecordProperty("handles", static_cast<int>(after.handles));
    std::printf("GDI objects %lu -> %lu, room for %zu -> %zu more, handles %lu -> %lu\n",
                before.gdiObjects, after.gdiObjects, before.gdiRoom, after.gdiRoom, before.handles,
                after.handles);
}

}  // namespace
}  // namespace kivro::test
