#pragma once
// The screen capture port over gdi32: a block transfer from the window's whole-window device
// context into a 24-bit DIB section.

#include "platform/ports/screen_capture.h"

namespace kivro::win32 {

class Win32ScreenCapture : public ScreenCapture {
  public:
    WindowHandle desktopWindow() const override;
    std::optional<Rect> windowRect(WindowHandle window) const override;
    Bitmap copyScreen(WindowHandle window, const Rect& rect, bool& ok) override;
    int displayDpi() const override;
};

}  // namespace kivro::win32
