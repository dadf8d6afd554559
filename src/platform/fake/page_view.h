#pragma once
// PageView: how a browser shows a page in its page area. The page is drawn at
// (display dpi / 96) x zoom device pixels per page pixel: pixel for pixel when that product is
// exactly 1, smoothly resampled (each device pixel the average of the page pixels it covers)
// otherwise, and mouse positions reach the page converted back. The zoom moves along the
// browser's own steps: Ctrl+0 sets it back to the default zoom, Ctrl+Plus and Ctrl+Minus (the
// main keys or the keypad's) step up and down.
//
// The in-process browser (browser.h) and the simulator's window both show their page through
// one, so that the reader meets the same pixels in the native tests and under Wine.

#include <cstdint>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "platform/page_content.h"

namespace kivro::fake {

// Which browser: its zoom steps (Internet Explorer takes Chrome's).
enum class BrowserKind { Chrome, Firefox, InternetExplorer };

// Virtual-key codes of the zoom shortcuts' main keys (the keypad's are in the input port).
inline constexpr uint16_t kVkOemPlus = 0xBB;
inline constexpr uint16_t kVkOemMinus = 0xBD;

// What a key pressed with Ctrl does to the zoom.
enum class ZoomKey { None, Reset, In, Out };
ZoomKey zoomKeyOf(uint16_t virtualKey);

class PageView {
  public:
    explicit PageView(BrowserKind kind = BrowserKind::Chrome) : kind_(kind) {}

    BrowserKind kind() const { return kind_; }
    // The zoom in whole percent (Chrome's 66 2/3 % is 67).
    int zoom() const { return (zoom_ + 1) / 3; }
    // The browser's range (Chrome's 25 % to 500 %, Firefox's 30 % to 500 %); other values are
    // brought into it.
    void setZoom(int percent);
    // The zoom Ctrl+0 goes back to: 100 % unless the user chose another in the browser's
    // settings.
    void setDefaultZoom(int percent);
    // Applies a zoom chord; false when the zoom did not change.
    bool apply(ZoomKey key);

    // The page's size in page pixels for a page area of `device` pixels at `dpi`.
    Size pageSize(Size device, int dpi) const;
    // True when the page is drawn one device pixel per page pixel at `dpi`.
    bool plain(int dpi) const;
    // Draws `content` into `device` (the page area) at `dpi`.
    void draw(PageContent& content, Bitmap& device, int dpi);
    // The page point under a device point of the page area at `dpi`.
    Point toPage(Point device, int dpi) const;

  private:
    int scaleNumerator(int dpi) const;

    BrowserKind kind_;
    int zoom_ = 300;  // thirds of a percent, so that 33 1/3 % and 66 2/3 % are exact
    int defaultZoom_ = 300;
    Bitmap page_;  // the page in page pixels, reused between draws
};

}  // namespace kivro::fake
