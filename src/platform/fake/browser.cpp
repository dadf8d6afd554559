#include "platform/fake/browser.h"

#include <algorithm>
#include <iterator>

namespace kivro::fake {
namespace {

constexpr int kZoomLevels[] = {25,  33,  50,  67,  75,  80,  90,  100, 110,
                               125, 150, 175, 200, 250, 300, 400, 500};

int contentLength(int pagePixels, int zoom) {
    return (pagePixels * 100 + zoom - 1) / zoom;
}

}  // namespace

Browser::Browser(Desktop& desktop, PageContent& content, Point topLeft, Size pageSize,
                 const std::string& title, BrowserFrame frame)
    : desktop_(desktop), content_(content), frame_(frame) {
    WindowSpec outer;
    outer.className = kChromeWindowClass;
    outer.title = title;
    outer.rect = Rect{topLeft.x, topLeft.y, topLeft.x + frame.left + pageSize.width + frame.right,
                      topLeft.y + frame.top + pageSize.height + frame.bottom};
    outer.background = kBrowserFrameColor;
    window_ = desktop_.createWindow(outer, this);
    WindowSpec page;
    page.className = kChromePageClass;
    page.rect =
        Rect{frame.left, frame.top, frame.left + pageSize.width, frame.top + pageSize.height};
    page_ = desktop_.createChild(window_, page, this);
}

Browser::~Browser() {
    desktop_.destroyWindow(window_);
}

Size Browser::pageSize() const {
    const auto r = desktop_.windowRect(page_);
    return r ? Size{r->right - r->left, r->bottom - r->top} : Size{};
}

void Browser::paint(WindowHandle window, Bitmap& image) {
    if (window != page_) return;
    const int width = contentLength(image.width(), zoom_);
    const int height = contentLength(image.height(), zoom_);
    Bitmap& content = contentImage_;
    if (content.width() != width || content.height() != height) content = Bitmap(width, height);
    if (content.empty()) return;
    fillRect(content, Rect{0, 0, width, height}, rgb(255, 255, 255));
    content_.draw(content);
    // Nearest content pixel for every page pixel (the same bytes at 100 %).
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* from = content.row(y * 100 / zoom_);
        uint8_t* to = image.row(y);
        if (zoom_ == 100) {
            std::copy(from, from + 3 * static_cast<size_t>(image.width()), to);
            continue;
        }
        for (int x = 0; x < image.width(); ++x) {
            const uint8_t* p = from + 3 * static_cast<size_t>(x * 100 / zoom_);
            std::copy(p, p + 3, to + 3 * static_cast<size_t>(x));
        }
    }
}

void Browser::mouse(WindowHandle window, MouseMessage message, Point point) {
    if (window != page_) return;
    content_.mouse(message, Point{point.x * 100 / zoom_, point.y * 100 / zoom_});
}

void Browser::key(WindowHandle, uint16_t virtualKey, bool up) {
    if (desktop_.isDown(kVkControl) && virtualKey != kVkControl) {
        if (up) return;
        if (virtualKey == kVkKey0) {
            zoom_ = 100;
            ++zoomResets_;
            return;
        }
        if (virtualKey == kVkOemPlus || virtualKey == kVkAdd) return stepZoom(+1);
        if (virtualKey == kVkOemMinus || virtualKey == kVkSubtract) return stepZoom(-1);
    }
    content_.key(virtualKey, up);
}

void Browser::setZoom(int percent) {
    zoom_ = std::clamp(percent, kZoomLevels[0], std::end(kZoomLevels)[-1]);
}

void Browser::stepZoom(int direction) {
    const int* level = std::lower_bound(std::begin(kZoomLevels), std::end(kZoomLevels), zoom_);
    if (direction > 0) {
        if (level != std::end(kZoomLevels) && *level == zoom_) ++level;
        if (level != std::end(kZoomLevels)) zoom_ = *level;
    } else if (level != std::begin(kZoomLevels)) {
        zoom_ = *(level - 1);
    }
}

void Browser::resized(WindowHandle window, Size outer) {
    if (window != window_) return;
    desktop_.setWindowRect(
        page_, Rect{frame_.left, frame_.top, std::max(frame_.left, outer.width - frame_.right),
                    std::max(frame_.top, outer.height - frame_.bottom)});
}

}  // namespace kivro::fake
