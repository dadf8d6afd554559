/*
 * Answers questions about windows through user32 and makes two changes, to the foreground window
 * and to a window's size. Handles are converted on the way in and out. The two enumerations share
 * collect, which appends to a vector passed through LPARAM, and the two text queries share text,
 * which owns the buffer. Answers are not cached, and a window can close between two calls.
 */
#include "platform/win32/window_manager_win32.h"

#include <windows.h>

#include "platform/win32/window_handle_win32.h"

namespace kivro::win32 {
namespace {

// Both enumerations finish before they return, so the caller's local vector outlives this
// callback; TRUE asks for the next window.
BOOL CALLBACK collect(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<WindowHandle>*>(list)->push_back(fromHwnd(window));
    return TRUE;
}

// maxChars counts the terminator: with 5, the title "Options" comes back as "Opti". A failed read
// gives an empty string.
std::string text(int maxChars, int (*read)(HWND, LPSTR, int), HWND window) {
    if (maxChars <= 0) return {};
    std::string buffer(static_cast<size_t>(maxChars), '\0');
    const int length = read(window, buffer.data(), maxChars);
    buffer.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return buffer;
}

// This wrapper and the next have the plain calling convention that text's pointer type expects; on
// 32-bit Windows the API functions themselves do not match it.
int readTitle(HWND window, LPSTR buffer, int size) {
    return GetWindowTextA(window, buffer, size);
}
int readClass(HWND window, LPSTR buffer, int size) {
    return GetClassNameA(window, buffer, size);
}

}  // namespace

std::vector<WindowHandle> Win32WindowManager::topLevelWindows() const {
    std::vector<WindowHandle> list;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&list));
    return list;
}

std::vector<WindowHandle> Win32WindowManager::childWindows(WindowHandle parent) const {
    std::vector<WindowHandle> list;
    // A null parent would make EnumChildWindows list top-level windows instead. For a real parent
    // the list holds nested descendants too, not just direct children.
    if (parent != kNoWindow)
        EnumChildWindows(toHwnd(parent), collect, reinterpret_cast<LPARAM>(&list));
    return list;
}

bool Win32WindowManager::isWindow(WindowHandle window) const {
    return window != kNoWindow && IsWindow(toHwnd(window));
}

bool Win32WindowManager::isVisible(WindowHandle window) const {
    return window != kNoWindow && IsWindowVisible(toHwnd(window));
}

bool Win32WindowManager::isIconic(WindowHandle window) const {
    return window != kNoWindow && IsIconic(toHwnd(window));
}

std::string Win32WindowManager::windowText(WindowHandle window, int maxChars) const {
    return window == kNoWindow ? std::string() : text(maxChars, readTitle, toHwnd(window));
}

std::string Win32WindowManager::className(WindowHandle window, int maxChars) const {
    return window == kNoWindow ? std::string() : text(maxChars, readClass, toHwnd(window));
}

uint32_t Win32WindowManager::style(WindowHandle window) const {
    if (window == kNoWindow) return 0;
    return static_cast<uint32_t>(GetWindowLongA(toHwnd(window), GWL_STYLE));
}

std::optional<Rect> Win32WindowManager::windowRect(WindowHandle window) const {
    return outerRect(window);
}

WindowHandle Win32WindowManager::parent(WindowHandle window) const {
    // For an owned popup GetParent returns the owner, so the result need not contain the window.
    return window == kNoWindow ? kNoWindow : fromHwnd(GetParent(toHwnd(window)));
}

WindowHandle Win32WindowManager::rootWindow(WindowHandle window) const {
    // GA_ROOT follows parents and not owners, so an owned dialog is its own root.
    return window == kNoWindow ? kNoWindow : fromHwnd(GetAncestor(toHwnd(window), GA_ROOT));
}

WindowHandle Win32WindowManager::windowFromPoint(Point screen) const {
    return fromHwnd(WindowFromPoint(POINT{screen.x, screen.y}));
}

WindowHandle Win32WindowManager::desktopWindow() const {
    return fromHwnd(GetDesktopWindow());
}

std::optional<Rect> Win32WindowManager::monitorRect(WindowHandle window) const {
    const HWND w = toHwnd(window);
    // MONITOR_DEFAULTTONEAREST finds a monitor even for a window off every screen, so a missing
    // window has to be turned away here.
    if (!IsWindow(w)) return std::nullopt;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST), &info))
        return std::nullopt;
    const RECT& m = info.rcMonitor;
    return Rect{m.left, m.top, m.right, m.bottom};
}

WindowHandle Win32WindowManager::foregroundWindow() const {
    return fromHwnd(GetForegroundWindow());
}

bool Win32WindowManager::setForegroundWindow(WindowHandle window) {
    // Windows can refuse to change the foreground window, which comes back as false.
    return window != kNoWindow && SetForegroundWindow(toHwnd(window));
}

bool Win32WindowManager::resizeWindow(WindowHandle window, int width, int height) {
    // SWP_NOMOVE makes the zero position ignored; the size is that of the whole window, frame
    // included.
    return window != kNoWindow && SetWindowPos(toHwnd(window), nullptr, 0, 0, width, height,
                                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
}

}  // namespace kivro::win32
