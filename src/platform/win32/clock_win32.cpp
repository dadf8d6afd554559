#include "platform/win32/clock_win32.h"

#include <windows.h>

#include "platform/win32/window_handle_win32.h"

namespace kivro::win32 {

uint32_t Win32Clock::tickCount() const {
    return GetTickCount();
}

void Win32Clock::sleep(uint32_t ms) {
    Sleep(ms);
}

void Win32Clock::pumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool Win32WindowTimers::setTimer(WindowHandle window, uintptr_t id, uint32_t ms) {
    return SetTimer(toHwnd(window), id, ms, nullptr) != 0;
}

bool Win32WindowTimers::killTimer(WindowHandle window, uintptr_t id) {
    return KillTimer(toHwnd(window), id) != 0;
}

}  // namespace kivro::win32
