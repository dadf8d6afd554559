#pragma once
// Port: window timers by id. A timer ticks every `ms` milliseconds, counted from when it was
// set or last ticked; each tick reaches the window's owner when the thread pumps its messages
// (WM_TIMER on Windows). Setting a running timer again restarts it with the new period.

#include <cstdint>

#include "platform/ports/window_handle.h"

namespace kivro {

class WindowTimers {
  public:
    virtual ~WindowTimers() = default;

    virtual bool setTimer(WindowHandle window, uintptr_t id, uint32_t ms) = 0;
    virtual bool killTimer(WindowHandle window, uintptr_t id) = 0;
};

}  // namespace kivro
