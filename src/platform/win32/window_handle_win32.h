#pragma once
// WindowHandle <-> HWND.

#include <windows.h>

#include <cstdint>

#include "platform/ports/window_handle.h"

namespace kivro::win32 {

inline HWND toHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}
inline WindowHandle fromHwnd(HWND window) {
    return WindowHandle{reinterpret_cast<std::uintptr_t>(window)};
}

}  // namespace kivro::win32
