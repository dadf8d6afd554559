#include "app/win32/tray_icon.h"

#include <cstring>

// The shell tells the record's version by its size: the full record is 508 bytes in a 32-bit
// program and 528 in a 64-bit one, and those are what the build must give.
static_assert(sizeof(NOTIFYICONDATAA) == (sizeof(void*) == 4 ? 508 : 528),
              "NOTIFYICONDATAA is not the full record of this target");

namespace kivro::win32 {

void TrayIcon::fill(HWND window, HICON icon, const char* tip) {
    data_ = NOTIFYICONDATAA{};
    data_.cbSize = sizeof(NOTIFYICONDATAA);
    data_.hWnd = window;
    data_.uID = kTrayIconId;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data_.uCallbackMessage = kTrayCallbackMessage;
    data_.hIcon = icon;
    strncpy(data_.szTip, tip, sizeof data_.szTip - 1);
}

bool TrayIcon::add() {
    shown_ = shell_.notify(NIM_ADD, data_);
    return shown_;
}

void TrayIcon::remove() {
    // Harmless when the icon is not there.
    shell_.notify(NIM_DELETE, data_);
    shown_ = false;
}

}  // namespace kivro::win32
