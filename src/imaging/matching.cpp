/*
 * Finds templates and single colours in images and reduces images to two colours, for Bitmap and
 * DibImage input alike. The template searches all end in searchTemplate, whose corner position is
 * then moved to the centre; exact and fuzzy forms differ in the mismatch allowance they pass. The
 * colour searches share one scan that fetches pixels through a callback, which hides the row order
 * of the image type. Indexed images branch off early, since the template search cannot view them
 * directly. No state is kept between calls.
 */
#include "imaging/matching.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "imaging/template_search.h"

namespace kivro {

// Channels are judged separately, not summed: at tolerance 10, a difference of 10 in all three
// matches, while 11 in one does not. A negative tolerance matches nothing, not even equal colours.
bool colorsMatch(ColorRef a, ColorRef b, int tolerance) {
    return std::abs(redOf(a) - redOf(b)) <= tolerance &&
           std::abs(greenOf(a) - greenOf(b)) <= tolerance &&
           std::abs(blueOf(a) - blueOf(b)) <= tolerance;
}

namespace {

bool findTopLeftToCentre(PixelView image, PixelView templ, int tolerance, int allowed, Point& out) {
    Point topLeft;
    if (!searchTemplate(image, templ, tolerance, allowed, topLeft)) return false;
    // Integer division: a 41 x 20 template found at (100, 50) gives (120, 60).
    out = {topLeft.x + templ.width / 2, topLeft.y + templ.height / 2};
    return true;
}

// Indexed images are compared by their colours, exactly.
bool findIndexed(const DibImage& image, const DibImage& templ, Point& out) {
    // Both are converted even if only one has a palette, because viewOf gives an empty view for an
    // indexed image and equal indices may stand for different colours.
    const Bitmap imageColors = image.toBitmap();
    const Bitmap templColors = templ.toBitmap();
    return findTopLeftToCentre(viewOf(imageColors), viewOf(templColors), 0, 0, out);
}

}  // namespace

bool findTemplate(const Bitmap& image, const Bitmap& templ, Point& out, int tolerance) {
    return findTopLeftToCentre(viewOf(image), viewOf(templ), tolerance, 0, out);
}

bool findTemplateFuzzy(const Bitmap& image, const Bitmap& templ, Point& out, int mismatchPercent,
                       int tolerance) {
    if (templ.empty()) return false;
    // Widened before multiplying. The result is cut, not rounded: 3 percent of 41 x 20 pixels is
    // 24.6, so 24 may differ.
    const int allowed = allowedMismatches(mismatchPercent, int64_t{templ.width()} * templ.height());
    return findTopLeftToCentre(viewOf(image), viewOf(templ), tolerance, allowed, out);
}

bool findTemplate(const DibImage& image, const DibImage& templ, Point& out, int tolerance) {
    if (image.empty() || templ.empty()) return false;
    // Has to come before viewOf, whose empty view of an indexed image would make the search fail.
    if (image.isIndexed() || templ.isIndexed()) return findIndexed(image, templ, out);
    return findTopLeftToCentre(viewOf(image), viewOf(templ), tolerance, 0, out);
}

bool findTemplateFuzzy(const DibImage& image, const DibImage& templ, Point& out,
                       int mismatchPercent, int tolerance) {
    if (image.empty() || templ.empty()) return false;
    if (image.isIndexed() || templ.isIndexed()) return findIndexed(image, templ, out);
    const int allowed = allowedMismatches(mismatchPercent, int64_t{templ.width()} * templ.height());
    return findTopLeftToCentre(viewOf(image), viewOf(templ), tolerance, allowed, out);
}

namespace {

// The scan of findColorPixel over any pixel source: colorAt(x, y) with y from the top.
template <typename ColorAt>
bool scanColorPixel(int32_t width, int32_t height, ColorAt colorAt, ColorRef color, Point& out,
                    int left, int top, int right, int bottom, int mode, int direction,
                    bool inclusive, int tolerance) {
    // Widened so that right + 1 cannot overflow.
    int64_t l = left, t = top, r = right, b = bottom;
    // From here on right and bottom are exclusive: columns 10 to 12 inclusive become [10, 13).
    if (inclusive) {
        ++r;
        ++b;
    }
    // Clamping first lets the equality test below also catch starts beyond the edge: left 900 in
    // an 800 wide image becomes 800.
    l = std::min<int64_t>(l, width);
    t = std::min<int64_t>(t, height);
    r = std::min<int64_t>(r, width);
    b = std::min<int64_t>(b, height);
    if (l == width || t == height) return false;
    // Rows and columns before the image hold no pixels.
    l = std::max<int64_t>(l, 0);
    t = std::max<int64_t>(t, 0);
    // The loops use x == -1 as "nothing found yet", which no real hit can produce once l is at
    // least 0.
    out = {-1, -1};
    auto hit = [&](int64_t x, int64_t y) {
        return colorsMatch(colorAt(static_cast<int32_t>(x), static_cast<int32_t>(y)), color,
                           tolerance);
    };
    if (mode == 0 && (direction == 0 || direction == 1)) {
        // Every row is visited, since a later one may hold a match further out. The strict
        // comparison keeps the upper pixel on a tie: hits at (5, 2) and (5, 7) give (5, 2).
        for (int64_t y = t; y < b; ++y)
            for (int64_t x = l; x < r; ++x)
                if (hit(x, y) && (out.x == -1 || (direction == 0 ? x < out.x : x > out.x)))
                    out = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    } else if (mode == 1 && direction == 0) {
        // The break leaves only the inner loop; the test on out.x stops the rows.
        for (int64_t y = t; y < b && out.x == -1; ++y)
            for (int64_t x = l; x < r; ++x)
                if (hit(x, y)) {
                    out = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
                    break;
                }
    } else if (mode == 1 && direction == 1) {
        // y must be signed: when t is 0 the loop ends by reaching -1. Columns still run left to
        // right.
        for (int64_t y = b - 1; y >= t && out.x == -1; --y)
            for (int64_t x = l; x < r; ++x)
                if (hit(x, y)) {
                    out = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
                    break;
                }
    }
    return out.x != -1;
}

}  // namespace

bool findColorPixel(const Bitmap& image, ColorRef color, Point& out, int left, int top, int right,
                    int bottom, int mode, int direction, bool inclusive, int tolerance) {
    if (image.empty()) return false;
    return scanColorPixel(
        image.width(), image.height(), [&](int32_t x, int32_t y) { return image.pixel(x, y); },
        color, out, left, top, right, bottom, mode, direction, inclusive, tolerance);
}

bool findColorPixel(const DibImage& image, ColorRef color, Point& out, int left, int top, int right,
                    int bottom, int mode, int direction, bool inclusive, int tolerance) {
    if (image.empty()) return false;
    // The DibImage rows count from the bottom, so with a height of 100 the scan's row 0 is read
    // from row 99.
    const int32_t h = image.height();
    return scanColorPixel(
        image.width(), h,
        [&](int32_t x, int32_t y) { return toColorRef(image.pixelColor(x, h - 1 - y)); }, color,
        out, left, top, right, bottom, mode, direction, inclusive,
        image.isIndexed() ? 0 : tolerance);
}

bool isolateColor(const Bitmap& image, ColorRef keep, ColorRef other, Bitmap& out, int tolerance) {
    // Built apart from `out`, which may be the image still being read.
    Bitmap result(image.width(), image.height());
    int64_t kept = 0;
    for (int32_t y = 0; y < result.height(); ++y) {
        for (int32_t x = 0; x < result.width(); ++x) {
            const bool match = colorsMatch(image.pixel(x, y), keep, tolerance);
            kept += match;
            result.setPixel(x, y, match ? keep : other);
        }
    }
    out = std::move(result);
    return kept > 0;
}

bool isolateColor(const DibImage& image, ColorRef keep, ColorRef other, Bitmap& out,
                  int tolerance) {
    if (!image.isIndexed()) {
        const Bitmap colours = image.toBitmap();
        return isolateColor(colours, keep, other, out, tolerance);
    }
    DibImage twoColour;
    twoColour.create(image.width(), image.height(), image.bitsPerPixel());
    // Set before any pixel is written, because setPixelColor picks from this palette; a `keep` it
    // lacks comes out as the nearest entry.
    twoColour.setPalette(image.palette());
    int64_t kept = 0;
    // No row flip is needed here, as reading and writing use the same coordinates.
    for (int32_t y = 0; y < image.height(); ++y) {
        for (int32_t x = 0; x < image.width(); ++x) {
            const bool match = colorsMatch(toColorRef(image.pixelColor(x, y)), keep, tolerance);
            kept += match;
            twoColour.setPixelColor(x, y, match ? keep : other);
        }
    }
    out = twoColour.toBitmap();
    // Counts source pixels that passed the test, so it holds even if the palette maps `keep` and
    // `other` to one entry.
    return kept > 0;
}

}  // namespace kivro
