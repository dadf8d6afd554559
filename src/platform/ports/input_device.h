#pragma once
// Port: the desktop's input stream and input state, with the platform's event codes.
//
// Injected events are the platform's SendInput records, one per call. Button flags name the
// physical buttons: with swapped buttons the system turns a physical left press into the
// user's secondary (right) click. asyncKeyState, too, reports physical buttons.

#include <cstdint>
#include <optional>

#include "base/geometry.h"

namespace kivro {

// Mouse event flags (MOUSEINPUT.dwFlags).
inline constexpr uint32_t kMouseMove = 0x0001;
inline constexpr uint32_t kMouseLeftDown = 0x0002;
inline constexpr uint32_t kMouseLeftUp = 0x0004;
inline constexpr uint32_t kMouseRightDown = 0x0008;
inline constexpr uint32_t kMouseRightUp = 0x0010;
inline constexpr uint32_t kMouseMiddleDown = 0x0020;
inline constexpr uint32_t kMouseMiddleUp = 0x0040;
inline constexpr uint32_t kMouseVirtualDesk = 0x4000;
inline constexpr uint32_t kMouseAbsolute = 0x8000;

// Keyboard event flags (KEYBDINPUT.dwFlags).
inline constexpr uint32_t kKeyUp = 0x0002;

// Virtual-key codes the program uses.
inline constexpr uint16_t kVkLButton = 0x01;
inline constexpr uint16_t kVkRButton = 0x02;
inline constexpr uint16_t kVkMButton = 0x04;
inline constexpr uint16_t kVkControl = 0x11;
inline constexpr uint16_t kVkKey0 = 0x30;
// The keypad's plus and minus (the same keys on every keyboard layout).
inline constexpr uint16_t kVkAdd = 0x6B;
inline constexpr uint16_t kVkSubtract = 0x6D;

struct MouseEvent {
    int32_t dx = 0;
    int32_t dy = 0;
    uint32_t mouseData = 0;
    uint32_t flags = 0;
    friend constexpr bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

struct KeyEvent {
    uint16_t virtualKey = 0;
    uint16_t scanCode = 0;
    uint32_t flags = 0;
    friend constexpr bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// GetSystemMetrics values the input layer reads. The virtual screen is the bounding rectangle
// of all monitors (its left and top may be negative); on one monitor it equals the primary one.
struct ScreenMetrics {
    int32_t primaryWidth = 0;   // SM_CXSCREEN
    int32_t primaryHeight = 0;  // SM_CYSCREEN
    int32_t virtualLeft = 0;    // SM_XVIRTUALSCREEN
    int32_t virtualTop = 0;     // SM_YVIRTUALSCREEN
    int32_t virtualWidth = 0;   // SM_CXVIRTUALSCREEN
    int32_t virtualHeight = 0;  // SM_CYVIRTUALSCREEN
};

class InputDevice {
  public:
    virtual ~InputDevice() = default;

    // One event each; the number of events the platform accepted (0 or 1).
    virtual uint32_t sendMouse(const MouseEvent& event) = 0;
    virtual uint32_t sendKey(const KeyEvent& event) = 0;

    virtual std::optional<Point> cursorPos() const = 0;
    virtual bool setCursorPos(Point screen) = 0;
    // GetAsyncKeyState: the most significant bit (0x8000) set while the key is down.
    virtual int16_t asyncKeyState(int virtualKey) const = 0;

    virtual ScreenMetrics screenMetrics() const = 0;
    // SM_SWAPBUTTON: the user has swapped the primary and secondary buttons.
    virtual bool buttonsSwapped() const = 0;
};

}  // namespace kivro
