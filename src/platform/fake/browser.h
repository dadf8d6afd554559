#pragma once
// Browser: a Chrome-like browser window on the fake desktop that shows a page. The top-level
// window has the class "Chrome_WidgetWin_1"; the page area is its child of class
// "Chrome_RenderWidgetHostHWND", inside a fixed frame (tab strip and toolbar above, thin
// borders elsewhere). As in Chrome:
// - resizing the window resizes the page area pixel for pixel;
// - the page has a zoom level; Ctrl+0 sets it back to 100 %, Ctrl+Plus and Ctrl+Minus step
//   through Chrome's levels. At zoom z every page pixel shows the content pixel at
//   (x * 100 / z, y * 100 / z), and mouse positions reach the content converted the same way.
//
// What the page shows and does is a PageContent (platform/page_content.h), so any page (a test
// pattern, the game simulator) can be plugged in.

#include <cstdint>
#include <string>

#include "base/bitmap.h"
#include "platform/fake/desktop.h"

namespace kivro::fake {

// The frame around the page area, in pixels.
struct BrowserFrame {
    int left = 8;
    int top = 85;
    int right = 8;
    int bottom = 8;
};

inline constexpr char kChromeWindowClass[] = "Chrome_WidgetWin_1";
inline constexpr char kChromePageClass[] = "Chrome_RenderWidgetHostHWND";
inline constexpr ColorRef kBrowserFrameColor = rgb(222, 225, 230);

// Virtual-key codes of the zoom shortcuts.
inline constexpr uint16_t kVkOemPlus = 0xBB;
inline constexpr uint16_t kVkOemMinus = 0xBD;
inline constexpr uint16_t kVkAdd = 0x6B;
inline constexpr uint16_t kVkSubtract = 0x6D;

class Browser : private WindowHandler {
  public:
    // A visible browser window whose outer top-left corner is `topLeft` and whose page area is
    // `pageSize`; it is placed at the top of the z-order but not made foreground.
    Browser(Desktop& desktop, PageContent& content, Point topLeft, Size pageSize,
            const std::string& title, BrowserFrame frame = {});
    ~Browser() override;
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    WindowHandle window() const { return window_; }
    WindowHandle page() const { return page_; }
    // The page area's size in screen pixels.
    Size pageSize() const;
    int zoom() const { return zoom_; }
    // Chrome's range, 25 % to 500 %; other values are brought into it.
    void setZoom(int percent);
    // How many times Ctrl+0 reached the browser.
    int zoomResets() const { return zoomResets_; }
    const BrowserFrame& frame() const { return frame_; }

  private:
    void paint(WindowHandle window, Bitmap& image) override;
    void mouse(WindowHandle window, MouseMessage message, Point point) override;
    void key(WindowHandle window, uint16_t virtualKey, bool up) override;
    void resized(WindowHandle window, Size outer) override;
    void stepZoom(int direction);

    Desktop& desktop_;
    PageContent& content_;
    BrowserFrame frame_;
    WindowHandle window_{};
    WindowHandle page_{};
    Bitmap contentImage_;  // the page in content pixels, reused between paints
    int zoom_ = 100;
    int zoomResets_ = 0;
};

}  // namespace kivro::fake
