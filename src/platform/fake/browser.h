#pragma once
// Browser: a browser window on the fake desktop that shows a page, Chrome's by default. The
// top-level window has the browser's class ("Chrome_WidgetWin_1", "MozillaWindowClass",
// "IEFrame"); the page area is its child (Chrome's of class "Chrome_RenderWidgetHostHWND"),
// inside a fixed frame (tab strip and toolbar above, thin borders elsewhere). As in a browser:
// - resizing the window resizes the page area pixel for pixel;
// - the page is drawn at (display dpi / 96) x its zoom device pixels per page pixel: pixel for
//   pixel when that product is exactly 1, smoothly resampled (each device pixel the average of
//   the page pixels it covers) otherwise; mouse positions reach the content converted back;
// - the zoom moves along the browser's own steps: Ctrl+0 sets it back to 100 %, Ctrl+Plus and
//   Ctrl+Minus (the main keys or the keypad's) step up and down.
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
inline constexpr char kFirefoxWindowClass[] = "MozillaWindowClass";
inline constexpr char kExplorerWindowClass[] = "IEFrame";
inline constexpr char kExplorerPageClass[] = "Internet Explorer_Server";

// Which browser the window plays: its classes and its zoom steps (Internet Explorer takes
// Chrome's steps).
enum class BrowserKind { Chrome, Firefox, InternetExplorer };
inline constexpr ColorRef kBrowserFrameColor = rgb(222, 225, 230);

// Virtual-key codes of the zoom shortcuts.
inline constexpr uint16_t kVkOemPlus = 0xBB;
inline constexpr uint16_t kVkOemMinus = 0xBD;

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
    int zoom() const { return (zoom_ + 1) / 3; }
    // The browser's range (Chrome's 25 % to 500 %, Firefox's 30 % to 500 %); other values are
    // brought into it.
    void setZoom(int percent);
    BrowserKind kind() const { return kind_; }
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
    // Device pixels per page pixel, as dpi x zoom_ over kUnitScale.
    int scaleNumerator() const;

    BrowserKind kind_;
    Bitmap contentImage_;  // the page in content pixels, reused between paints
    int zoom_ = 300;       // thirds of a percent, so that 33 1/3 % and 66 2/3 % are exact
    int zoomResets_ = 0;
};

}  // namespace kivro::fake
