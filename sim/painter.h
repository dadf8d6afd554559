#pragma once
// Drawing on a Bitmap for the simulator's screens: rectangles, gradients, rounded shapes and
// discs with smooth (anti-aliased) edges, pixel-font glyphs and captions. A Painter draws in
// coordinates relative to an origin (the game origin of a screen) and clips to a rectangle of
// the image (the game's area of the page).

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "sim/pixel_font.h"

namespace kivro::sim {

// Mixes b into a by alpha (0: a, 1: b).
ColorRef mix(ColorRef a, ColorRef b, double alpha);
// Each channel scaled by f (f > 1 lightens towards white by the excess).
ColorRef shade(ColorRef c, double f);
// A small steady variation, -amplitude..amplitude, that depends only on the position.
int positionNoise(int x, int y, int amplitude);

class Painter {
  public:
    Painter(Bitmap& image, Point origin, Rect clip);

    Point origin() const { return origin_; }
    Bitmap& image() { return image_; }

    // Pixel (x, y) relative to the origin: set, read, blended.
    void set(int x, int y, ColorRef c) {
        const int px = x + origin_.x, py = y + origin_.y;
        if (!inside(px, py)) return;
        uint8_t* p = image_.row(py) + 3 * static_cast<size_t>(px);
        p[0] = static_cast<uint8_t>(blueOf(c));
        p[1] = static_cast<uint8_t>(greenOf(c));
        p[2] = static_cast<uint8_t>(redOf(c));
    }
    ColorRef get(int x, int y) const;
    void blend(int x, int y, ColorRef c, double alpha);

    void fillRect(const Rect& r, ColorRef c);
    // Colours from top to bottom (or left to right), with a slight steady grain of `grain`.
    void gradientV(const Rect& r, ColorRef top, ColorRef bottom, int grain = 0);
    void gradientH(const Rect& r, ColorRef left, ColorRef right, int grain = 0);
    void frameRect(const Rect& r, ColorRef c);
    // A rectangle with rounded corners of `radius`, edges smoothed; vertical gradient.
    void roundRect(const Rect& r, int radius, ColorRef top, ColorRef bottom);
    void disc(double cx, double cy, double radius, ColorRef c);
    void ring(double cx, double cy, double outer, double inner, ColorRef c);
    // A filled polygon, edges smoothed (4 x 4 samples per pixel).
    void polygon(const std::vector<std::pair<double, double>>& points, ColorRef c);
    // A five-pointed star.
    void star(double cx, double cy, double outer, double inner, ColorRef c);

    // A glyph at whole pixels, its top-left ink cell at (x, y), each design pixel scale x scale;
    // ink varies by at most `grain` per channel.
    void glyph(const Glyph& g, int x, int y, ColorRef ink, int scale = 1, int grain = 0);
    // Smooth capitals: each character cell `cellWidth` wide, capitals `capHeight` tall, starting
    // at (x, y) (top-left of the first capital).
    void caption(std::string_view text, double x, double y, double cellWidth, double capHeight,
                 ColorRef ink);
    static double captionWidth(std::string_view text, double cellWidth) {
        return text.empty() ? 0 : cellWidth * static_cast<double>(text.size()) - cellWidth / 6;
    }
    // A caption centred on (cx, cy).
    void captionCentred(std::string_view text, double cx, double cy, double cellWidth,
                        double capHeight, ColorRef ink);

  private:
    bool inside(int px, int py) const {
        return px >= clip_.left && px <= clip_.right && py >= clip_.top && py <= clip_.bottom &&
               image_.contains(px, py);
    }

    Bitmap& image_;
    Point origin_;
    Rect clip_;
};

}  // namespace kivro::sim
