/*
 * Puts a frame window and a child page window on the desktop and serves as the handler of both,
 * telling them apart by handle. The page's painting and mouse input pass through the view to the
 * content, while keys are first checked for zoom chords. Resizing the frame recomputes the child's
 * rectangle. The desktop and the content are held by reference and must stay alive as long as the
 * browser.
 */
#include "platform/fake/browser.h"

#include <algorithm>

namespace kivro::fake {
Browser::Browser(Desktop& desktop, PageContent& content, Point topLeft, Size pageSize,
                 const std::string& title, BrowserFrame frame, BrowserKind kind)
    : desktop_(desktop), content_(content), frame_(frame), view_(kind) {
    WindowSpec outer;
    outer.className = kind == BrowserKind::Firefox            ? kFirefoxWindowClass
                      : kind == BrowserKind::InternetExplorer ? kExplorerWindowClass
                                                              : kChromeWindowClass;
    outer.title = title;
    // A 1000 x 700 page at (100, 50) in the default frame gives an outer rectangle from (100, 50)
    // to (1116, 843).
    outer.rect = Rect{topLeft.x, topLeft.y, topLeft.x + frame.left + pageSize.width + frame.right,
                      topLeft.y + frame.top + pageSize.height + frame.bottom};
    outer.background = kBrowserFrameColor;
    window_ = desktop_.createWindow(outer, this);
    WindowSpec page;
    page.className = kind == BrowserKind::Firefox            ? kFirefoxWindowClass
                     : kind == BrowserKind::InternetExplorer ? kExplorerPageClass
                                                             : kChromePageClass;
    page.rect =
        Rect{frame.left, frame.top, frame.left + pageSize.width, frame.top + pageSize.height};
    page_ = desktop_.createChild(window_, page, this);
}

Browser::~Browser() {
    // The page child goes with it, so neither window is left pointing at this handler.
    desktop_.destroyWindow(window_);
}

Size Browser::pageSize() const {
    const auto r = desktop_.windowRect(page_);
    return r ? Size{r->right - r->left, r->bottom - r->top} : Size{};
}

void Browser::paint(WindowHandle window, Bitmap& image) {
    if (window == page_) view_.draw(content_, image, desktop_.displayDpi());
}

void Browser::mouse(WindowHandle window, MouseMessage message, Point point) {
    if (window == page_) content_.mouse(message, view_.toPage(point, desktop_.displayDpi()));
}

void Browser::key(WindowHandle, uint16_t virtualKey, bool up) {
    // The desktop updates its held keys before calling, so Ctrl's own release arrives with Ctrl
    // already up and goes to the content. The release of another key under Ctrl stops here.
    if (desktop_.isDown(kVkControl) && virtualKey != kVkControl) {
        if (up) return;
        const ZoomKey zoom = zoomKeyOf(virtualKey);
        if (zoom != ZoomKey::None) {
            if (zoom == ZoomKey::Reset) ++zoomResets_;
            view_.apply(zoom);
            return;
        }
    }
    content_.key(virtualKey, up);
}

void Browser::resized(WindowHandle window, Size outer) {
    if (window != window_) return;
    // The page never gets a negative size: an outer width of 10 with 8-pixel borders puts both its
    // edges at 8.
    desktop_.setWindowRect(
        page_, Rect{frame_.left, frame_.top, std::max(frame_.left, outer.width - frame_.right),
                    std::max(frame_.top, outer.height - frame_.bottom)});
}

}  // namespace kivro::fake
