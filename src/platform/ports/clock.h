#pragma once
// Port: time and the calling thread's message queue. Sleeping blocks without dispatching;
// pumping dispatches every pending message (timer messages included) and returns.

#include <cstdint>

namespace kivro {

class Clock {
  public:
    virtual ~Clock() = default;

    // Milliseconds since an arbitrary start, wrapping at 2^32 (GetTickCount).
    virtual uint32_t tickCount() const = 0;
    virtual void sleep(uint32_t ms) = 0;
    // Dispatches every message pending for the calling thread, then returns.
    virtual void pumpMessages() = 0;
};

}  // namespace kivro
