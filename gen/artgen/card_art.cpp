// The board display's small art: the hint gem, the card blanks, suits and rank indices.

#include <algorithm>
#include <array>
#include <cmath>

#include "gen/artgen/artgen.h"
#include "gen/artgen/designs.h"
#include "gen/artgen/drawing.h"
#include "sim/painter.h"

namespace kivro::artgen {

using sim::mix;

namespace {

// The display draws its art with exactly-white pixels left out; a painted pixel that came out
// white would vanish, so it is nudged off white.
constexpr ColorRef kNearWhite = rgb(255, 254, 254);
constexpr ColorRef kBlackInk = rgb(22, 22, 28);
constexpr ColorRef kRedInk = rgb(204, 18, 36);

ColorRef opaque(ColorRef c) {
    return c == kWhite ? kNearWhite : c;
}

}  // namespace

Bitmap gem() {
    // A round-cut ruby seen from above: an octagonal girdle, a flat table in the middle and
    // eight crown facets between them, lit from the upper left. Edge pixels are either wholly
    // gem or wholly white (transparent), never a mix with white, so the gem has no pale fringe
    // on the dark display.
    constexpr int kSide = 23, kSub = 8;
    constexpr double kCentre = 11.5, kGirdle = 10.6, kTable = 5.2;
    const double lightX = -0.62, lightY = -0.78;
    Bitmap img(kSide, kSide);
    img.fill(kWhite);
    // Octagon "radius" of a point: the largest projection on the eight face normals.
    // (Eighths of a turn from constants, not the run-time library's sine: the same bytes on
    // every platform.)
    constexpr double kH = 0.7071067811865476;
    constexpr std::array<std::pair<double, double>, 8> normals = {
        {{1, 0}, {kH, kH}, {0, 1}, {-kH, kH}, {-1, 0}, {-kH, -kH}, {0, -1}, {kH, -kH}}};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            double r = 0, g = 0, b = 0;
            int inside = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const double px = x + (sx + 0.5) / kSub - kCentre;
                    const double py = y + (sy + 0.5) / kSub - kCentre;
                    double d = 0;
                    size_t face = 0;
                    for (size_t k = 0; k < normals.size(); ++k) {
                        const double proj = px * normals[k].first + py * normals[k].second;
                        if (proj > d) d = proj, face = k;
                    }
                    if (d > kGirdle) continue;
                    ++inside;
                    ColorRef c;
                    if (d <= kTable) {
                        // The table: bright at the upper left, deeper to the lower right.
                        const double t = std::clamp((px + py) / 14 + 0.5, 0.0, 1.0);
                        c = mix(rgb(244, 70, 84), rgb(168, 8, 30), t);
                    } else {
                        // A crown facet: its slope faces along its normal; each facet is cut in
                        // two, the halves a shade apart.
                        const auto [nx, ny] = normals[face];
                        const double cross = nx * py - ny * px;
                        const double lit = 0.5 + 0.5 * (nx * lightX + ny * lightY);
                        const double shadeStep = cross > 0 ? 0.09 : -0.09;
                        const double t = std::clamp(lit + shadeStep, 0.0, 1.0);
                        c = mix(rgb(96, 0, 16), rgb(255, 104, 116), t);
                        // Darker towards the girdle.
                        c = mix(c, rgb(70, 0, 12),
                                std::clamp((d - kTable) / (kGirdle - kTable), 0.0, 1.0) * 0.35);
                    }
                    r += redOf(c), g += greenOf(c), b += blueOf(c);
                }
            const double cover = static_cast<double>(inside) / (kSub * kSub);
            if (cover < 0.5) continue;
            ColorRef c = rgb(static_cast<int>(std::lround(r / inside)),
                             static_cast<int>(std::lround(g / inside)),
                             static_cast<int>(std::lround(b / inside)));
            if (cover < 1) c = mix(c, rgb(64, 0, 10), 0.55);  // the girdle's dark rim
            img.setPixel(x, y, opaque(c));
        }
    // The glint on the table.
    const auto glint = [&](int x, int y, double a) {
        img.setPixel(x, y, opaque(mix(img.pixel(x, y), rgb(255, 236, 238), a)));
    };
    glint(8, 8, 0.9), glint(9, 8, 0.7), glint(8, 9, 0.7), glint(9, 9, 0.45);
    glint(7, 8, 0.3), glint(8, 7, 0.3), glint(14, 15, 0.25);
    return img;
}

Bitmap markSquare() {
    Bitmap img(20, 20);
    img.fill(kWhite);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const int edge = std::min(std::min(x, y), std::min(19 - x, 19 - y));
            if (edge == 0) img.setPixel(x, y, rgb(150, 8, 24));
            if (edge == 1) img.setPixel(x, y, rgb(214, 26, 44));
        }
    return img;
}

Bitmap suit(char s) {
    Bitmap img(9, 9);
    img.fill(kWhite);
    drawDesign(img, suitDesign(s), 0, 0, s == 'H' || s == 'D' ? kRedInk : kBlackInk);
    return img;
}

DibImage rank(char r, bool red) {
    // One palette for all 26 files: white paper, then ink and its two smoothing steps for black
    // and for red, then the rest of the standard 16 colours (unused).
    const ColorRef ink = red ? kRedInk : kBlackInk;
    std::array<RgbQuad, 16> palette{};
    const auto quad = [](ColorRef c) {
        return RgbQuad{static_cast<uint8_t>(blueOf(c)), static_cast<uint8_t>(greenOf(c)),
                       static_cast<uint8_t>(redOf(c)), 0};
    };
    const std::array<ColorRef, 7> used = {kWhite,
                                          kBlackInk,
                                          mix(kWhite, kBlackInk, 2.0 / 3),
                                          mix(kWhite, kBlackInk, 1.0 / 3),
                                          kRedInk,
                                          mix(kWhite, kRedInk, 2.0 / 3),
                                          mix(kWhite, kRedInk, 1.0 / 3)};
    const auto standard = DibImage::defaultPalette(4);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = i < used.size() ? quad(used[i]) : standard[i];

    Bitmap art(11, 12);
    art.fill(kWhite);
    drawDesign(art, rankDesign(r), 0, 0, ink);
    DibImage img;
    img.create(11, 12, 4);
    img.setPalette(palette);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 11; ++x) {
            const ColorRef c = art.pixel(x, y);
            for (size_t i = 0; i < used.size(); ++i)
                if (used[i] == c) img.setPaletteIndex(x, 11 - y, static_cast<int>(i));
        }
    return img;
}

Bitmap cardBlank(bool yellow) {
    // 15 x 26 with rounded corners (white, so left out when drawn); the row of the display fans
    // them 11 pixels apart, so each shows its left border and 9 pixels of face.
    const ColorRef border = yellow ? rgb(150, 118, 28) : rgb(86, 92, 104);
    const ColorRef top = yellow ? rgb(255, 238, 150) : rgb(252, 252, 250);
    const ColorRef bottom = yellow ? rgb(246, 214, 96) : rgb(232, 234, 238);
    Bitmap img(15, 26);
    img.fill(kWhite);
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 15; ++x) {
            const int dx = std::min(x, 14 - x), dy = std::min(y, 25 - y);
            if (dx + dy < 2) continue;  // the rounded corners
            const bool edge = dx == 0 || dy == 0 || (dx + dy == 2);
            const ColorRef face = mix(top, bottom, std::clamp((y - 14) / 10.0, 0.0, 1.0));
            img.setPixel(x, y, opaque(edge ? border : face));
        }
    // A lit inner edge on the left and top.
    for (int y = 2; y < 24; ++y)
        img.setPixel(1, y, opaque(mix(img.pixel(1, y), kWhite, 0.6)));
    return img;
}

}  // namespace kivro::artgen
