/*
 * Turns shapes, gradients and pixel-font text into single-pixel writes on a bitmap. Hard-edged
 * drawing goes through set, which overwrites; smooth shapes work out how much of a pixel they
 * cover, from 0 to 1, and pass that to blend as alpha. Both add the origin and then test the clip,
 * so the drawing loops can run past the visible area. disc is built on ring, star on polygon and
 * captionCentred on caption. A painter keeps no drawing state between calls, so what is drawn
 * later lies over what is already in the image.
 */
#include "sim/painter.h"

#include <algorithm>
#include <cmath>

namespace kivro::sim {

namespace {
// Plain arithmetic only (square roots are exact everywhere), so that a picture comes out the same
// with every compiler and run-time library.
double distance(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}
// Rounds to nearest, halves away from zero, before clamping. The bounds are long because lround
// returns long and std::clamp needs one common type.
int clampByte(double v) {
    return static_cast<int>(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

ColorRef mix(ColorRef a, ColorRef b, double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    return rgb(clampByte(redOf(a) + (redOf(b) - redOf(a)) * alpha),
               clampByte(greenOf(a) + (greenOf(b) - greenOf(a)) * alpha),
               clampByte(blueOf(a) + (blueOf(b) - blueOf(a)) * alpha));
}

// Up to 1 the channels are multiplied; above 1 the excess becomes the mix towards white. A channel
// of 100 at f = 1.25 becomes 100 + 155 * 0.25 = 138.75, stored as 139. From f = 2 the result is
// pure white.
ColorRef shade(ColorRef c, double f) {
    if (f <= 1)
        return rgb(clampByte(redOf(c) * f), clampByte(greenOf(c) * f), clampByte(blueOf(c) * f));
    return mix(c, rgb(255, 255, 255), f - 1);
}

int positionNoise(int x, int y, int amplitude) {
    if (amplitude <= 0) return 0;
    // The casts come before the multiplications so that negative coordinates and overflow wrap as
    // unsigned arithmetic, which is well defined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    // With amplitude 3 the factor below is 7: top bits of 0 give 0 - 3 = -3, and 65535 gives
    // 458745 >> 16 = 6, so +3. The product fits 32 bits up to an amplitude of 32768.
    h = (h ^ (h >> 13)) * 1274126177u;
    // The top 16 bits scaled to 0..2 * amplitude (a multiply instead of a division).
    return static_cast<int>(((h >> 16) * static_cast<uint32_t>(2 * amplitude + 1)) >> 16) -
           amplitude;
}

namespace {
inline ColorRef grained(ColorRef c, int x, int y, int grain) {
    if (grain <= 0) return c;
    // One offset serves all three channels, so the grain changes brightness rather than tint,
    // except where a channel hits 0 or 255.
    const int n = positionNoise(x, y, grain);
    auto ch = [n](int v) { return v + n < 0 ? 0 : v + n > 255 ? 255 : v + n; };
    return rgb(ch(redOf(c)), ch(greenOf(c)), ch(blueOf(c)));
}
}  // namespace

// The image is held by reference and must outlive the painter. The clip is in image coordinates,
// not relative to the origin.
Painter::Painter(Bitmap& image, Point origin, Rect clip)
    : image_(image), origin_(origin), clip_(clip) {}

ColorRef Painter::get(int x, int y) const {
    return image_.pixel(x + origin_.x, y + origin_.y);
}

void Painter::blend(int x, int y, ColorRef c, double alpha) {
    if (alpha <= 0) return;
    const int px = x + origin_.x, py = y + origin_.y;
    if (!inside(px, py)) return;
    // Full coverage skips reading the old pixel.
    image_.setPixel(px, py, alpha >= 1 ? c : mix(image_.pixel(px, py), c, alpha));
}

// The right and bottom edges are inclusive here and in the other rectangle methods; a rectangle
// with right < left or bottom < top fills nothing.
void Painter::fillRect(const Rect& r, ColorRef c) {
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            set(x, y, c);
}

void Painter::gradientV(const Rect& r, ColorRef top, ColorRef bottom, int grain) {
    // At least 1, so that a single row does not divide by zero; it simply gets the top colour.
    const int h = std::max(1, r.height() - 1);
    for (int y = r.top; y <= r.bottom; ++y) {
        const ColorRef c = mix(top, bottom, static_cast<double>(y - r.top) / h);
        for (int x = r.left; x <= r.right; ++x)
            set(x, y, grained(c, x, y, grain));
    }
}

void Painter::gradientH(const Rect& r, ColorRef left, ColorRef right, int grain) {
    const int w = std::max(1, r.width() - 1);
    // Columns form the outer loop so that the colour is mixed once per column.
    for (int x = r.left; x <= r.right; ++x) {
        const ColorRef c = mix(left, right, static_cast<double>(x - r.left) / w);
        for (int y = r.top; y <= r.bottom; ++y)
            set(x, y, grained(c, x, y, grain));
    }
}

void Painter::frameRect(const Rect& r, ColorRef c) {
    for (int x = r.left; x <= r.right; ++x) {
        set(x, r.top, c);
        set(x, r.bottom, c);
    }
    for (int y = r.top; y <= r.bottom; ++y) {
        set(r.left, y, c);
        set(r.right, y, c);
    }
}

void Painter::roundRect(const Rect& r, int radius, ColorRef top, ColorRef bottom) {
    const int h = std::max(1, r.height() - 1);
    const double rad = radius;
    for (int y = r.top; y <= r.bottom; ++y) {
        const ColorRef c = mix(top, bottom, static_cast<double>(y - r.top) / h);
        for (int x = r.left; x <= r.right; ++x) {
            // Distance into the corner circle, when the pixel lies in a corner square.
            const double cx = x < r.left + radius    ? r.left + rad
                              : x > r.right - radius ? r.right - rad
                                                     : x + 0.0;
            const double cy = y < r.top + radius      ? r.top + rad
                              : y > r.bottom - radius ? r.bottom - rad
                                                      : y + 0.0;
            // Exact comparison works because the untouched coordinates are whole numbers. With
            // radius 0 every pixel ends here and the edges stay hard.
            if (cx == x && cy == y) {  // outside the corner squares
                set(x, y, c);
                continue;
            }
            // With radius 4, the extreme corner pixel has d = 5.66 and coverage 0, while its
            // diagonal neighbour has d = 4.24 and coverage 0.26. The strips along the sides also
            // get here, with one of the two offsets zero.
            const double d = distance(x - cx, y - cy);
            blend(x, y, c, std::clamp(rad + 0.5 - d, 0.0, 1.0));
        }
    }
}

void Painter::disc(double cx, double cy, double radius, ColorRef c) {
    // A negative inner radius switches the hole off. Passing 0 would not do: a pixel exactly at
    // the centre would get only half coverage.
    ring(cx, cy, radius, -1, c);
}

void Painter::ring(double cx, double cy, double outer, double inner, ColorRef c) {
    // The box reaches one pixel beyond the radius because coverage fades to 0 only at outer + 0.5.
    for (int y = static_cast<int>(std::floor(cy - outer - 1)); y <= cy + outer + 1; ++y)
        for (int x = static_cast<int>(std::floor(cx - outer - 1)); x <= cx + outer + 1; ++x) {
            const double d = distance(x - cx, y - cy);
            double cover = std::clamp(outer + 0.5 - d, 0.0, 1.0);
            // The smaller of the two coverages wins. For outer 5 and inner 3, d = 5 and d = 3 both
            // give 0.5, and d = 4 gives 1.
            if (inner >= 0) cover = std::min(cover, std::clamp(d - inner + 0.5, 0.0, 1.0));
            blend(x, y, c, cover);
        }
}

void Painter::polygon(const std::vector<std::pair<double, double>>& pts, ColorRef c) {
    if (pts.size() < 3) return;
    double minX = pts[0].first, maxX = minX, minY = pts[0].second, maxY = minY;
    for (const auto& [px, py] : pts) {
        minX = std::min(minX, px), maxX = std::max(maxX, px);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    // Even-odd test: each edge crossed to the right of the sample flips the result, so doubly
    // enclosed areas count as outside.
    const auto insidePoly = [&](double x, double y) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const auto [xi, yi] = pts[i];
            const auto [xj, yj] = pts[j];
            // The first condition counts a vertex shared by two edges consistently and also rules
            // out yi == yj, so the division is never by zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
    for (int y = static_cast<int>(std::floor(minY)); y <= std::ceil(maxY); ++y)
        for (int x = static_cast<int>(std::floor(minX)); x <= std::ceil(maxX); ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += insidePoly(x - 0.375 + sx * 0.25, y - 0.375 + sy * 0.25);
            blend(x, y, c, hits / 16.0);
        }
}

void Painter::star(double cx, double cy, double outer, double inner, ColorRef c) {
    // cos and sin of -90 + 36 i degrees.
    static constexpr double kCos[10] = {
        0, 0.5877852522924731,  0.9510565162951535,  0.9510565162951535,  0.5877852522924731,
        0, -0.5877852522924731, -0.9510565162951535, -0.9510565162951535, -0.5877852522924731};
    static constexpr double kSin[10] = {
        -1, -0.8090169943749475, -0.3090169943749474, 0.3090169943749474,  0.8090169943749475,
        1,  0.8090169943749475,  0.3090169943749474,  -0.3090169943749474, -0.8090169943749475};
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 10; ++i) {
        // Even steps are tips and odd steps notches, in order around the centre, as polygon joins
        // neighbouring points. The first tip points up because y grows downwards.
        const double r = i % 2 == 0 ? outer : inner;
        pts.emplace_back(cx + r * kCos[i], cy + r * kSin[i]);
    }
    polygon(pts, c);
}

void Painter::glyph(const Glyph& g, int x, int y, ColorRef ink, int scale, int grain) {
    for (int gy = 0; gy < g.height(); ++gy)
        for (int gx = 0; gx < g.width(); ++gx) {
            if (!g.ink(gx, gy)) continue;
            for (int sy = 0; sy < scale; ++sy)
                for (int sx = 0; sx < scale; ++sx) {
                    // The grain is taken per image pixel, so it also varies within one enlarged
                    // design pixel.
                    const int px = x + gx * scale + sx, py = y + gy * scale + sy;
                    set(px, py, grained(ink, px, py, grain));
                }
        }
}

void Painter::caption(std::string_view text, double x, double y, double cellWidth, double capHeight,
                      ColorRef ink) {
    const double px = cellWidth / 6;  // a design pixel: five columns and one of spacing
    const double py = capHeight / 7;
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = captionGlyph(text[i]);
        const double gx0 = x + static_cast<double>(i) * cellWidth;
        const int left = static_cast<int>(std::floor(gx0)),
                  right = static_cast<int>(gx0 + 5 * px) + 1;
        const int top = static_cast<int>(std::floor(y)),
                  bottom = static_cast<int>(y + capHeight) + 1;
        for (int yy = top; yy <= bottom; ++yy)
            for (int xx = left; xx <= right; ++xx) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        // Here pixel xx spans xx to xx + 1, unlike in polygon. With gx0 = 0 and
                        // cellWidth 12, px is 2, and the first sample of pixel 3 gives u = 3.125 /
                        // 2 = 1.56, column 1.
                        const double u = (xx + (sx + 0.5) / 4 - gx0) / px;
                        const double v = (yy + (sy + 0.5) / 4 - y) / py;
                        // Must come before the casts: they truncate towards zero, so -0.3 would
                        // count as column 0.
                        if (u < 0 || v < 0) continue;
                        const int cu = static_cast<int>(u), cv = static_cast<int>(v);
                        if (cu < g.width() && cv < g.height() && g.ink(cu, cv)) ++hits;
                    }
                blend(xx, yy, ink, hits / 16.0);
            }
    }
}

void Painter::captionCentred(std::string_view text, double cx, double cy, double cellWidth,
                             double capHeight, ColorRef ink) {
    // The width leaves out the spacing after the last character: three characters at cellWidth 12
    // measure 34, so the text starts at cx - 17.
    caption(text, cx - captionWidth(text, cellWidth) / 2, cy - capHeight / 2, cellWidth, capHeight,
            ink);
}

}  // namespace kivro::sim
