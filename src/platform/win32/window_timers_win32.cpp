/*
 * Starts and stops window timers through user32; setting an id again on the same window replaces
 * its running timer.
 */
#include "platform/win32/window_timers_win32.h"

#include <windows.h>

#include "platform/win32/window_handle_win32.h"

namespace kivro::win32 {

bool Win32WindowTimers::setTimer(WindowHandle window, uintptr_t id, uint32_t ms) {
    return SetTimer(toHwnd(window), id, ms, nullptr) != 0;
}

bool Win32WindowTimers::killTimer(WindowHandle window, uintptr_t id) {
    return KillTimer(toHwnd(window), id) != 0;
}

}  // namespace kivro::win32
