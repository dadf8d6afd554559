/*
 * Passes hot-key requests to user32, turning away those the port does not cover.
 */
#include "platform/win32/hot_keys_win32.h"

#include <windows.h>

#include "platform/win32/window_handle_win32.h"

namespace kivro::win32 {

bool Win32HotKeys::registerHotKey(WindowHandle window, int id, HotKey key) {
    // Given a null window, RegisterHotKey would tie the chord to the calling thread instead.
    if (window == kNoWindow || (key.modifiers & ~kModAll) != 0) return false;
    return RegisterHotKey(toHwnd(window), id, key.modifiers, key.virtualKey) != 0;
}

bool Win32HotKeys::unregisterHotKey(WindowHandle window, int id) {
    return window != kNoWindow && UnregisterHotKey(toHwnd(window), id) != 0;
}

}  // namespace kivro::win32
