// The main window's skin and the faces of its buttons.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "gen/artgen/artgen.h"
#include "gen/artgen/designs.h"
#include "gen/artgen/drawing.h"
#include "sim/painter.h"

namespace kivro::artgen {

using sim::mix;
using sim::Painter;

namespace {

constexpr Rect inset(const Rect& r, int by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

void hLine(Painter& p, int x0, int x1, int y, ColorRef c, double alpha = 1) {
    for (int x = x0; x <= x1; ++x)
        p.blend(x, y, c, alpha);
}
void vLine(Painter& p, int x, int y0, int y1, ColorRef c, double alpha = 1) {
    for (int y = y0; y <= y1; ++y)
        p.blend(x, y, c, alpha);
}

// A plate standing out of the chassis: a dark rim, a lit top edge, a gradient face.
void raisedPlate(Painter& p, const Rect& r, int radius, ColorRef top, ColorRef bottom) {
    p.roundRect(inset(r, -1), radius + 1, rgb(16, 18, 22), rgb(12, 13, 16));
    p.roundRect(r, radius, mix(top, kWhite, 0.22), mix(bottom, kBlack, 0.25));
    p.roundRect(inset(r, 1), radius - 1, top, bottom);
}

// A well sunk into a plate: dark upper and left edge, lit lower and right edge.
void sunkenWell(Painter& p, const Rect& r, ColorRef plate) {
    hLine(p, r.left - 1, r.right + 1, r.top - 1, mix(plate, kBlack, 0.45));
    vLine(p, r.left - 1, r.top - 1, r.bottom + 1, mix(plate, kBlack, 0.35));
    hLine(p, r.left - 1, r.right + 1, r.bottom + 1, mix(plate, kWhite, 0.18));
    vLine(p, r.right + 1, r.top, r.bottom + 1, mix(plate, kWhite, 0.12));
}

void skinDisplay(Painter& p) {
    const Rect d = kDisplayRect;
    // The glass: deep blue-black, a touch lighter at the top.
    sunkenWell(p, inset(d, -1), rgb(52, 58, 70));
    p.frameRect(inset(d, -1), rgb(5, 7, 11));
    p.gradientV(d, rgb(22, 33, 49), rgb(10, 15, 24));
    // A faint rule under the board picture, and a faint card behind the statistics, so that the
    // three parts of the display read as places even when empty.
    const Point o{d.left, d.top};
    hLine(p, o.x + 4, o.x + 143, o.y + 61, rgb(36, 52, 74), 0.8);
    p.roundRect({o.x + 149, o.y + 64, o.x + 208, o.y + 168}, 4, rgb(34, 49, 71), rgb(27, 39, 57));
    p.roundRect({o.x + 150, o.y + 65, o.x + 207, o.y + 167}, 3, rgb(23, 34, 51), rgb(17, 26, 40));
    hLine(p, o.x + 156, o.x + 201, o.y + 115, rgb(44, 62, 88), 0.7);
}

void skinStats(Painter& p) {
    const Rect plate = {7, 190, 220, 220};
    p.roundRect(plate, 3, rgb(110, 95, 66), rgb(96, 82, 56));
    p.roundRect(inset(plate, 1), 2, rgb(242, 234, 211), rgb(220, 207, 172));
    hLine(p, 10, 217, 191, rgb(253, 249, 236), 0.9);
    // The two columns of panes, and our name engraved where the information pane stays blank.
    vLine(p, 111, 194, 216, rgb(196, 181, 143));
    vLine(p, 112, 194, 216, rgb(250, 245, 230));
    p.captionCentred("21 KIVRO", 166.5, 206, 7.2, 7, rgb(250, 245, 230));
    p.captionCentred("21 KIVRO", 166, 205.5, 7.2, 7, rgb(170, 151, 109));
}

void skinBed(Painter& p) {
    const Rect bed = {4, kCollapseRow, 222, 300};
    p.roundRect(bed, 5, rgb(8, 30, 19), rgb(8, 30, 19));
    p.gradientV(inset(bed, 1), rgb(36, 118, 80), rgb(22, 86, 57), 3);
    // Rounded inner corners, and the shadow the rim casts into the bed.
    for (const Point c : {Point{5, 233}, Point{221, 233}, Point{5, 299}, Point{221, 299}})
        p.set(c.x, c.y, rgb(14, 50, 32));
    hLine(p, 6, 220, 233, kBlack, 0.35);
    hLine(p, 6, 220, 234, kBlack, 0.15);
    hLine(p, 6, 220, 299, kWhite, 0.12);
    // The four button places: dark rounded wells a pixel larger than the buttons.
    for (const Rect& well : {Rect{11, 235, 112, 297}, Rect{114, 235, 215, 297}}) {
        p.roundRect(inset(well, -1), 5, rgb(30, 104, 70), rgb(52, 140, 98));
        p.roundRect(well, 4, rgb(6, 34, 21), rgb(9, 44, 28));
    }
}

void skinStatusStrip(Painter& p) {
    const Rect strip = {4, 304, 222, 325};
    p.roundRect(strip, 3, rgb(18, 20, 25), rgb(18, 20, 25));
    p.gradientV(inset(strip, 1), rgb(226, 230, 236), rgb(201, 207, 216));
    for (const Point c : {Point{5, 305}, Point{221, 305}, Point{5, 324}, Point{221, 324}})
        p.set(c.x, c.y, rgb(120, 125, 134));
    hLine(p, 6, 220, 305, rgb(150, 156, 166));
    hLine(p, 6, 220, 306, rgb(150, 156, 166), 0.35);
    // Between the status text and the clock.
    vLine(p, 160, 308, 321, rgb(160, 166, 176));
    vLine(p, 161, 308, 321, rgb(246, 248, 250));
}

}  // namespace

Bitmap skin() {
    Bitmap img(kSkinSize.width, kSkinSize.height);
    Painter p = painterFor(img);
    // The chassis: dark slate, brushed.
    p.gradientV({0, 0, img.width() - 1, img.height() - 1}, rgb(58, 64, 76), rgb(34, 38, 46), 2);
    raisedPlate(p, {4, 4, 222, 224}, 5, rgb(64, 71, 84), rgb(45, 50, 60));
    skinDisplay(p);
    skinStats(p);
    skinBed(p);
    skinStatusStrip(p);
    return img;
}

// --- buttons ---------------------------------------------------------------------------------

const std::vector<ButtonFace>& buttonFaces() {
    constexpr Point show{12, 236}, play{12, 267}, autoPlay{115, 236}, collapse{115, 267};
    using L = ButtonLook;
    static const std::vector<ButtonFace> faces = {
        {138, "COLLAPSE", L::Normal, collapse},  {139, "COLLAPSE", L::Hover, collapse},
        {140, "COLLAPSE", L::Pressed, collapse}, {141, "EXPAND", L::Normal, collapse},
        {142, "EXPAND", L::Hover, collapse},     {143, "EXPAND", L::Pressed, collapse},
        {144, "PLAY HINT", L::Normal, play},     {145, "PLAY HINT", L::Hover, play},
        {146, "PLAY HINT", L::Pressed, play},    {147, "SHOW HINT", L::Normal, show},
        {148, "SHOW HINT", L::Hover, show},      {149, "SHOW HINT", L::Pressed, show},
        {150, "AUTOPLAY", L::Normal, autoPlay},  {151, "AUTOPLAY", L::Hover, autoPlay},
        {152, "AUTOPLAY", L::Pressed, autoPlay}, {153, "STOP", L::Normal, autoPlay},
        {154, "STOP", L::Hover, autoPlay},       {155, "STOP", L::Pressed, autoPlay},
        {159, "STOP", L::Disabled, autoPlay},    {160, "COLLAPSE", L::Disabled, collapse},
        {161, "EXPAND", L::Disabled, collapse},  {162, "PLAY HINT", L::Disabled, play},
        {163, "SHOW HINT", L::Disabled, show},   {164, "AUTOPLAY", L::Disabled, autoPlay},
    };
    return faces;
}

namespace {

struct Palette {
    ColorRef rim, top, bottom, text, shadow;
    double gloss;
};

Palette paletteOf(ButtonLook look) {
    switch (look) {
        case ButtonLook::Hover:  // lit green
            return {rgb(18, 84, 30), rgb(108, 214, 104), rgb(36, 150, 58),
                    kWhite,          rgb(14, 80, 28),    0.30};
        case ButtonLook::Pressed:  // blue, pushed in
            return {rgb(12, 38, 92),    rgb(34, 82, 160), rgb(62, 116, 204),
                    rgb(236, 242, 255), rgb(10, 34, 84),  0};
        case ButtonLook::Disabled:  // grey
            return {rgb(104, 108, 116), rgb(206, 209, 214), rgb(170, 174, 181),
                    rgb(122, 127, 136), rgb(232, 234, 238), 0.20};
        case ButtonLook::Normal:
        default:  // blue
            return {rgb(14, 44, 104), rgb(96, 150, 232), rgb(34, 86, 178),
                    kWhite,           rgb(10, 36, 92),   0.28};
    }
}

// The small picture before a caption, drawn in a box 9 wide and 10 tall from (x, y).
void captionSymbol(Painter& p, std::string_view caption, double x, double y, ColorRef c) {
    using Pts = std::vector<std::pair<double, double>>;
    if (caption == "AUTOPLAY") {
        p.polygon(Pts{{x, y}, {x + 5, y + 5}, {x, y + 10}}, c);
        p.polygon(Pts{{x + 4.5, y}, {x + 9.5, y + 5}, {x + 4.5, y + 10}}, c);
    } else if (caption == "STOP") {
        p.polygon(Pts{{x + 0.5, y + 1}, {x + 9, y + 1}, {x + 9, y + 9.5}, {x + 0.5, y + 9.5}}, c);
    } else if (caption == "PLAY HINT") {
        p.polygon(Pts{{x + 1, y}, {x + 9, y + 5}, {x + 1, y + 10}}, c);
    } else if (caption == "SHOW HINT") {  // the hint marker's gem, seen from above
        p.polygon(Pts{{x + 4.75, y}, {x + 9.5, y + 5}, {x + 4.75, y + 10}, {x, y + 5}}, c);
    } else if (caption == "COLLAPSE") {
        p.polygon(Pts{{x, y + 8}, {x + 4.75, y + 2}, {x + 9.5, y + 8}}, c);
    } else if (caption == "EXPAND") {
        p.polygon(Pts{{x, y + 2}, {x + 9.5, y + 2}, {x + 4.75, y + 8}}, c);
    }
}

}  // namespace

Bitmap buttonFace(const ButtonFace& face) {
    // The corners outside the rounded face show the skin's well exactly as it lies there, so the
    // button sits in its place without a seam (it is painted over the skin at the same spot,
    // expanded or collapsed alike).
    const Bitmap s = skin();
    Bitmap img(kButtonSize.width, kButtonSize.height);
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(img.row(y), s.row(face.place.y + y) + 3 * face.place.x,
                    3 * static_cast<size_t>(img.width()));
    Painter p = painterFor(img);
    const Palette pal = paletteOf(face.look);
    const Rect all = {0, 0, img.width() - 1, img.height() - 1};
    const bool pressed = face.look == ButtonLook::Pressed;

    p.roundRect(all, 4, pal.rim, mix(pal.rim, kBlack, 0.2));
    p.roundRect(inset(all, 1), 3, pal.top, pal.bottom);
    if (pressed) {
        // Pushed in: the upper rim casts a shadow inside.
        hLine(p, 3, 96, 1, kBlack, 0.35);
        hLine(p, 2, 97, 2, kBlack, 0.18);
        vLine(p, 1, 3, 26, kBlack, 0.15);
    } else {
        // A glossy upper half and a lit top edge.
        for (int y = 2; y <= 13; ++y)
            hLine(p, y < 3 ? 3 : 2, y < 3 ? 96 : 97, y, kWhite, pal.gloss * (1.0 - (y - 2) / 14.0));
        hLine(p, 4, 95, 1, kWhite, pal.gloss + 0.2);
        hLine(p, 4, 95, 28, kBlack, 0.12);
    }

    // Caption: the symbol, a gap, the word(s), centred as one; pushed one pixel down and right
    // while pressed.
    const int symbolWidth = 10, gap = 5;
    const int width = symbolWidth + gap + captionWidth(face.caption);
    const int shift = pressed ? 1 : 0;
    const int x = (img.width() - width) / 2 + shift, y = 10 + shift;
    // A shadow one pixel down and right (on grey, a light one: the caption looks engraved).
    captionSymbol(p, face.caption, x + 1, y + 1, pal.shadow);
    drawCaption(img, face.caption, x + symbolWidth + gap + 1, y + 1, pal.shadow);
    captionSymbol(p, face.caption, x, y, pal.text);
    drawCaption(img, face.caption, x + symbolWidth + gap, y, pal.text);
    return img;
}

}  // namespace kivro::artgen
