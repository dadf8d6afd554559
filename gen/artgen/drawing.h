#pragma once
// What the art's drawing files share: a painter over a whole picture and the two extremes.

#include "base/bitmap.h"
#include "sim/painter.h"

namespace kivro::artgen {

inline constexpr ColorRef kWhite = rgb(255, 255, 255);
inline constexpr ColorRef kBlack = rgb(0, 0, 0);

inline sim::Painter painterFor(Bitmap& image) {
    return sim::Painter(image, {0, 0}, {0, 0, image.width() - 1, image.height() - 1});
}

}  // namespace kivro::artgen
