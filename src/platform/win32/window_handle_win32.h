#pragma once
// WindowHandle <-> HWND, and the one window query two ports share.

#include <windows.h>

#include <cstdint>
#include <optional>

#include "base/geometry.h"
#include "platform/ports/window_handle.h"

namespace kivro::win32 {

inline HWND toHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}
inline WindowHandle fromHwnd(HWND window) {
    return WindowHandle{reinterpret_cast<std::uintptr_t>(window)};
}

// GetWindowRect; none when the window does not exist.
inline std::optional<Rect> outerRect(WindowHandle window) {
    RECT r;
    if (window == kNoWindow || !GetWindowRect(toHwnd(window), &r)) return std::nullopt;
    return Rect{r.left, r.top, r.right, r.bottom};
}

}  // namespace kivro::win32
