#pragma once
// Port: the desktop's windows as the window manager reports them.
//
// Semantics are the platform's: top-level windows come topmost first (EnumWindows order), child
// windows in EnumChildWindows order (every descendant, depth first), windowRect has the values
// GetWindowRect reports (screen coordinates, right = left + width, bottom = top + height), style
// is the GWL_STYLE value. Queries on a window that does not exist answer with the empty value
// (false, "", 0, kNoWindow, none).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "platform/ports/window_handle.h"

namespace kivro {

// Style bits (GWL_STYLE).
inline constexpr uint32_t kWsChild = 0x40000000;
inline constexpr uint32_t kWsMinimize = 0x20000000;
inline constexpr uint32_t kWsVisible = 0x10000000;
inline constexpr uint32_t kWsPopup = 0x80000000;

class WindowManager {
  public:
    virtual ~WindowManager() = default;

    // Top-level windows, topmost first (the enumeration always runs to the end).
    virtual std::vector<WindowHandle> topLevelWindows() const = 0;
    // Every descendant of the parent, in the platform's enumeration order.
    virtual std::vector<WindowHandle> childWindows(WindowHandle parent) const = 0;

    virtual bool isWindow(WindowHandle window) const = 0;
    // Visible: the window and all its ancestors carry kWsVisible.
    virtual bool isVisible(WindowHandle window) const = 0;
    virtual bool isIconic(WindowHandle window) const = 0;
    // The title and the class name, cut to at most maxChars - 1 characters as the "A"
    // functions cut them into a buffer of maxChars.
    virtual std::string windowText(WindowHandle window, int maxChars) const = 0;
    virtual std::string className(WindowHandle window, int maxChars) const = 0;
    virtual uint32_t style(WindowHandle window) const = 0;
    virtual std::optional<Rect> windowRect(WindowHandle window) const = 0;
    // GetParent: the parent of a child window, the owner of an owned pop-up, else kNoWindow.
    virtual WindowHandle parent(WindowHandle window) const = 0;
    // GetAncestor(GA_ROOT): the top-level window a window belongs to, climbing parents only (an
    // owned pop-up is its own root, never its owner's); kNoWindow for none.
    virtual WindowHandle rootWindow(WindowHandle window) const = 0;
    // The deepest visible window under a screen point, or kNoWindow.
    virtual WindowHandle windowFromPoint(Point screen) const = 0;
    virtual WindowHandle desktopWindow() const = 0;
    // The screen rectangle of the monitor the window is on (MonitorFromWindow: the one with the
    // largest part of the window, the nearest one when it is on none); none for a window that
    // does not exist.
    virtual std::optional<Rect> monitorRect(WindowHandle window) const = 0;

    virtual WindowHandle foregroundWindow() const = 0;
    virtual bool setForegroundWindow(WindowHandle window) = 0;
    // New outer size; the top-left corner stays (SetWindowPos with SWP_NOMOVE | SWP_NOZORDER |
    // SWP_NOOWNERZORDER). Without SWP_NOACTIVATE the platform activates a top-level window it
    // sizes, which brings it to the top of the z-order and makes it the foreground window.
    virtual bool resizeWindow(WindowHandle window, int width, int height) = 0;
};

}  // namespace kivro
