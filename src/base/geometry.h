#pragma once
// Points and rectangles as the Windows desktop counts them: window coordinates are relative to
// the top-left corner of a window's outer rectangle, rectangles are inclusive on all four sides.

#include <cstdint>

namespace kivro {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

// (left, top, right, bottom), every edge inside the rectangle.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;
    int32_t bottom = -1;

    constexpr int32_t width() const { return right - left + 1; }
    constexpr int32_t height() const { return bottom - top + 1; }
    constexpr bool empty() const { return right < left || bottom < top; }
    constexpr bool contains(Point p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    // Centre of a slot as the game's slots are counted: left + (width / 2), top + (height / 2).
    constexpr Point centre() const { return {left + width() / 2, top + height() / 2}; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace kivro
