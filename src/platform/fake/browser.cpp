#include "platform/fake/browser.h"

#include <algorithm>
#include <span>
#include <vector>

namespace kivro::fake {
namespace {

// Zoom steps in thirds of a percent.
constexpr int kChromeZoomSteps[] = {75,  100, 150, 200, 225, 240, 270,  300, 330,
                                    375, 450, 525, 600, 750, 900, 1200, 1500};
constexpr int kFirefoxZoomSteps[] = {90,  150, 201, 240, 270, 300, 330,  360,
                                     399, 450, 510, 600, 720, 900, 1200, 1500};
// dpi x zoom (thirds of a percent) at one device pixel per page pixel: 96 x 300.
constexpr int kUnitScale = 96 * 300;

std::span<const int> zoomSteps(BrowserKind kind) {
    if (kind == BrowserKind::Firefox) return kFirefoxZoomSteps;
    return kChromeZoomSteps;
}

// Page pixels a length of device pixels shows at scale num / kUnitScale, rounded up.
int contentLength(int devicePixels, int num) {
    return static_cast<int>((static_cast<int64_t>(devicePixels) * kUnitScale + num - 1) / num);
}

// One device pixel's share of the page pixels it covers along one axis.
struct Tap {
    int from = 0;
    std::vector<float> weights;
};

// Device pixel d covers page pixels [d / s, (d + 1) / s), s = num / kUnitScale.
std::vector<Tap> taps(int devicePixels, int pagePixels, int num) {
    std::vector<Tap> out(static_cast<size_t>(devicePixels));
    const double unit = static_cast<double>(kUnitScale) / num;
    for (int d = 0; d < devicePixels; ++d) {
        const double lo = d * unit, hi = (d + 1) * unit;
        Tap& t = out[static_cast<size_t>(d)];
        t.from = std::min(static_cast<int>(lo), pagePixels - 1);
        for (int p = t.from; p < pagePixels && p < hi; ++p) {
            const double w = std::min<double>(hi, p + 1) - std::max<double>(lo, p);
            if (w > 0)
                t.weights.push_back(static_cast<float>(w / unit));
            else if (t.weights.empty())
                ++t.from;
        }
        if (t.weights.empty()) t.weights.push_back(1.0f);
    }
    return out;
}

}  // namespace

Browser::Browser(Desktop& desktop, PageContent& content, Point topLeft, Size pageSize,
                 const std::string& title, BrowserFrame frame, BrowserKind kind)
    : desktop_(desktop), content_(content), frame_(frame), kind_(kind) {
    WindowSpec outer;
    outer.className = kind == BrowserKind::Firefox            ? kFirefoxWindowClass
                      : kind == BrowserKind::InternetExplorer ? kExplorerWindowClass
                                                              : kChromeWindowClass;
    outer.title = title;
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
    desktop_.destroyWindow(window_);
}

Size Browser::pageSize() const {
    const auto r = desktop_.windowRect(page_);
    return r ? Size{r->right - r->left, r->bottom - r->top} : Size{};
}

int Browser::scaleNumerator() const {
    return std::max(1, desktop_.displayDpi()) * zoom_;
}

void Browser::paint(WindowHandle window, Bitmap& image) {
    if (window != page_) return;
    const int num = scaleNumerator();
    const int width = contentLength(image.width(), num);
    const int height = contentLength(image.height(), num);
    Bitmap& content = contentImage_;
    if (content.width() != width || content.height() != height) content = Bitmap(width, height);
    if (content.empty()) return;
    fillRect(content, Rect{0, 0, width, height}, rgb(255, 255, 255));
    content_.draw(content);
    if (num == kUnitScale) {
        for (int y = 0; y < image.height(); ++y)
            std::copy(content.row(y), content.row(y) + 3 * static_cast<size_t>(image.width()),
                      image.row(y));
        return;
    }
    // Each device pixel the area-weighted average of the page pixels it covers.
    const std::vector<Tap> xs = taps(image.width(), width, num);
    const std::vector<Tap> ys = taps(image.height(), height, num);
    std::vector<float> line(3 * static_cast<size_t>(width));
    for (int y = 0; y < image.height(); ++y) {
        const Tap& ty = ys[static_cast<size_t>(y)];
        std::fill(line.begin(), line.end(), 0.0f);
        for (size_t k = 0; k < ty.weights.size(); ++k) {
            const uint8_t* from = content.row(ty.from + static_cast<int>(k));
            const float w = ty.weights[k];
            for (size_t i = 0; i < line.size(); ++i)
                line[i] += w * from[i];
        }
        uint8_t* to = image.row(y);
        for (int x = 0; x < image.width(); ++x) {
            const Tap& tx = xs[static_cast<size_t>(x)];
            float sum[3] = {0, 0, 0};
            for (size_t k = 0; k < tx.weights.size(); ++k) {
                const float* p = &line[3 * static_cast<size_t>(tx.from + static_cast<int>(k))];
                for (int c = 0; c < 3; ++c)
                    sum[c] += tx.weights[k] * p[c];
            }
            for (int c = 0; c < 3; ++c)
                to[3 * x + c] = static_cast<uint8_t>(std::clamp(sum[c] + 0.5f, 0.0f, 255.0f));
        }
    }
}

void Browser::mouse(WindowHandle window, MouseMessage message, Point point) {
    if (window != page_) return;
    const int64_t num = scaleNumerator();
    content_.mouse(message, Point{static_cast<int>(point.x * int64_t{kUnitScale} / num),
                                  static_cast<int>(point.y * int64_t{kUnitScale} / num)});
}

void Browser::key(WindowHandle, uint16_t virtualKey, bool up) {
    if (desktop_.isDown(kVkControl) && virtualKey != kVkControl) {
        if (up) return;
        if (virtualKey == kVkKey0) {
            zoom_ = 300;
            ++zoomResets_;
            return;
        }
        if (virtualKey == kVkOemPlus || virtualKey == kVkAdd) return stepZoom(+1);
        if (virtualKey == kVkOemMinus || virtualKey == kVkSubtract) return stepZoom(-1);
    }
    content_.key(virtualKey, up);
}

void Browser::setZoom(int percent) {
    const std::span<const int> steps = zoomSteps(kind_);
    zoom_ = std::clamp(percent * 3, steps.front(), steps.back());
}

void Browser::stepZoom(int direction) {
    const std::span<const int> steps = zoomSteps(kind_);
    auto level = std::lower_bound(steps.begin(), steps.end(), zoom_);
    if (direction > 0) {
        if (level != steps.end() && *level == zoom_) ++level;
        if (level != steps.end()) zoom_ = *level;
    } else if (level != steps.begin()) {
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
