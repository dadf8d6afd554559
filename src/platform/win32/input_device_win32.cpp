/*
 * Carries the port's input calls over to user32 one for one, keeping no state between them. Events
 * go out with flags and codes unchanged, so callers supply them as SendInput expects.
 */
#include "platform/win32/input_device_win32.h"

#include <windows.h>

namespace kivro::win32 {

uint32_t Win32InputDevice::sendMouse(const MouseEvent& event) {
    // Zeroing also leaves the time field 0, which makes the system stamp the event itself.
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = event.dx;
    input.mi.dy = event.dy;
    input.mi.mouseData = event.mouseData;
    input.mi.dwFlags = event.flags;
    return SendInput(1, &input, sizeof input);
}

uint32_t Win32InputDevice::sendKey(const KeyEvent& event) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = event.virtualKey;
    input.ki.wScan = event.scanCode;
    input.ki.dwFlags = event.flags;
    return SendInput(1, &input, sizeof input);
}

std::optional<Point> Win32InputDevice::cursorPos() const {
    POINT p;
    if (!GetCursorPos(&p)) return std::nullopt;
    return Point{p.x, p.y};
}

bool Win32InputDevice::setCursorPos(Point screen) {
    return SetCursorPos(screen.x, screen.y) != 0;
}

int16_t Win32InputDevice::asyncKeyState(int virtualKey) const {
    // The down bit is the sign bit here, so a held key reads as a negative number.
    return GetAsyncKeyState(virtualKey);
}

ScreenMetrics Win32InputDevice::screenMetrics() const {
    // Values are matched to the struct's fields by position, so both orders must change together.
    return ScreenMetrics{
        GetSystemMetrics(SM_CXSCREEN),        GetSystemMetrics(SM_CYSCREEN),
        GetSystemMetrics(SM_XVIRTUALSCREEN),  GetSystemMetrics(SM_YVIRTUALSCREEN),
        GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

bool Win32InputDevice::buttonsSwapped() const {
    return GetSystemMetrics(SM_SWAPBUTTON) != 0;
}

}  // namespace kivro::win32
