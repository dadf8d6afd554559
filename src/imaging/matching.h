#pragma once
// The matching primitives, as pure functions of their inputs: the tolerance is an argument here.
// ImagingContext offers the same operations with the program's shared colorTolerance.
//
// A pixel matches a reference colour within tolerance t when each of blue, green and red differs
// by at most t (inclusive). Image coordinates have their origin at the top-left corner.
//
// Indexed images (DibImage with a palette) follow their own rules, given per operation.

#include <cstdint>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "imaging/dib_image.h"

namespace kivro {

bool colorsMatch(ColorRef a, ColorRef b, int tolerance);

// The first position in raster order (top-left corner: smaller y first, then smaller x) where the
// template matches: every pixel within `tolerance` (findTemplate), or at most
// allowedMismatches(mismatchPercent, w x h) pixels outside it (findTemplateFuzzy). On success
// `out` gets the template's centre (x0 + w / 2, y0 + h / 2); otherwise it is not written. A
// template larger than the image, or an empty image or template, finds nothing.
// Indexed: if either image is indexed, colours are compared exactly, the tolerance is not used
// and the fuzzy form allows no mismatch.
bool findTemplate(const Bitmap& image, const Bitmap& templ, Point& out, int tolerance);
bool findTemplateFuzzy(const Bitmap& image, const Bitmap& templ, Point& out, int mismatchPercent,
                       int tolerance);
bool findTemplate(const DibImage& image, const DibImage& templ, Point& out, int tolerance);
bool findTemplateFuzzy(const DibImage& image, const DibImage& templ, Point& out,
                       int mismatchPercent, int tolerance);

// A pixel of `color` inside columns [left, right) and rows [top, bottom) (right and bottom
// included when `inclusive`), clamped to the image:
//   mode 0, direction 0: the left-most matching pixel, the top-most of those;
//   mode 0, direction 1: the right-most matching pixel, the top-most of those;
//   mode 1, direction 0: the first in reading order (top row first, left to right);
//   mode 1, direction 1: the bottom-most row holding one, its left-most pixel.
// When left or top is at or beyond the image's right or bottom edge: false, `out` untouched.
// Otherwise `out` is (-1, -1) unless a pixel is found. Other modes or directions find nothing.
// Indexed: exact equality, same order.
bool findColorPixel(const Bitmap& image, ColorRef color, Point& out, int left, int top, int right,
                    int bottom, int mode, int direction, bool inclusive, int tolerance);
bool findColorPixel(const DibImage& image, ColorRef color, Point& out, int left, int top, int right,
                    int bottom, int mode, int direction, bool inclusive, int tolerance);

// A two-colour copy of `image` into `out`: pixels within `tolerance` of `keep` become exactly
// `keep`, all others exactly `other`. True when at least one pixel was kept. `out` may be the
// input itself, which is then replaced. An empty image gives an empty result and false.
// Indexed: the same test; the colours are written through the palette (nearest entries).
bool isolateColor(const Bitmap& image, ColorRef keep, ColorRef other, Bitmap& out, int tolerance);
bool isolateColor(const DibImage& image, ColorRef keep, ColorRef other, Bitmap& out, int tolerance);

}  // namespace kivro
