/*
 * Composes the board display into a bitmap and keeps the hint marker with its blinking. setMoves
 * turns the first move of a list into a hint point; compose then paints from back to front: skin,
 * one element picture or the board miniature, the grid of unseen cards, the marker. Each compose
 * with a board text also moves the blinking on one step and may clear the hint, so the number of
 * repaints, not time, decides how long a marker lives. The free functions at the top do the
 * clipping, the white transparency and the scaling.
 */
#include "ui/display_model.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kivro {

namespace {

constexpr ColorRef kTransparent = rgb(255, 255, 255);

// Resource id of each card art index (0: none).
constexpr uint16_t cardArtResource(int index) {
    // Indexes 5 to 30 map in order to ids 186 to 211, so the rank pictures must keep consecutive
    // ids. An index without a picture gives 0, which the constructor and artComplete skip.
    switch (index) {
        case 1:
            return 185;  // club
        case 2:
            return 182;  // spade
        case 3:
            return 184;  // diamond
        case 4:
            return 183;  // heart
        case DisplayModel::kBlankCardArt:
            return DisplayModel::kBlankCardId;
        default:
            return index >= 5 && index <= 30 ? static_cast<uint16_t>(186 + index - 5) : 0;
    }
}

// Along one axis: the source pixels each destination pixel covers and how much of each. In a
// common unit where source pixel i spans [i * to, (i + 1) * to) and destination pixel d spans
// [d * from, (d + 1) * from), the weights are the overlaps, so one destination pixel's add up
// to `from`.
struct Span {
    int first = 0;
    std::vector<uint32_t> weights;
};
// Reducing 3 pixels to 2 gives {first 0, weights 2, 1} and {first 1, weights 1, 2}: the middle
// source pixel is shared, and each set adds up to 3. Both sizes must be positive, which
// boxResample checks before it calls.
std::vector<Span> spans(int from, int to) {
    std::vector<Span> out(static_cast<size_t>(to));
    for (int d = 0; d < to; ++d) {
        const int64_t lo = int64_t{d} * from, hi = int64_t{d + 1} * from;  // in units of 1/to
        Span& s = out[static_cast<size_t>(d)];
        s.first = static_cast<int>(lo / to);
        // The test against hi stops before a source pixel that only touches the end of the range,
        // so no zero weights are stored. The test against from keeps the index inside the picture.
        for (int i = s.first; i < from && int64_t{i} * to < hi; ++i) {
            const int64_t a = std::max(lo, int64_t{i} * to), b = std::min(hi, int64_t{i + 1} * to);
            s.weights.push_back(static_cast<uint32_t>(b - a));
        }
    }
    return out;
}

}  // namespace

void drawTransparent(Bitmap& target, const Bitmap& picture, Point at) {
    // The bounds are in picture coordinates: at.x = -2 starts at picture column 2, and a picture
    // placed at 205 in a target 212 wide stops after 7 columns. When nothing overlaps, the start
    // is not below the end and the loops don't run.
    const int x0 = std::max(0, -at.x), y0 = std::max(0, -at.y);
    const int x1 = std::min(picture.width(), target.width() - at.x);
    const int y1 = std::min(picture.height(), target.height() - at.y);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* from = picture.row(y);
        uint8_t* to = target.row(at.y + y);
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = from + 3 * x;
            // All three channels must be 255; a pixel of 254, 255, 255 is drawn.
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
            uint8_t* q = to + 3 * (at.x + x);
            q[0] = p[0], q[1] = p[1], q[2] = p[2];
        }
    }
}

Bitmap boxResample(const Bitmap& picture, Size size) {
    if (picture.empty() || size.width <= 0 || size.height <= 0) return {};
    Bitmap out(size.width, size.height);
    if (out.empty()) return out;
    const std::vector<Span> xs = spans(picture.width(), size.width);
    const std::vector<Span> ys = spans(picture.height(), size.height);
    // The horizontal weights of a new pixel add up to the picture's width and the vertical ones to
    // its height, so their products add up to this area. Dividing by it gives the average whatever
    // the new size is.
    const uint64_t area = uint64_t(picture.width()) * uint64_t(picture.height());
    for (int y = 0; y < size.height; ++y) {
        const Span& sy = ys[static_cast<size_t>(y)];
        for (int x = 0; x < size.width; ++x) {
            const Span& sx = xs[static_cast<size_t>(x)];
            uint64_t sum[3] = {0, 0, 0};
            for (size_t j = 0; j < sy.weights.size(); ++j) {
                const uint8_t* row = picture.row(sy.first + static_cast<int>(j));
                for (size_t i = 0; i < sx.weights.size(); ++i) {
                    const uint8_t* p = row + 3 * (sx.first + static_cast<int>(i));
                    const uint64_t w = uint64_t(sx.weights[i]) * sy.weights[j];
                    sum[0] += p[0] * w, sum[1] += p[1] * w, sum[2] += p[2] * w;
                }
            }
            uint8_t* q = out.row(y) + 3 * x;
            for (int c = 0; c < 3; ++c)
                q[c] = static_cast<uint8_t>(sum[c] / area);
        }
    }
    return out;
}

DisplayModel::DisplayModel(const Resources& resources)
    : skin_(resources.loadBitmap(kSkinId)), marker_(resources.loadBitmap(kMarkerId)) {
    // Indexes without a resource keep their default bitmap, so cardArt_ can be indexed by card art
    // index directly.
    for (int i = 0; i < kCardArtCount; ++i)
        if (const uint16_t id = cardArtResource(i); id != 0)
            cardArt_[static_cast<size_t>(i)] = resources.loadBitmap(id);
    hintPoints_.fill(kNoHint);
    previousHints_.fill(kNoHint);
}

bool DisplayModel::artComplete() const {
    if (skin_.empty() || marker_.empty()) return false;
    for (int i = 0; i < kCardArtCount; ++i)
        if (cardArtResource(i) != 0 && cardArt_[static_cast<size_t>(i)].empty()) return false;
    return true;
}

const std::array<Point, kElementCount>& DisplayModel::elementSpots() {
    // Built once, on the first call. The fill gives every element the common spot, and the lines
    // after it override the exceptions, so a new element needs a line only if it lies elsewhere.
    static const std::array<Point, kElementCount> spots = [] {
        std::array<Point, kElementCount> a;
        a.fill({60, 25});
        a[slot(Element::SmallBar)] = {60, 30};
        a[slot(Element::Next)] = {60, 30};
        a[slot(Element::DiscardBar)] = {61, 30};
        return a;
    }();
    return spots;
}

int DisplayModel::cardArtIndex(char c, char suit) {
    switch (c) {
        case 'C':
            return 1;
        case 'S':
            return 2;
        case 'D':
            return 3;
        case 'H':
            return 4;
        default:
            break;
    }
    static constexpr std::string_view kRanks = "AKQJT98765432";
    // The position in kRanks sets the index: a black 'Q' is at 2 and gives 7, a red 'T' is at 4
    // and gives 5 + 4 + 13 = 22. The order of the letters must therefore match the order of the
    // art.
    const size_t r = kRanks.find(c);
    // kNoCardArt is one past the end of cardArt_, so callers must test for it before they use the
    // result as an index.
    if (c == '\0' || r == std::string_view::npos) return kNoCardArt;
    const bool red = suit == 'H' || suit == 'D';
    return 5 + static_cast<int>(r) + (red ? 13 : 0);
}

Size DisplayModel::miniatureSize(const Rect& boardRect) {
    return {std::min(boardRect.width(), kMiniatureMax.width),
            std::min(boardRect.height(), kMiniatureMax.height)};
}

Point DisplayModel::mapToMiniature(Point window, const Rect& boardRect) {
    const int w = boardRect.width(), h = boardRect.height();
    // A board rectangle without area (none taken yet) has no miniature to point into.
    if (w <= 0 || h <= 0) return kNoHint;
    const Size m = miniatureSize(boardRect);
    // Each axis has its own scale. A board of 420 x 110 becomes 210 x 55, scale 0.5 both ways, so
    // a point 100 right of and 40 below its top left corner lands at (51, 26) with the miniature's
    // origin (1, 6) added. A side within the limit keeps scale 1.
    const double sx = static_cast<double>(m.width) / w, sy = static_cast<double>(m.height) / h;
    // (Kept well inside the int range before truncating: a point far off the board is simply
    // off the picture.)
    const auto toInt = [](double v) { return static_cast<int32_t>(std::clamp(v, -1e6, 1e6)); };
    return {toInt((static_cast<double>(window.x) - boardRect.left) * sx + kMiniatureOrigin.x),
            toInt((static_cast<double>(window.y) - boardRect.top) * sy + kMiniatureOrigin.y)};
}

void DisplayModel::setMoves(const MoveList& moves, Point resultPoint, const Rect& boardRect) {
    // The repaint count restarts even when the hint is the same as before, so a repeated hint gets
    // a new run of repaints; only its phase carries on.
    blinkCount_ = 0;
    hintPoints_.fill(kNoHint);
    if (!moves.empty()) {
        const int m = moves.front();
        if (m == kMoveDropCard) {
            if (resultPoint != kNoHint) hintPoints_[0] = mapToMiniature(resultPoint, boardRect);
        } else if (m >= 0 && m < kElementCount) {
            hintPoints_[0] = elementSpots()[static_cast<size_t>(m)];
        }
    }
    // Compared with previousHints_ and not with the old hintPoints_, because drawMarkers clears
    // hintPoints_ once a marker has had its run.
    if (hintPoints_ != previousHints_) blinkPhase_ = false;
    previousHints_ = hintPoints_;
}

void DisplayModel::compose(Bitmap& target, const DisplayScene& scene) {
    // The skin as it lies under the control; past its edge, its edge pixels continue.
    if (!skin_.empty())
        for (int y = 0; y < target.height(); ++y) {
            const int sy = std::clamp(y + kSkinOrigin.y, 0, skin_.height() - 1);
            for (int x = 0; x < target.width(); ++x) {
                const int sx = std::clamp(x + kSkinOrigin.x, 0, skin_.width() - 1);
                const uint8_t* p = skin_.row(sy) + 3 * sx;
                uint8_t* q = target.row(y) + 3 * x;
                q[0] = p[0], q[1] = p[1], q[2] = p[2];
            }
        }
    if (boardText_.empty()) return;

    const auto shows = [this](int i) {
        // A text shorter than the element's index counts as not showing it.
        return static_cast<size_t>(i) < boardText_.size() &&
               boardText_[static_cast<size_t>(i)] == 'X';
    };
    const auto drawElement = [&](int i) {
        // A missing picture draws nothing, yet the callers below still count the element as drawn,
        // so the miniature does not take its place.
        if (const Bitmap* picture = scene.elementImages[static_cast<size_t>(i)])
            drawTransparent(target, *picture, elementSpots()[static_cast<size_t>(i)]);
    };
    // The element the next click is likely on: the first shown among 0-14; else a shown 14-16
    // that the hint points at; else the board.
    bool drawn = false;
    for (int i = 0; i <= index(Element::Next) && !drawn; ++i)
        if (shows(i)) drawElement(i), drawn = true;
    for (int i = index(Element::Next); i <= index(Element::Unused16) && !drawn; ++i)
        if (shows(i) && hintPoints_[0] == elementSpots()[static_cast<size_t>(i)])
            drawElement(i), drawn = true;
    if (!drawn && scene.boardImage)
        drawTransparent(target, boxResample(*scene.boardImage, miniatureSize(scene.boardRect)),
                        kMiniatureOrigin);

    if (scene.unseen) drawCardGrid(target, *scene.unseen);
    // Comes after the other drawing so that the gem lies on top, and before the count and phase
    // change, because drawMarkers works with the values of the current repaint.
    drawMarkers(target, scene.alwaysHint);
    ++blinkCount_;
    blinkPhase_ = !blinkPhase_;
}

void DisplayModel::drawCardGrid(Bitmap& target, const UnseenDeck& unseen) const {
    for (int k = 0; k < UnseenDeck::kSize; ++k) {
        const card& c = unseen.entry(k);
        const int a = cardArtIndex(c.suit, c.suit);
        const int b = cardArtIndex(c.rank, c.suit);
        // Thirteen cards to a row, 11 pixels apart, with rows 26 apart: entry 15 is column 2 of
        // row 1, at (24, 91).
        const int x = kGridOrigin.x + 11 * (k % 13), y = kGridOrigin.y + 26 * (k / 13);
        if (a == kNoCardArt && b == kNoCardArt) continue;  // seen: a gap at its place
        drawTransparent(target, cardArt_[kBlankCardArt], {x - 2, y - 2});
        if (b != kNoCardArt) drawTransparent(target, cardArt_[static_cast<size_t>(b)], {x, y});
        if (a != kNoCardArt)
            drawTransparent(target, cardArt_[static_cast<size_t>(a)], {x + 1, y + 13});
    }
}

void DisplayModel::drawMarkers(Bitmap& target, bool alwaysHint) {
    // Taken by reference, since a marker that has had its run is cleared in hintPoints_ itself.
    for (Point& p : hintPoints_) {
        if (p.x < 0 || p.y < 0) continue;
        if (!blinkPhase_ || !alwaysHint)
            drawTransparent(target, marker_, {p.x - kMarkerOffset, p.y - kMarkerOffset});
        // The count is still that of the repaints before this one, so it first exceeds 5 on the
        // seventh. A new marker is drawn there, in its visible phase, and then cleared.
        if (blinkCount_ > 5 || !alwaysHint) p = kNoHint;
    }
}

std::array<DisplayModel::Text, 4> DisplayModel::statisticsTexts(int average21s, int best21s) {
    return {{{{155, 70}, "Avg 21s"},
             {{171, 90}, std::to_string(average21s)},
             {{160, 130}, "Best"},
             {{171, 150}, std::to_string(best21s)}}};
}

}  // namespace kivro
