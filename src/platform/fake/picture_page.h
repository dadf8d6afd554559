#pragma once
// PicturePage: a browser page that shows a fixed picture at its top-left corner, whatever the
// size of the page area (the rest stays white), and optionally a second picture at a place
// measured from the page's top-right corner (where the game's page keeps its home icon).

#include <algorithm>
#include <cstring>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "platform/page_content.h"

namespace kivro {

class PicturePage : public PageContent {
  public:
    PicturePage() = default;
    explicit PicturePage(Bitmap picture) : picture_(std::move(picture)) {}

    void setPicture(Bitmap picture) { picture_ = std::move(picture); }
    const Bitmap& picture() const { return picture_; }
    // `corner` with its top-left corner `fromRight` pixels left of the page's right edge and
    // `top` pixels down; an empty picture shows nothing.
    void setCornerPicture(Bitmap corner, int fromRight, int top) {
        corner_ = std::move(corner);
        cornerFromRight_ = fromRight;
        cornerTop_ = top;
    }

    void draw(Bitmap& page) override {
        for (int y = 0; y < picture_.height() && y < page.height(); ++y)
            std::memcpy(page.row(y), picture_.row(y),
                        3 * static_cast<size_t>(std::min(page.width(), picture_.width())));
        if (corner_.empty()) return;
        const Point at{page.width() - cornerFromRight_, cornerTop_};
        for (int y = 0; y < corner_.height(); ++y) {
            const int ty = y + at.y;
            if (ty < 0 || ty >= page.height()) continue;
            for (int x = 0; x < corner_.width(); ++x) {
                const int tx = x + at.x;
                if (tx >= 0 && tx < page.width()) page.setPixel(tx, ty, corner_.pixel(x, y));
            }
        }
    }

  private:
    Bitmap picture_;
    Bitmap corner_;
    int cornerFromRight_ = 0;
    int cornerTop_ = 0;
};

}  // namespace kivro
