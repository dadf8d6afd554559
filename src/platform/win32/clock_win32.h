#pragma once
// The clock and window-timer ports over kernel32 and user32.

#include "platform/ports/clock.h"
#include "platform/ports/window_timers.h"

namespace kivro::win32 {

class Win32Clock : public Clock {
  public:
    uint32_t tickCount() const override;
    void sleep(uint32_t ms) override;
    // PeekMessageA with removal, TranslateMessage, DispatchMessageA until the queue is empty.
    void pumpMessages() override;
};

// SetTimer / KillTimer on the window: ticks arrive as WM_TIMER with the id in wParam.
class Win32WindowTimers : public WindowTimers {
  public:
    bool setTimer(WindowHandle window, uintptr_t id, uint32_t ms) override;
    bool killTimer(WindowHandle window, uintptr_t id) override;
};

}  // namespace kivro::win32
