// Proves the Windows test ring is real: a browser-classed window is found by enumeration, a
// pixel it paints is read back through a screen capture, and an injected click reaches it at
// the expected client point.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char kClassName[] = "Chrome_WidgetWin_1";
constexpr char kTitle[] = "Kivro smoke test - Chromium";
// The three channels differ, so a capture read with red and blue swapped would not match.
constexpr COLORREF kPaint = RGB(12, 200, 34);

// A negative x means that no click has arrived yet; the wait loop in the test relies on it.
POINT g_click{-1, -1};

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // BeginPaint also validates the update region; without it Windows would keep sending
        // WM_PAINT.
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            HBRUSH brush = CreateSolidBrush(kPaint);
            FillRect(dc, &ps.rcPaint, brush);
            DeleteObject(brush);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
            // The casts to short keep the sign of a coordinate: the word 0xFFFF becomes -1, not
            // 65535.
            g_click = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            return 0;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// The unsigned difference survives the wrap of the 32-bit tick count: from 0xFFFFFFF0 to 0x10 it
// still gives 32 ms.
void pumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < ms) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    }
}

struct Found {
    HWND target;
    bool seen = false;
};

// Returning FALSE ends the enumeration and makes EnumWindows return FALSE too, so the test looks
// at `seen` instead. The handle is compared as well, since other windows may share the class.
BOOL CALLBACK findWindow(HWND hwnd, LPARAM param) {
    auto* found = reinterpret_cast<Found*>(param);
    char cls[64] = {}, title[128] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    GetWindowTextA(hwnd, title, sizeof title);
    if (hwnd == found->target && std::string(cls) == kClassName && std::string(title) == kTitle) {
        found->seen = true;
        return FALSE;
    }
    return TRUE;
}

class SmokeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = windowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kClassName;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterClassA(&wc);
        // Topmost keeps ordinary windows from covering the captured pixel and the click point. A
        // popup without a border has its client origin at the window's corner, here (120, 90).
        hwnd_ = CreateWindowExA(WS_EX_TOPMOST, kClassName, kTitle, WS_POPUP | WS_VISIBLE, 120, 90,
                                320, 240, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(hwnd_, nullptr);
        SetForegroundWindow(hwnd_);
        UpdateWindow(hwnd_);
        pumpFor(300);
    }
    // Runs even when SetUp failed, hence the null check. The window goes first, because a class
    // with a live window cannot be unregistered.
    void TearDown() override {
        if (hwnd_) DestroyWindow(hwnd_);
        UnregisterClassA(kClassName, GetModuleHandleA(nullptr));
    }
    HWND hwnd_ = nullptr;
};

TEST_F(SmokeTest, WindowIsFoundCapturedAndClicked) {
    Found found{hwnd_};
    EnumWindows(findWindow, reinterpret_cast<LPARAM>(&found));
    EXPECT_TRUE(found.seen);

    // Read one screen pixel inside the window through a 24-bit capture of a screen rectangle.
    POINT probe{40, 30};
    ClientToScreen(hwnd_, &probe);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 8;
    // A positive height means bottom-up rows, so `bits` starts with the lowest of the 8 rows: the
    // pixel checked is client point (40, 37).
    info.bmiHeader.biHeight = 8;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, 8, 8, screen, probe.x, probe.y, SRCCOPY);
    // GDI may batch drawing calls; the flush completes the copy before the bits are read directly.
    GdiFlush();
    const auto* row = static_cast<const BYTE*>(bits);  // bottom-up: the last row of the capture
    // 24-bit pixels are stored blue, green, red.
    EXPECT_EQ(RGB(row[2], row[1], row[0]), kPaint);
    // A bitmap must be out of the device context before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    // Inject a click at a client point through absolute mouse input.
    POINT target{75, 55};
    ClientToScreen(hwnd_, &target);
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& in : inputs) {
        in.type = INPUT_MOUSE;
        // Absolute input spans 0 to 65535 over the screen: on a width of 1920, x = 195 becomes
        // 6659. Rounding explains the tolerance of one pixel below.
        in.mi.dx = MulDiv(target.x, 65535, width - 1);
        in.mi.dy = MulDiv(target.y, 65535, height - 1);
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    ASSERT_EQ(SendInput(3, inputs, sizeof(INPUT)), 3u);
    // The click is delivered only while this thread pumps; the loop gives up after about two
    // seconds.
    for (int i = 0; i < 100 && g_click.x < 0; ++i)
        pumpFor(20);
    EXPECT_NEAR(g_click.x, 75, 1);
    EXPECT_NEAR(g_click.y, 55, 1);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);  // no button left down
}

}  // namespace
