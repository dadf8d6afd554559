#pragma once
// Browser: a browser window on the fake desktop that shows a page, Chrome's by default. The
// top-level window has the browser's class ("Chrome_WidgetWin_1", "MozillaWindowClass",
// "IEFrame"); the page area is its child (Chrome's of class "Chrome_RenderWidgetHostHWND"),
// inside a fixed frame (tab strip and toolbar above, thin borders elsewhere). As in a browser:
// - resizing the window resizes the page area pixel for pixel;
// - the page is shown through a PageView (page_view.h): at the display's dpi times the zoom, and
//   the zoom chords move the zoom along the browser's steps.
//
// What the page shows and does is a PageContent (platform/page_content.h), so any page (a test
// pattern, the game simulator) can be plugged in.

#include <cstdint>
#include <string>

#include "base/bitmap.h"
#include "platform/fake/desktop.h"
#include "platform/fake/page_view.h"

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
inline constexpr char kFirefoxWindowClass[] = "MozillaWindowClass";
inline constexpr char kExplorerWindowClass[] = "IEFrame";
inline constexpr char kExplorerPageClass[] = "Internet Explorer_Server";

inline constexpr ColorRef kBrowserFrameColor = rgb(222, 225, 230);

class Browser : private WindowHandler {
  public:
    // A visible browser window whose outer top-left corner is `topLeft` and whose page area is
    // `pageSize`; it is placed at the top of the z-order but not made foreground.
    Browser(Desktop& desktop, PageContent& content, Point topLeft, Size pageSize,
            const std::string& title, BrowserFrame frame = {},
            BrowserKind kind = BrowserKind::Chrome);
    ~Browser() override;
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    WindowHandle window() const { return window_; }
    WindowHandle page() const { return page_; }
    // The page area's size in screen pixels.
    Size pageSize() const;
    // The zoom in whole percent (Chrome's 66 2/3 % is 67).
    int zoom() const { return view_.zoom(); }
    // The browser's range (Chrome's 25 % to 500 %, Firefox's 30 % to 500 %); other values are
    // brought into it.
    void setZoom(int percent) { view_.setZoom(percent); }
    // The zoom Ctrl+0 goes back to (the browser's default zoom, a user's setting).
    void setDefaultZoom(int percent) { view_.setDefaultZoom(percent); }
    BrowserKind kind() const { return view_.kind(); }
    // How many times Ctrl+0 reached the browser.
    int zoomResets() const { return zoomResets_; }
    const BrowserFrame& frame() const { return frame_; }

  private:
    void paint(WindowHandle window, Bitmap& image) override;
    void mouse(WindowHandle window, MouseMessage message, Point point) override;
    void key(WindowHandle window, uint16_t virtualKey, bool up) override;
    void resized(WindowHandle window, Size outer) override;

    Desktop& desktop_;
    PageContent& content_;
    BrowserFrame frame_;
    WindowHandle window_{};
    WindowHandle page_{};
    PageView view_;
    int zoomResets_ = 0;
};

}  // namespace kivro::fake
