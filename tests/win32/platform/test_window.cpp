/*
 * Puts real windows on the desktop and notes the input they receive. The constructor hands its
 * `this` to CreateWindowExA, proc stores it in the window's user data at WM_NCCREATE, and later
 * messages find their object there. Posted input is recorded only while the creating thread
 * dispatches, so a test calls pumpUntil or settle on that thread before it looks at messages.
 */
#include "test_window.h"

namespace kivro::test {
namespace {

void registerClass(const char* name, WNDPROC proc) {
    WNDCLASSA wc = {};
    // A class name can be registered once per module, so later windows of the same class share the
    // first registration.
    if (GetClassInfoA(GetModuleHandleA(nullptr), name, &wc)) return;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
}

}  // namespace

TestWindow::TestWindow(const char* className, const char* title, int x, int y, int width,
                       int height, COLORREF color, HWND parent)
    : color_(color) {
    registerClass(className, proc);
    const DWORD style = WS_VISIBLE | (parent ? WS_CHILD : WS_POPUP);
    hwnd_ = CreateWindowExA(0, className, title, style, x, y, width, height, parent, nullptr,
                            GetModuleHandleA(nullptr), this);
}

TestWindow::~TestWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

std::vector<WindowMessage> TestWindow::ofKind(UINT message) const {
    std::vector<WindowMessage> out;
    for (const WindowMessage& m : messages)
        if (m.message == message) out.push_back(m);
    return out;
}

LRESULT CALLBACK TestWindow::proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Null for messages that come before WM_NCCREATE and after WM_NCDESTROY; those get the default
    // handling.
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            HBRUSH brush = CreateSolidBrush(self->color_);
            FillRect(dc, &ps.rcPaint, brush);
            DeleteObject(brush);
            EndPaint(hwnd, &ps);
            return 0;
        }
        // Claims the erase as done: WM_PAINT fills the whole update area itself.
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            // Coordinates go through short to keep their sign: a low word of 0xFFFF is x = -1, not
            // 65535.
            self->messages.push_back(
                {message, wParam,
                 POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))},
                 false});
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
            self->messages.push_back(
                {message, wParam, {}, (GetKeyState(VK_CONTROL) & 0x8000) != 0});
            return 0;
        case WM_TIMER:
        case WM_HOTKEY:
            self->messages.push_back({message, wParam, {}, false});
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool pumpUntil(const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    MSG msg;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    while (!done() && GetTickCount() - start < 2000) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(2);
    }
    // Asked once more, so a condition met by the last messages counts even past the time limit.
    return done();
}

void settle() {
    const DWORD start = GetTickCount();
    pumpUntil([&] { return GetTickCount() - start >= 150; });
}

}  // namespace kivro::test
