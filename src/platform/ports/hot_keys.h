#pragma once
// Port: system-wide hot keys (RegisterHotKey). A registered chord reaches the window that
// registered it, whichever window has the keyboard focus, and no other window sees it; a chord
// another window (of any program) already holds cannot be registered.

#include <cstdint>

#include "platform/ports/window_handle.h"

namespace kivro {

// Modifier flags as RegisterHotKey takes them.
inline constexpr uint32_t kModAlt = 0x0001;
inline constexpr uint32_t kModControl = 0x0002;
inline constexpr uint32_t kModShift = 0x0004;
inline constexpr uint32_t kModWin = 0x0008;
inline constexpr uint32_t kModAll = kModAlt | kModControl | kModShift | kModWin;

// A key with the modifiers that must be held with it (exactly those).
struct HotKey {
    uint32_t modifiers = 0;  // kMod* flags
    uint16_t virtualKey = 0;
    friend constexpr bool operator==(const HotKey&, const HotKey&) = default;
};

class HotKeys {
  public:
    virtual ~HotKeys() = default;

    // The chord's presses reach `window` as hot key `id` (WM_HOTKEY) until it is unregistered
    // or the window goes. False when it cannot be had (held elsewhere, no such window).
    virtual bool registerHotKey(WindowHandle window, int id, HotKey key) = 0;
    virtual bool unregisterHotKey(WindowHandle window, int id) = 0;
};

}  // namespace kivro
