#pragma once
// Port: copies of the screen. Everything the program learns about the game comes through here.
//
// Rectangles are inclusive on all four sides and relative to the top-left corner of the given
// window's outer rectangle (for the desktop window: the screen). The result is an owned 24-bit
// Bitmap of (right - left + 1) x (bottom - top + 1) pixels; pixels of the rectangle that lie
// outside the screen are black.

#include <optional>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "platform/ports/window_handle.h"

namespace kivro {

class ScreenCapture {
  public:
    virtual ~ScreenCapture() = default;

    // The window that stands for the whole screen (GetDesktopWindow on Windows).
    virtual WindowHandle desktopWindow() const = 0;

    // The window's outer rectangle in screen coordinates with the values GetWindowRect reports:
    // right = left + window width and bottom = top + window height (one past the window, unlike
    // the inclusive rectangles elsewhere). None when the window does not exist.
    virtual std::optional<Rect> windowRect(WindowHandle window) const = 0;

    // A live copy of the rectangle. `ok` is false when the copy failed (no such window, a
    // device that refused); the image is then unspecified but of the requested size.
    virtual Bitmap copyScreen(WindowHandle window, const Rect& rect, bool& ok) = 0;
    // The display's resolution in dots per inch (96 at 100 % scaling). Browsers draw pages
    // larger at other settings, so pictures taken at 100 % no longer match.
    virtual int displayDpi() const { return 96; }
};

}  // namespace kivro
