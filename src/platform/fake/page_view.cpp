/*
 * Turns a page area's device size, its dpi and a zoom into drawn pixels, and mouse points back
 * into page points. Both directions use one integer ratio, dpi times zoom over kUnitScale, so
 * drawing and hit positions agree as long as the caller passes the same dpi to each. Zoom changes
 * come in through setZoom or as a key that apply moves along the browser's table. Drawing renders
 * the content at page size into a kept bitmap, then copies or resamples it into the target.
 */
#include "platform/fake/page_view.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/fake/desktop.h"
#include "platform/ports/input_device.h"

namespace kivro::fake {
namespace {

// Zoom steps in thirds of a percent.
constexpr int kChromeZoomSteps[] = {75,  100, 150, 200, 225, 240, 270,  300, 330,
                                    375, 450, 525, 600, 750, 900, 1200, 1500};
// Whole percents here: 201 is 67 %, where Chrome's table has 200 for 66 2/3 %. Both tables must
// stay ascending, because apply searches them by bisection and setZoom takes the ends as limits.
constexpr int kFirefoxZoomSteps[] = {90,  150, 201, 240, 270, 300, 330,  360,
                                     399, 450, 510, 600, 720, 900, 1200, 1500};
// dpi x zoom (thirds of a percent) at one device pixel per page pixel: 96 x 300.
constexpr int kUnitScale = 96 * 300;

std::span<const int> zoomSteps(BrowserKind kind) {
    if (kind == BrowserKind::Firefox) return kFirefoxZoomSteps;
    return kChromeZoomSteps;
}

// The step nearest to `thirds` (the lower one of two as near).
int nearestStep(BrowserKind kind, int thirds) {
    const std::span<const int> steps = zoomSteps(kind);
    int best = steps.front();
    for (int s : steps)
        if (std::abs(s - thirds) < std::abs(best - thirds)) best = s;
    return best;
}

// Page pixels a length of device pixels shows at scale num / kUnitScale, rounded up.
int contentLength(int devicePixels, int num) {
    // Widened to 64 bits because the product passes the int range above 74565 pixels. 100 pixels
    // at 96 dpi and 150 % (num 43200) give 66.67, so 67: the last device pixel still has page
    // under it.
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

// Ctrl itself is not looked at here, so the caller has to check that it is held.
ZoomKey zoomKeyOf(uint16_t virtualKey) {
    switch (virtualKey) {
        case kVkKey0:
            return ZoomKey::Reset;
        case kVkOemPlus:
        case kVkAdd:
            return ZoomKey::In;
        case kVkOemMinus:
        case kVkSubtract:
            return ZoomKey::Out;
        default:
            return ZoomKey::None;
    }
}

void PageView::setZoom(int percent) {
    const std::span<const int> steps = zoomSteps(kind_);
    // Clamped but not moved to a step: 85 % stays at 255, between Chrome's 240 and 270.
    zoom_ = std::clamp(percent * 3, steps.front(), steps.back());
}

void PageView::setDefaultZoom(int percent) {
    // Snapped to a step, unlike setZoom; the current zoom stays as it is until a Reset.
    defaultZoom_ = nearestStep(kind_, percent * 3);
}

bool PageView::apply(ZoomKey key) {
    const int before = zoom_;
    const std::span<const int> steps = zoomSteps(kind_);
    // First step not below the zoom. From an off-step 255 in Chrome this is 270, so In takes it as
    // it is and Out takes the one before, 240.
    auto level = std::lower_bound(steps.begin(), steps.end(), zoom_);
    switch (key) {
        case ZoomKey::Reset:
            zoom_ = defaultZoom_;
            break;
        case ZoomKey::In:
            // Already on a step, so move past it; at the last step this reaches the end and the
            // zoom stays.
            if (level != steps.end() && *level == zoom_) ++level;
            if (level != steps.end()) zoom_ = *level;
            break;
        case ZoomKey::Out:
            if (level != steps.begin()) zoom_ = *(level - 1);
            break;
        case ZoomKey::None:
            break;
    }
    return zoom_ != before;
}

int PageView::scaleNumerator(int dpi) const {
    // At least 1 dpi, so the divisions by this number never meet a zero.
    return std::max(1, dpi) * zoom_;
}

Size PageView::pageSize(Size device, int dpi) const {
    const int num = scaleNumerator(dpi);
    return {contentLength(std::max(0, device.width), num),
            contentLength(std::max(0, device.height), num)};
}

bool PageView::plain(int dpi) const {
    // Holds for other pairs than 96 dpi at 100 %, such as 192 dpi at 50 %: 192 x 150 is also
    // 28800.
    return scaleNumerator(dpi) == kUnitScale;
}

Point PageView::toPage(Point device, int dpi) const {
    const int64_t num = scaleNumerator(dpi);
    return {static_cast<int>(device.x * int64_t{kUnitScale} / num),
            static_cast<int>(device.y * int64_t{kUnitScale} / num)};
}

void PageView::draw(PageContent& content, Bitmap& image, int dpi) {
    const int num = scaleNumerator(dpi);
    const Size size = pageSize(image.size(), dpi);
    if (page_.size() != size) page_ = Bitmap(size.width, size.height);
    if (page_.empty()) return;
    // The bitmap keeps the previous draw's pixels, so whatever the content leaves unpainted must
    // be reset to white.
    fillRect(page_, Rect{0, 0, size.width, size.height}, rgb(255, 255, 255));
    content.draw(page_);
    // At this scale the page size equals the image size, so rows can be copied whole.
    if (num == kUnitScale) {
        for (int y = 0; y < image.height(); ++y)
            std::copy(page_.row(y), page_.row(y) + 3 * static_cast<size_t>(image.width()),
                      image.row(y));
        return;
    }
    // Each device pixel the area-weighted average of the page pixels it covers.
    const std::vector<Tap> xs = taps(image.width(), size.width, num);
    const std::vector<Tap> ys = taps(image.height(), size.height, num);
    // One output row at full page width, three channels per pixel: page rows are blended into it
    // first, then its columns into device pixels. Floats hold the sums so that rounding happens
    // only once, at the end.
    std::vector<float> line(3 * static_cast<size_t>(size.width));
    for (int y = 0; y < image.height(); ++y) {
        const Tap& ty = ys[static_cast<size_t>(y)];
        std::fill(line.begin(), line.end(), 0.0f);
        for (size_t k = 0; k < ty.weights.size(); ++k) {
            const uint8_t* from = page_.row(ty.from + static_cast<int>(k));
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

}  // namespace kivro::fake
