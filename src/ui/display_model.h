#pragma once
// DisplayModel: the board display of the main window without the platform. It keeps what the
// play loop tells it (the screen-state text, the hint of the next move, the blinking of the
// marker) and composes the whole picture into a Bitmap: the skin behind the control, the
// picture of the game element about to be clicked or else a miniature of the board, the grid of
// the cards not yet seen, and the gem on the spot of the next move. The Win32 control only
// copies that picture to the screen and writes the statistics over it (statisticsTexts).
//
// The art comes through the Resources port (the executable's bitmaps on Windows, BMP files
// elsewhere). The pictures of the game belong to the screen reader: the model reads them at each
// repaint through a DisplayScene and never keeps, changes or frees them.
//
// Drawing rule for every picture: pixels that are exactly white (0xFFFFFF) are left out.

#include <array>
#include <string>
#include <string_view>

#include "base/bitmap.h"
#include "base/element.h"
#include "base/geometry.h"
#include "engine/engine.h"
#include "engine/unseen_deck.h"
#include "platform/ports/resources.h"

namespace kivro {

// What a repaint reads from the rest of the program. Null pointers show nothing.
struct DisplayScene {
    // The screen reader's picture of each game element, by element.
    std::array<const Bitmap*, kElementCount> elementImages{};
    // The screen reader's picture of the board and the window rectangle it was taken from.
    const Bitmap* boardImage = nullptr;
    Rect boardRect;
    const UnseenDeck* unseen = nullptr;
    // The "always show hint" setting: the marker blinks instead of showing once.
    bool alwaysHint = false;
};

class DisplayModel {
  public:
    static constexpr int kHintCount = 5;
    static constexpr Point kNoHint = {-1, -1};
    // The control lies over this point of the skin.
    static constexpr Point kSkinOrigin = {8, 11};
    static constexpr Point kGridOrigin = {2, 65};  // (gridX, gridY): the first card's rank
    static constexpr Point kMiniatureOrigin = {1, 6};
    static constexpr Size kMiniatureMax = {210, 55};
    // The gem is drawn with its top-left this far up and left of the hint point.
    static constexpr int kMarkerOffset = 12;

    // Resource ids of the art.
    static constexpr uint16_t kSkinId = 156;
    static constexpr uint16_t kMarkerId = 158;
    static constexpr uint16_t kBlankCardId = 212;
    // Card art by index (cardArtIndex): 1 club, 2 spade, 3 diamond, 4 heart, 5-17 black ranks
    // A, K, Q, J, 10, 9 .. 2, 18-30 red ranks, 31 the white card blank; the rest empty.
    static constexpr int kCardArtCount = 54;
    static constexpr int kNoCardArt = 54;
    static constexpr int kBlankCardArt = 31;

    // Loads the skin, the gem and the card art.
    explicit DisplayModel(const Resources& resources);

    // False when a piece of art could not be loaded (it is then simply not drawn).
    bool artComplete() const;

    // The last screen-state text (26 characters, 'X' where a game element shows).
    void setBoardText(std::string_view text) { boardText_ = text; }
    const std::string& boardText() const { return boardText_; }

    // The hint from the first move of the list: a click on element m marks elementSpots()[m]; the
    // drop of the card in hand (code 25) marks the engine's result point mapped into the board
    // miniature of `boardRect` (none while the result point is (-1, -1)). A hint that differs
    // from the previous one starts its blinking from the visible phase.
    void setMoves(const MoveList& moves, Point resultPoint, const Rect& boardRect);
    const std::array<Point, kHintCount>& hintPoints() const { return hintPoints_; }
    bool blinkPhase() const { return blinkPhase_; }
    int blinkCount() const { return blinkCount_; }

    // One repaint: the whole picture into `target` (the control's size) and one step of the
    // blinking. With "always show hint" a new marker shows on repaints 1, 3, 5 and 7 and is
    // gone after the 7th; without it, it shows on the first repaint only. An empty board text
    // shows the skin alone and leaves the blinking where it is.
    void compose(Bitmap& target, const DisplayScene& scene);

    // Where the picture of game element i is drawn (and where a click on it is marked).
    static const std::array<Point, kElementCount>& elementSpots();
    // The card art index of a rank or suit letter of a card of suit `suit` (54: nothing).
    static int cardArtIndex(char c, char suit);
    // The size of the board miniature: each side of the board rectangle, reduced to at most
    // 210 x 55.
    static Size miniatureSize(const Rect& boardRect);
    // A window point on the board mapped into the miniature (display coordinates); kNoHint for
    // an empty board rectangle.
    static Point mapToMiniature(Point window, const Rect& boardRect);

    // The statistics the platform writes over the picture, in white: "Avg 21s", the average,
    // "Best", the best.
    struct Text {
        Point at;
        std::string text;
    };
    static std::array<Text, 4> statisticsTexts(int average21s, int best21s);

  private:
    void drawCardGrid(Bitmap& target, const UnseenDeck& unseen) const;
    void drawMarkers(Bitmap& target, bool alwaysHint);

    Bitmap skin_;
    Bitmap marker_;
    std::array<Bitmap, kCardArtCount> cardArt_;
    std::string boardText_;
    std::array<Point, kHintCount> hintPoints_;
    std::array<Point, kHintCount> previousHints_;
    bool blinkPhase_ = false;
    int blinkCount_ = 0;
};

// `picture` drawn with its top-left at `at`, its exactly-white pixels left out, clipped to the
// target.
void drawTransparent(Bitmap& target, const Bitmap& picture, Point at);
// The picture resampled to `size`, each new pixel the average of the area it covers (a box
// filter; channels truncated, so only an all-white area stays exactly white and transparent).
// An empty picture or a size without area gives an empty bitmap.
Bitmap boxResample(const Bitmap& picture, Size size);

}  // namespace kivro
