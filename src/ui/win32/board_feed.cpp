/*
 * Supplies the board display with its background and with callbacks for its numbers. The skin is
 * loaded once, at construction, and a region of it is copied for every picture composed. The
 * callbacks run when the display asks, so they see the board text as it is at that moment.
 */
#include "ui/win32/board_feed.h"

#include "resources/resource_ids.h"

namespace kivro::win32 {

BoardFeed::BoardFeed(const Resources& resources, const Engine& engine, const GameScreen& screen,
                     const AppSettings& settings)
    : resources_(resources),
      engine_(engine),
      screen_(screen),
      settings_(settings),
      skin_(resources.loadBitmap(IDB_SKIN)) {}

Bitmap BoardFeed::compose(Size size) const {
    // The skin under the control (it sits at (8, 11) of the skin), so the frame looks whole.
    Bitmap picture(size.width, size.height);
    if (picture.empty()) return picture;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x)
            picture.setPixel(x, y, skin_.pixel(x + 8, y + 11));
    }
    return picture;
}

KivroDisplay::Feed BoardFeed::feed(std::function<GameStatistics()> statistics) {
    KivroDisplay::Feed f;
    // The callback holds this object's address, so the object must stay in place and outlive the
    // display's use of the feed.
    f.compose = [this](Size size) { return compose(size); };
    f.showStatistics = [this] { return !boardText_.empty(); };
    f.average21s = [statistics] { return statistics().average21s; };
    f.best21s = [statistics] { return statistics().best21s; };
    return f;
}

}  // namespace kivro::win32
