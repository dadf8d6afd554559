/*
 * Joins the display model to the live program state. Board text and moves are pushed in when they
 * change, while pictures, board rectangle and settings are pulled through references whenever the
 * control composes a paint. The callbacks hold a pointer to this object, so it and everything it
 * refers to must outlive their use.
 */
#include "app/win32/board_feed.h"

namespace kivro::win32 {

BoardFeed::BoardFeed(const Resources& resources, const Engine& engine, const GameScreen& screen,
                     const AppSettings& settings)
    : engine_(engine), screen_(screen), settings_(settings), model_(resources) {}

void BoardFeed::setMoves(const MoveList& moves) {
    // The result point and board rectangle are read at this call, together with the moves, not at
    // paint time.
    model_.setMoves(moves, engine_.resultPoint(), screen_.boardRect());
}

DisplayScene BoardFeed::scene() const {
    DisplayScene s;
    for (int i = 0; i < kElementCount; ++i) {
        const Bitmap& picture = screen_.elementImage(static_cast<Element>(i));
        // The scene holds the bitmap's address, with null for an empty picture, so it is built
        // afresh for each compose and not kept.
        s.elementImages[static_cast<size_t>(i)] = picture.empty() ? nullptr : &picture;
    }
    s.boardImage = screen_.boardImage().empty() ? nullptr : &screen_.boardImage();
    s.boardRect = screen_.boardRect();
    s.unseen = &engine_.unseen();
    s.alwaysHint = settings_.alwaysHint;
    return s;
}

std::vector<KivroDisplay::Text> statisticsTexts(int average21s, int best21s) {
    std::vector<KivroDisplay::Text> texts;
    for (const auto& t : DisplayModel::statisticsTexts(average21s, best21s)) {
        texts.push_back({POINT{t.at.x, t.at.y}, t.text});
    }
    return texts;
}

KivroDisplay::Feed BoardFeed::feed(std::function<GameStatistics()> statistics) {
    KivroDisplay::Feed f;
    f.compose = [this](Size size) {
        Bitmap picture(size.width, size.height);
        if (!picture.empty()) model_.compose(picture, scene());
        return picture;
    };
    f.texts = [this, statistics] {
        // Without board text nothing is written over the picture and the statistics callback is
        // not called.
        if (model_.boardText().empty()) return std::vector<KivroDisplay::Text>{};
        const GameStatistics s = statistics();
        return statisticsTexts(s.average21s, s.best21s);
    };
    return f;
}

}  // namespace kivro::win32
