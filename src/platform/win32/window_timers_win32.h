#pragma once
// The window-timer port over user32.

#include "platform/ports/window_timers.h"

namespace kivro::win32 {

// SetTimer / KillTimer on the window: ticks arrive as WM_TIMER with the id in wParam.
class Win32WindowTimers : public WindowTimers {
  public:
    bool setTimer(WindowHandle window, uintptr_t id, uint32_t ms) override;
    bool killTimer(WindowHandle window, uintptr_t id) override;
};

}  // namespace kivro::win32
