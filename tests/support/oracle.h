#pragma once
// Plain implementations of the search rules, written from their definitions for the tests to
// compare the production code with: every candidate in raster order, the template's rows from the
// top, each row from the left, one pixel at a time.

#include "base/bitmap.h"
#include "base/geometry.h"

namespace kivro::test {

inline bool oraclePixelMatches(ColorRef image, ColorRef templ, int tolerance) {
    auto near = [tolerance](int a, int b) { return (a > b ? a - b : b - a) <= tolerance; };
    return near(blueOf(image), blueOf(templ)) && near(greenOf(image), greenOf(templ)) &&
           near(redOf(image), redOf(templ));
}

// mismatchPercent < 0 means the exact search (the first mismatch rejects).
inline bool oracleFindTemplate(const Bitmap& image, const Bitmap& templ, Point& out, int tolerance,
                               int mismatchPercent = -1) {
    const int W = image.width(), H = image.height(), w = templ.width(), h = templ.height();
    if (image.empty() || templ.empty() || w > W || h > H) return false;
    int allowed = 0;
    if (mismatchPercent >= 0) {
        const float product =
            (static_cast<float>(mismatchPercent) / 100.0f) * static_cast<float>(w * h);
        allowed = product >= static_cast<float>(w * h) ? w * h : static_cast<int>(product);
    }
    for (int y0 = 0; y0 <= H - h; ++y0) {
        for (int x0 = 0; x0 <= W - w; ++x0) {
            int count = 0;
            bool rejected = false;
            for (int r = 0; r < h && !rejected; ++r) {
                for (int i = 0; i < w; ++i) {
                    if (oraclePixelMatches(image.pixel(x0 + i, y0 + r), templ.pixel(i, r),
                                           tolerance))
                        continue;
                    if (++count > allowed) {
                        rejected = true;
                        break;
                    }
                }
            }
            if (!rejected) {
                out = {x0 + w / 2, y0 + h / 2};
                return true;
            }
        }
    }
    return false;
}

}  // namespace kivro::test
