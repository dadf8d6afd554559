#include "imaging/capture.h"

#include <algorithm>
#include <cstring>

namespace kivro {
namespace {

// The size of an inclusive rectangle, or nothing when it has no pixels or is too large; computed
// in 64 bits because rectangles come from outside.
bool rectSize(int left, int top, int right, int bottom, int32_t& width, int32_t& height) {
    const int64_t w = int64_t{right} - left + 1;
    const int64_t h = int64_t{bottom} - top + 1;
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return false;
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

}  // namespace

Bitmap cropBitmap(const Bitmap& source, int left, int top, int right, int bottom) {
    int32_t width = 0, height = 0;
    if (!rectSize(left, top, right, bottom, width, height)) return {};
    Bitmap out(width, height);
    if (out.empty()) return out;
    // The part of the rectangle inside the source, in source coordinates.
    const int64_t x0 = std::max<int64_t>(left, 0);
    const int64_t y0 = std::max<int64_t>(top, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{left} + width, source.width());
    const int64_t y1 = std::min<int64_t>(int64_t{top} + height, source.height());
    if (x0 >= x1 || y0 >= y1) return out;
    const size_t bytes = 3 * static_cast<size_t>(x1 - x0);
    for (int64_t y = y0; y < y1; ++y) {
        std::memcpy(out.row(static_cast<int32_t>(y - top)) + 3 * (x0 - left),
                    source.row(static_cast<int32_t>(y)) + 3 * x0, bytes);
    }
    return out;
}

Size bitmapSize(const Bitmap& bitmap) {
    return bitmap.size();
}

Bitmap captureScreenRegion(ScreenCapture& screen, WindowHandle window, int left, int top, int right,
                           int bottom, bool* ok) {
    int32_t width = 0, height = 0;
    bool copied = false;
    Bitmap out;
    if (rectSize(left, top, right, bottom, width, height)) {
        out = screen.copyScreen(window, Rect{left, top, right, bottom}, copied);
        // A port that hands back another size has not made the copy asked for.
        if (out.width() != width || out.height() != height) {
            out = Bitmap();
            copied = false;
        }
    }
    if (ok) *ok = copied;
    return out;
}

bool snapshotWindow(ScreenCapture& screen, WindowHandle window, Bitmap& snapshot) {
    const auto rect = screen.windowRect(window);
    snapshot = Bitmap();
    if (!rect) return false;
    bool ok = false;
    snapshot = captureScreenRegion(screen, screen.desktopWindow(), rect->left, rect->top,
                                   rect->right, rect->bottom, &ok);
    if (!ok) snapshot = Bitmap();
    return ok;
}

}  // namespace kivro
