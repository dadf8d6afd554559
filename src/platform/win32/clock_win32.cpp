#include "platform/win32/clock_win32.h"

#include <windows.h>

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

}  // namespace kivro::win32
