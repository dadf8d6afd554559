#pragma once
// The clock port over kernel32 and user32.

#include "platform/ports/clock.h"

namespace kivro::win32 {

class Win32Clock : public Clock {
  public:
    uint32_t tickCount() const override;
    void sleep(uint32_t ms) override;
    // PeekMessageA with removal, TranslateMessage, DispatchMessageA until the queue is empty.
    void pumpMessages() override;
};

}  // namespace kivro::win32
