#include "platform/win32/clock_win32.h"

#include <windows.h>

#include <cstring>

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
        if (message.message == WM_QUIT) {
            // The program is ending: the quit belongs to the message loop that waits for it, so
            // it is put back for that loop and this wait stops dispatching.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // Keys meant for a dialog (Tab, Enter, Escape, arrows) reach it as its own loop would
        // give them.
        const HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        char cls[16] = {};
        if (root && GetClassNameA(root, cls, sizeof cls) && std::strcmp(cls, "#32770") == 0 &&
            IsDialogMessageA(root, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace kivro::win32
