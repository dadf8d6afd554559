/*
 * Declares an adapter that passes window queries and two window changes to user32 and adds no
 * fields of its own. Where there is no window, text comes back empty, the style as zero and
 * rectangles as nullopt.
 */
#pragma once
// The window manager port over user32.

#include "platform/ports/window_manager.h"

namespace kivro::win32 {

class Win32WindowManager : public WindowManager {
  public:
    std::vector<WindowHandle> topLevelWindows() const override;
    std::vector<WindowHandle> childWindows(WindowHandle parent) const override;
    bool isWindow(WindowHandle window) const override;
    // Goes by the visible style of the window and its parents, so a window fully covered by others
    // still counts as visible.
    bool isVisible(WindowHandle window) const override;
    bool isIconic(WindowHandle window) const override;
    std::string windowText(WindowHandle window, int maxChars) const override;
    std::string className(WindowHandle window, int maxChars) const override;
    uint32_t style(WindowHandle window) const override;
    std::optional<Rect> windowRect(WindowHandle window) const override;
    WindowHandle parent(WindowHandle window) const override;
    WindowHandle rootWindow(WindowHandle window) const override;
    // The result can be a child control; rootWindow leads from it to the top-level window.
    WindowHandle windowFromPoint(Point screen) const override;
    WindowHandle desktopWindow() const override;
    std::optional<Rect> monitorRect(WindowHandle window) const override;
    WindowHandle foregroundWindow() const override;
    bool setForegroundWindow(WindowHandle window) override;
    bool resizeWindow(WindowHandle window, int width, int height) override;
};

}  // namespace kivro::win32
