#pragma once
// The input port over user32: SendInput, the cursor, GetAsyncKeyState and the system metrics.

#include "platform/ports/input_device.h"

namespace kivro::win32 {

class Win32InputDevice : public InputDevice {
  public:
    uint32_t sendMouse(const MouseEvent& event) override;
    uint32_t sendKey(const KeyEvent& event) override;
    std::optional<Point> cursorPos() const override;
    bool setCursorPos(Point screen) override;
    int16_t asyncKeyState(int virtualKey) const override;
    ScreenMetrics screenMetrics() const override;
    bool buttonsSwapped() const override;
};

}  // namespace kivro::win32
