#pragma once
// Art for display tests: either the committed art or plain art whose every piece has its own
// colour, so that a test can tell from one pixel which piece was drawn where.

#include <map>

#include "base/bitmap.h"
#include "platform/ports/resources.h"

namespace kivro::testing {

class MapResources : public Resources {
  public:
    Bitmap loadBitmap(uint16_t id) const override {
        const auto it = bitmaps.find(id);
        return it == bitmaps.end() ? Bitmap() : it->second.clone();
    }
    std::map<uint16_t, Bitmap> bitmaps;
};

// The colour of plain art piece `id`.
constexpr ColorRef artColour(uint16_t id) {
    return rgb(id - 100, 255 - (id - 100), 40);
}
// The plain skin's pixel at (x, y): different at every place.
constexpr ColorRef skinColour(int x, int y) {
    return rgb(x, y, 200);
}

inline Bitmap solid(int w, int h, ColorRef c) {
    Bitmap b(w, h);
    b.fill(c);
    return b;
}

// Skin 156 whose pixels name their place, and solid art of the right sizes; the gem and the
// blank keep a white corner (left out when drawn).
inline MapResources plainArt() {
    MapResources r;
    Bitmap skin(227, 328);
    for (int y = 0; y < skin.height(); ++y)
        for (int x = 0; x < skin.width(); ++x)
            skin.setPixel(x, y, skinColour(x, y));
    r.bitmaps[156] = std::move(skin);
    r.bitmaps[158] = solid(23, 23, artColour(158));
    r.bitmaps[158].setPixel(0, 0, rgb(255, 255, 255));
    for (uint16_t id = 182; id <= 185; ++id)
        r.bitmaps[id] = solid(9, 9, artColour(id));
    for (uint16_t id = 186; id <= 211; ++id)
        r.bitmaps[id] = solid(11, 12, artColour(id));
    r.bitmaps[212] = solid(15, 26, artColour(212));
    r.bitmaps[212].setPixel(0, 0, rgb(255, 255, 255));
    return r;
}

}  // namespace kivro::testing
