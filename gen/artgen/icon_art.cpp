// The program's icons and the .ico file format.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

#include "gen/artgen/artgen.h"
#include "gen/artgen/designs.h"
#include "gen/artgen/drawing.h"
#include "sim/painter.h"

namespace kivro::artgen {

using sim::mix;
using sim::Painter;
using Pts = std::vector<std::pair<double, double>>;

namespace {

// Draws a picture twice, over black and over white, and recovers each pixel's colour and
// opacity from the difference: the painter's smooth edges become smooth alpha.
IconImage withAlpha(int size, const std::function<void(Bitmap&)>& draw) {
    // The caller's draw function runs once on each bitmap and must paint the same thing both
    // times, since a difference between the two is read as transparency. Only overWhite is filled,
    // so the method relies on a new Bitmap starting out black.
    Bitmap overBlack(size, size), overWhite(size, size);
    overWhite.fill(kWhite);
    draw(overBlack);
    draw(overWhite);
    IconImage icon;
    icon.size = size;
    icon.bgra.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const ColorRef b = overBlack.pixel(x, y), w = overWhite.pixel(x, y);
            const int spread =
                ((redOf(w) - redOf(b)) + (greenOf(w) - greenOf(b)) + (blueOf(w) - blueOf(b)) + 1) /
                3;
            // A channel with opacity a reads v * a over black and v * a + 255 * (1 - a) over
            // white, so the difference is 255 * (1 - a) whatever the colour. An untouched pixel
            // differs by 255 and gets alpha 0; a fully painted one differs by 0 and gets 255. The
            // average over three channels evens out rounding, and the clamp catches what rounding
            // still leaves outside the range.
            const int alpha = std::clamp(255 - spread, 0, 255);
            uint8_t* p = &icon.bgra[(static_cast<size_t>(y) * size + x) * 4];
            // Over black a colour is stored already multiplied by its opacity; this divides it out
            // again, rounding to nearest. A half-covered 206 reads 103, and with alpha 128 comes
            // back as (26265 + 64) / 128 = 205. Alpha 0 has no colour to recover and would divide
            // by zero.
            const auto un = [alpha](int v) {
                return alpha == 0 ? 0 : std::clamp((v * 255 + alpha / 2) / alpha, 0, 255);
            };
            p[0] = static_cast<uint8_t>(un(blueOf(b)));
            p[1] = static_cast<uint8_t>(un(greenOf(b)));
            p[2] = static_cast<uint8_t>(un(redOf(b)));
            p[3] = static_cast<uint8_t>(alpha);
        }
    return icon;
}

// A rounded rectangle turned 15 degrees anticlockwise about its centre, as a polygon. The
// angles come from constants, not from the run-time library's sine, so the icons come out the
// same byte for byte wherever they are made.
Pts turnedCard(double cx, double cy, double w, double h, double radius) {
    // The sine is negative because y runs downwards: a point to the right of the centre has to
    // move up for the turn to look anticlockwise.
    constexpr double kCos15 = 0.9659258262890683, kSin15 = -0.25881904510252074;
    // cos and sin of 0, 22.5, 45, 67.5 and 90 degrees.
    constexpr double kArcCos[5] = {1, 0.9238795325112867, 0.7071067811865476, 0.3826834323650898,
                                   0};
    Pts pts;
    // The centres of the corner arcs, measured from the card's centre. The radius must stay within
    // half the shorter side, or these go negative and the outline crosses itself.
    const double hx = w / 2 - radius, hy = h / 2 - radius;
    // Corners clockwise from the upper right; each arc runs a quarter turn.
    const std::pair<double, double> corners[4] = {{hx, -hy}, {hx, hy}, {-hx, hy}, {-hx, -hy}};
    // Five points on each of four corners give 20 in all. No points are added for the straight
    // sides: each is the line from the end of one arc to the start of the next.
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= 4; ++s) {
            // The arc of corner c goes from (c - 1) quarter turns to c quarter turns.
            const double cs = kArcCos[s], sn = kArcCos[4 - s];
            // The unit direction from the arc's centre to the point. The sine is the cosine table
            // read backwards, so corner 0 starts at (0, -1), straight up, and ends at (1, 0),
            // where corner 1 begins.
            double ux = 0, uy = 0;
            switch (c) {
                case 0:
                    ux = sn, uy = -cs;
                    break;  // -90 .. 0 degrees
                case 1:
                    ux = cs, uy = sn;
                    break;  // 0 .. 90
                case 2:
                    ux = -sn, uy = cs;
                    break;  // 90 .. 180
                default:
                    ux = -cs, uy = -sn;
                    break;  // 180 .. 270
            }
            const double x = corners[c].first + radius * ux;
            const double y = corners[c].second + radius * uy;
            // The turn is applied while the point is still relative to the card's centre; adding
            // cx and cy first would swing the card about the picture's origin.
            pts.emplace_back(cx + x * kCos15 - y * kSin15, cy + x * kSin15 + y * kCos15);
        }
    return pts;
}

// Each design pixel drawn as scale x scale pixels.
void drawScaled(Bitmap& img, const Design& d, int x, int y, int scale, ColorRef ink) {
    for (int gy = 0; gy < d.height(); ++gy)
        for (int gx = 0; gx < d.width(); ++gx) {
            const double a = d.ink(gx, gy);
            if (a <= 0) continue;
            for (int sy = 0; sy < scale; ++sy)
                for (int sx = 0; sx < scale; ++sx) {
                    const int px = x + gx * scale + sx, py = y + gy * scale + sy;
                    // Parts of the design that fall outside the picture are dropped. Mixing with
                    // the pixel already there keeps the smoothing steps right over any ground.
                    if (img.contains(px, py)) img.setPixel(px, py, mix(img.pixel(px, py), ink, a));
                }
        }
}

// Ten rows tall, as the rank designs are, so that it lines up with the 2 beside it and the diamond
// can be placed from one text height.
const Design kOne10 = {
    {"..+##", ".+###", "+####", "#+:##", "...##", "...##", "...##", "...##", "...##", "...##"}};

constexpr ColorRef kRed = rgb(206, 20, 38);
constexpr ColorRef kCardFace = rgb(252, 252, 249);
constexpr ColorRef kCardRim = rgb(60, 66, 78);
constexpr ColorRef kBackRim = rgb(14, 36, 82);
constexpr ColorRef kBack = rgb(44, 96, 190);

// The program's icon: a white card marked 21 in red with a blue card fanned out behind it.
void drawProgramIcon(Bitmap& img) {
    const int s = img.width();
    Painter p = painterFor(img);
    if (s <= 16) {
        // At 16 pixels: pixel art, the cards upright, every edge on whole pixels.
        static const char* const kRows[16] = {
            ".kkkkkkk........", "klllllllk.......", "klbbbbggggggggg.", "klbbbgwwwwwwwwwg",
            "klbbbgwrrrwwrwwg", "klbbbgwwwrwrrwwg", "klbbbgwrrrwwrwwg", "klbbbgwrwwwwrwwg",
            "klbbbgwrrrwwrwwg", "klbbbgwwwwwwwwwg", "klbbbgwwwwrwwwwg", "klbbbgwwwrrrwwwg",
            ".kkkkgwwrrrrrwwg", ".....gwwwrrrwwwg", ".....gssssrssssg", "......ggggggggg."};
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                switch (kRows[y][x]) {
                    case 'k':
                        img.setPixel(x, y, kBackRim);
                        break;
                    case 'l':
                        img.setPixel(x, y, rgb(96, 150, 232));
                        break;
                    case 'b':
                        img.setPixel(x, y, kBack);
                        break;
                    case 'g':
                        img.setPixel(x, y, kCardRim);
                        break;
                    case 'w':
                        img.setPixel(x, y, kCardFace);
                        break;
                    case 's':
                        img.setPixel(x, y, rgb(226, 228, 234));
                        break;
                    case 'r':
                        img.setPixel(x, y, kRed);
                        break;
                    default:
                        // Dots leave the ground alone, so withAlpha finds them fully transparent;
                        // every lettered pixel comes out fully opaque.
                        break;
                }
        return;
    }
    // The measurements below are for a 32-pixel icon; k scales them, to 1.5 times at 48.
    const double k = s / 32.0;
    // Three shrinking cards about one centre, painted from the largest down, so that each leaves a
    // band of the one before it showing.
    p.polygon(turnedCard(11.5 * k, 15 * k, 17 * k, 24 * k, 2.5 * k), kBackRim);
    p.polygon(turnedCard(11.5 * k, 15 * k, 15 * k, 22 * k, 1.8 * k), rgb(236, 240, 248));
    p.polygon(turnedCard(11.5 * k, 15 * k, 12 * k, 19 * k, 1.2 * k), kBack);
    // The front card's edges are rounded to whole pixels to stay sharp: left and top are 11 and 3
    // at 32 pixels, 17 and 5 at 48.
    const int left = static_cast<int>(std::lround(11 * k)),
              top = static_cast<int>(std::lround(3 * k));
    const int right = s - 2, bottom = s - 2;
    p.roundRect({left, top, right, bottom}, static_cast<int>(3 * k), kCardRim, kCardRim);
    // One pixel in on every side with a radius one smaller, so the rim keeps an even width round
    // the corners.
    p.roundRect({left + 1, top + 1, right - 1, bottom - 1}, static_cast<int>(3 * k) - 1, kCardFace,
                rgb(232, 234, 240));
    const int scale = s >= 48 ? 2 : 1;
    const Design& two = rankDesign('2');
    // Both digits and the blank column between them, in picture pixels; half of this is taken off
    // the card's middle to centre the pair.
    const int textWidth = (two.width() + 1 + kOne10.width()) * scale;
    const int cx = (left + right + 1) / 2;
    const int ty = top + static_cast<int>(std::lround(4 * k));
    drawScaled(img, two, cx - textWidth / 2, ty, scale, kRed);
    drawScaled(img, kOne10, cx - textWidth / 2 + (two.width() + 1) * scale, ty, scale, kRed);
    // A diamond under the number.
    const double dy = ty + 10 * scale + 2 * k, dh = 3.6 * k;
    // At 32 pixels the text starts at row 7, so the diamond runs from 7 + 10 + 2 = 19 down to
    // 26.2; at 48, from 34 to 44.8, still above the card's bottom at 46.
    p.polygon(
        Pts{{cx, dy}, {cx + dh * 0.75, dy + dh}, {cx, dy + 2 * dh}, {cx - dh * 0.75, dy + dh}},
        kRed);
}

}  // namespace

std::vector<IconImage> programIcon() {
    // Each size is drawn afresh instead of being scaled from another, because the drawing changes
    // with the size.
    return {withAlpha(16, drawProgramIcon), withAlpha(32, drawProgramIcon),
            withAlpha(48, drawProgramIcon)};
}

IconImage playIcon() {
    return withAlpha(16, [](Bitmap& img) {
        Painter p = painterFor(img);
        // The layers go from back to front: a dark outline, the red face inside it, then a lighter
        // upper half that ends on the middle line, y = 8.
        p.polygon(Pts{{3, 1.5}, {14.5, 8}, {3, 14.5}}, rgb(120, 8, 16));
        p.polygon(Pts{{4.2, 3.6}, {12.3, 8}, {4.2, 12.4}}, rgb(222, 34, 40));
        p.polygon(Pts{{4.2, 3.6}, {12.3, 8}, {4.2, 8}}, rgb(244, 92, 88));
    });
}

IconImage folderIcon() {
    // Pixel art: at 16 pixels every edge on whole pixels reads best.
    static const char* const kRows[16] = {
        "................", "................", ".oooo...........", "obbbbo..........",
        "obbbbbooooooo...", "obbbbbbbbbbbbo..", "obbbbbbbbbbbbo..", "obboooooooooooooo",
        "obohhhhhhhhhhhho", "obohffffffffffo.", "oohffffffffffo..", "oohffffffffffo..",
        "ohffffffffffo...", "offffffffffo....", "oooooooooooo....", "................"};
    return withAlpha(16, [](Bitmap& img) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const char c = kRows[y][x];
                if (c == 'o') img.setPixel(x, y, rgb(122, 84, 14));
                if (c == 'b') img.setPixel(x, y, rgb(216, 164, 56));
                if (c == 'h') img.setPixel(x, y, rgb(255, 238, 170));
                if (c == 'f') img.setPixel(x, y, rgb(250, 212, 98));
            }
    });
}

std::vector<uint8_t> encodeIco(const std::vector<IconImage>& images) {
    std::vector<uint8_t> out;
    const auto put16 = [&out](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    // Low half first, and put16 writes the low byte first, so numbers are little-endian as the
    // format requires.
    const auto put32 = [&](uint32_t v) {
        put16(v & 0xffff);
        put16(v >> 16);
    };
    // Mask rows hold one bit per pixel and are padded to whole 32-bit words: 4 bytes for 16 or 32
    // pixels, 8 for 48.
    const auto maskStride = [](int size) { return static_cast<uint32_t>(((size + 31) / 32) * 4); };
    const auto imageBytes = [&](int size) {
        return 40 + static_cast<uint32_t>(size * size * 4) + maskStride(size) * size;
    };
    put16(0);
    put16(1);  // icon
    put16(static_cast<uint32_t>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image. For sizes 16, 32
    // and 48 the offsets are 54, 54 + 1128 = 1182 and 1182 + 4264 = 5446. They are written before
    // the data, so imageBytes must match exactly what the second loop appends.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (const IconImage& im : images) {
        // A size of 256 does not fit in a byte; the format stores it as 0.
        out.push_back(static_cast<uint8_t>(im.size >= 256 ? 0 : im.size));
        out.push_back(static_cast<uint8_t>(im.size >= 256 ? 0 : im.size));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(1);   // planes
        put16(32);  // bits per pixel
        put32(imageBytes(im.size));
        put32(offset);
        offset += imageBytes(im.size);
    }
    for (const IconImage& im : images) {
        const int n = im.size;
        put32(40);
        put32(static_cast<uint32_t>(n));
        put32(static_cast<uint32_t>(2 * n));  // colour rows and mask rows
        put16(1);
        put16(32);
        put32(0);
        put32(imageBytes(n) - 40);
        put32(0), put32(0), put32(0), put32(0);
        for (int y = n - 1; y >= 0; --y)  // bottom-up
            out.insert(out.end(), im.bgra.begin() + static_cast<ptrdiff_t>(y) * n * 4,
                       im.bgra.begin() + static_cast<ptrdiff_t>(y + 1) * n * 4);
        // The AND mask: 1 where the icon is see-through (for readers without alpha).
        for (int y = n - 1; y >= 0; --y) {
            std::vector<uint8_t> row(maskStride(n), 0);
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Alpha has to be
            // cut to yes or no here, so anything under 128 counts as see-through.
            for (int x = 0; x < n; ++x)
                if (im.bgra[(static_cast<size_t>(y) * n + x) * 4 + 3] < 128)
                    row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            out.insert(out.end(), row.begin(), row.end());
        }
    }
    return out;
}

Bitmap flatten(const IconImage& icon, ColorRef background) {
    Bitmap img(icon.size, icon.size);
    for (int y = 0; y < icon.size; ++y)
        for (int x = 0; x < icon.size; ++x) {
            const uint8_t* p = &icon.bgra[(static_cast<size_t>(y) * icon.size + x) * 4];
            // The stored colour is not multiplied by alpha, so a plain mix by alpha / 255 is
            // enough: 0 leaves the background, 255 gives the icon's own colour.
            img.setPixel(x, y, mix(background, rgb(p[2], p[1], p[0]), p[3] / 255.0));
        }
    return img;
}

}  // namespace kivro::artgen
