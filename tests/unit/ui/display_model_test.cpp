// The board display's model: where each piece of the picture goes, the hint and its blinking,
// composed with plain art whose colours say which piece lies where.

#include <gtest/gtest.h>

#include "tests/unit/ui/display_fixture.h"
#include "ui/display_model.h"

namespace kivro {
namespace {

using testing::artColour;
using testing::plainArt;
using testing::skinColour;
using testing::solid;

constexpr ColorRef kWhite = rgb(255, 255, 255);
constexpr Size kDisplay = {212, 177};  // the control at 96 DPI

struct Display : ::testing::Test {
    testing::MapResources art = plainArt();
    DisplayModel model{art};
    UnseenDeck unseen;
    DisplayScene scene;
    Bitmap picture{kDisplay.width, kDisplay.height};

    Display() { scene.unseen = &unseen; }
    void repaint() { model.compose(picture, scene); }
    // Whether the gem was drawn with its top-left at `at` on the last repaint.
    bool gemAt(Point at) const { return picture.pixel(at.x + 1, at.y + 1) == artColour(158); }
};

TEST_F(Display, EmptyBoardTextShowsOnlyTheSkinUnderTheControl) {
    model.setMoves({3}, DisplayModel::kNoHint, {});
    repaint();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(picture.pixel(x, y), skinColour(x + 8, y + 11)) << x << "," << y;
    EXPECT_EQ(model.blinkCount(), 0);  // not a repaint of the hint
    EXPECT_FALSE(model.blinkPhase());
}

TEST_F(Display, SkinContinuesPastItsEdgeForALargerControl) {
    Bitmap large(220, 330);
    model.compose(large, scene);
    EXPECT_EQ(large.pixel(218, 0), skinColour(226, 11));
    EXPECT_EQ(large.pixel(219, 329), skinColour(226, 327));
}

TEST(DisplaySpots, ElementSpotsAndCardArtIndices) {
    for (int i = 0; i < kElementCount; ++i) {
        const Point want = i == 0 || i == 14 ? Point{60, 30}
                           : i == 15         ? Point{61, 30}
                                             : Point{60, 25};
        EXPECT_EQ(DisplayModel::elementSpots()[static_cast<size_t>(i)], want) << i;
    }
    struct Case {
        char c, suit;
        int index;
    };
    const Case cases[] = {{'C', 'C', 1},  {'S', 'S', 2},  {'D', 'D', 3},  {'H', 'H', 4},
                          {'A', 'S', 5},  {'K', 'C', 6},  {'T', 'S', 9},  {'2', 'C', 17},
                          {'A', 'H', 18}, {'T', 'D', 22}, {'2', 'D', 30}, {'.', '.', 54},
                          {'1', 'S', 54}, {'x', 'H', 54}, {'\0', 'H', 54}};
    for (const Case& k : cases)
        EXPECT_EQ(DisplayModel::cardArtIndex(k.c, k.suit), k.index) << k.c << k.suit;
}

// Which picture stands in the upper part: the first shown element among 0-14, else a shown 15
// or 16 the hint points at, else the board miniature.
TEST_F(Display, ElementPictureOrBoardMiniature) {
    std::array<Bitmap, kElementCount> elements;
    for (int i = 0; i < kElementCount; ++i) {
        elements[static_cast<size_t>(i)] = solid(20, 8, rgb(10 * i, 7, 7));
        scene.elementImages[static_cast<size_t>(i)] = &elements[static_cast<size_t>(i)];
    }
    const Bitmap board = solid(300, 80, rgb(1, 120, 60));
    scene.boardImage = &board;
    scene.boardRect = {100, 200, 399, 279};
    struct Case {
        std::vector<int> shown;
        int move;           // the hint's move; -1 none
        int expectElement;  // -1: the board miniature
    };
    const Case cases[] = {
        {{3}, -1, 3},       {{0}, -1, 0},       {{3, 1}, -1, 1}, {{14, 15}, -1, 14},
        {{15}, 15, 15},     {{16}, 16, 16},     {{15}, 3, -1},   {{15}, -1, -1},
        {{16, 15}, 15, 15}, {{20, 24}, 20, -1}, {{}, 25, -1},
    };
    for (const Case& c : cases) {
        std::string text(kElementCount, '.');
        for (int i : c.shown)
            text[static_cast<size_t>(i)] = 'X';
        // The text must not be empty for anything to be drawn: element 25 is never shown.
        model.setBoardText(text);
        model.setMoves(c.move < 0 ? MoveList{} : MoveList{c.move}, DisplayModel::kNoHint,
                       scene.boardRect);
        repaint();
        const std::string what = text + " move " + std::to_string(c.move);
        if (c.expectElement >= 0) {
            const Point at = DisplayModel::elementSpots()[static_cast<size_t>(c.expectElement)];
            // (Right of the gem, which a hint puts on the picture's left part.)
            EXPECT_EQ(picture.pixel(at.x + 19, at.y), rgb(10 * c.expectElement, 7, 7)) << what;
            EXPECT_EQ(picture.pixel(at.x + 19, at.y + 7), rgb(10 * c.expectElement, 7, 7)) << what;
            EXPECT_EQ(picture.pixel(5, 10), skinColour(13, 21)) << what;  // no miniature
        } else {
            EXPECT_EQ(picture.pixel(1, 6), rgb(1, 120, 60)) << what;
            EXPECT_EQ(picture.pixel(210, 60), rgb(1, 120, 60)) << what;
        }
    }
}

// The miniature: each side reduced to at most 210 x 55, never enlarged; exactly-white areas
// let the skin through.
TEST_F(Display, BoardMiniatureSizeAndTransparency) {
    model.setBoardText(std::string(kElementCount, '.'));
    struct Case {
        Size board;
        Size shown;
    };
    for (const Case c : {Case{{300, 80}, {210, 55}}, Case{{100, 40}, {100, 40}},
                         Case{{150, 90}, {150, 55}}, Case{{634, 176}, {210, 55}}}) {
        Bitmap board = solid(c.board.width, c.board.height, rgb(1, 120, 60));
        // Its right half exactly white, but for one dark pixel in the last column.
        for (int y = 0; y < board.height(); ++y)
            for (int x = board.width() / 2; x < board.width(); ++x)
                board.setPixel(x, y, kWhite);
        board.setPixel(board.width() - 1, 0, rgb(0, 0, 0));
        scene.boardImage = &board;
        scene.boardRect = {0, 0, c.board.width - 1, c.board.height - 1};
        EXPECT_EQ(DisplayModel::miniatureSize(scene.boardRect), c.shown);
        repaint();
        const int right = 1 + c.shown.width - 1, bottom = 6 + c.shown.height - 1;
        EXPECT_EQ(picture.pixel(1, 6), rgb(1, 120, 60));
        EXPECT_EQ(picture.pixel(1, bottom), rgb(1, 120, 60));
        EXPECT_EQ(picture.pixel(1, bottom + 1), skinColour(9, bottom + 12));
        // The white half shows the skin; the one dark pixel darkens its corner of the reduction.
        EXPECT_EQ(picture.pixel(right, bottom), skinColour(right + 8, bottom + 11));
        EXPECT_NE(picture.pixel(right, 6), skinColour(right + 8, 17));
        EXPECT_NE(picture.pixel(right, 6), kWhite);
    }
}

TEST(DisplayResample, AveragesTheAreaEachPixelCovers) {
    // Columns alternately black and 100 grey, halved: every pixel 50.
    Bitmap stripes(420, 110);
    for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 420; ++x)
            stripes.setPixel(x, y, x % 2 ? rgb(100, 100, 100) : rgb(0, 0, 0));
    const Bitmap half = boxResample(stripes, {210, 55});
    ASSERT_EQ(half.size(), (Size{210, 55}));
    for (const Point p : {Point{0, 0}, Point{209, 54}, Point{105, 20}})
        EXPECT_EQ(half.pixel(p.x, p.y), rgb(50, 50, 50));
    // Three pixels into two: the middle one is shared half and half.
    Bitmap three(3, 1);
    three.setPixel(0, 0, rgb(30, 0, 0));
    three.setPixel(1, 0, rgb(90, 0, 0));
    three.setPixel(2, 0, rgb(150, 0, 0));
    const Bitmap two = boxResample(three, {2, 1});
    EXPECT_EQ(two.pixel(0, 0), rgb(50, 0, 0));   // (2 * 30 + 90) / 3
    EXPECT_EQ(two.pixel(1, 0), rgb(130, 0, 0));  // (90 + 2 * 150) / 3
    // Truncation keeps white only where all was white.
    Bitmap almost(2, 1);
    almost.fill(kWhite);
    almost.setPixel(1, 0, rgb(255, 255, 254));
    EXPECT_NE(boxResample(almost, {1, 1}).pixel(0, 0), kWhite);
    EXPECT_TRUE(boxResample(Bitmap(), {5, 5}).empty());
    EXPECT_TRUE(boxResample(three, {0, 1}).empty());
}

// Odd sizes resample without reading or writing outside either picture (checked under the
// address sanitizer), and a grown picture repeats its pixels.
TEST(DisplayResample, AnySizeToAnySize) {
    const Size sizes[] = {{1, 1}, {2, 3}, {3, 7}, {7, 3}, {210, 55}, {634, 176}, {1000, 2}};
    for (const Size from : sizes)
        for (const Size to : sizes) {
            Bitmap picture(from.width, from.height);
            for (int y = 0; y < from.height; ++y)
                for (int x = 0; x < from.width; ++x)
                    picture.setPixel(x, y, rgb(x % 256, y % 256, 77));
            const Bitmap out = boxResample(picture, to);
            ASSERT_EQ(out.size(), to);
            EXPECT_EQ(blueOf(out.pixel(to.width - 1, to.height - 1)), 77);
        }
    Bitmap one(1, 1);
    one.setPixel(0, 0, rgb(12, 34, 56));
    const Bitmap grown = boxResample(one, {5, 4});
    EXPECT_EQ(grown.pixel(0, 0), rgb(12, 34, 56));
    EXPECT_EQ(grown.pixel(4, 3), rgb(12, 34, 56));
}

TEST(DisplayTransparency, OnlyExactWhiteIsLeftOut) {
    Bitmap target = solid(4, 1, rgb(9, 9, 9));
    Bitmap art(4, 1);
    art.setPixel(0, 0, kWhite);
    art.setPixel(1, 0, rgb(255, 255, 254));  // 0xFEFFFF
    art.setPixel(2, 0, rgb(0, 0, 0));
    art.setPixel(3, 0, rgb(254, 255, 255));
    drawTransparent(target, art, {0, 0});
    EXPECT_EQ(target.pixel(0, 0), rgb(9, 9, 9));
    EXPECT_EQ(target.pixel(1, 0), rgb(255, 255, 254));
    EXPECT_EQ(target.pixel(2, 0), rgb(0, 0, 0));
    EXPECT_EQ(target.pixel(3, 0), rgb(254, 255, 255));
    // Clipped on every side.
    Bitmap small = solid(2, 2, rgb(9, 9, 9));
    drawTransparent(small, solid(3, 3, rgb(1, 2, 3)), {-1, -1});
    drawTransparent(small, solid(3, 3, rgb(4, 5, 6)), {1, 1});
    EXPECT_EQ(small.pixel(0, 0), rgb(1, 2, 3));
    EXPECT_EQ(small.pixel(1, 1), rgb(4, 5, 6));
}

// The grid: blank at (x-2, y-2), rank at (x, y), suit at (x+1, y+13), x = 2 + 11 col,
// y = 65 + 26 row; rows hearts, spades, diamonds, clubs; a seen card leaves its place empty.
TEST_F(Display, UnseenCardsGrid) {
    model.setBoardText(std::string(kElementCount, '.'));
    unseen.markSeen(card('S', 'T'));  // k = 17: column 4 of the spades row
    unseen.markSeen(card('C', '2'));  // k = 51: the last card
    repaint();
    struct Case {
        int k;
        uint16_t rankId, suitId;
    };
    for (const Case c : {Case{0, 199, 183}, Case{12, 211, 183}, Case{13, 186, 182},
                         Case{26, 199, 184}, Case{30, 203, 184}, Case{50, 197, 185}}) {
        const int x = 2 + 11 * (c.k % 13), y = 65 + 26 * (c.k / 13);
        EXPECT_EQ(picture.pixel(x - 1, y - 2), artColour(212)) << c.k;  // (x-2, y-2) is white
        EXPECT_EQ(picture.pixel(x - 2, y - 1), artColour(212)) << c.k;
        EXPECT_EQ(picture.pixel(x - 1, y + 23), artColour(212)) << c.k;
        EXPECT_EQ(picture.pixel(x, y), artColour(c.rankId)) << c.k;
        EXPECT_EQ(picture.pixel(x + 8, y + 11), artColour(c.rankId)) << c.k;
        EXPECT_EQ(picture.pixel(x + 1, y + 13), artColour(c.suitId)) << c.k;
        EXPECT_EQ(picture.pixel(x + 8, y + 21), artColour(c.suitId)) << c.k;
    }
    // The ten of spades is gone: the skin shows between the jack's blank and the nine's.
    const int x = 2 + 11 * 4, y = 65 + 26;
    EXPECT_EQ(picture.pixel(x + 2, y + 5), skinColour(x + 2 + 8, y + 5 + 11));
    // The last card's place is empty, the one before it whole up to its right edge.
    const int lx = 2 + 11 * 12, ly = 65 + 26 * 3;
    EXPECT_EQ(picture.pixel(lx + 5, ly + 5), skinColour(lx + 5 + 8, ly + 5 + 11));
    EXPECT_EQ(picture.pixel(lx - 11 + 12, ly + 5), artColour(212));
}

TEST(DisplayMapping, ResultPointIntoTheMiniature) {
    // 300 x 80 shown at 210 x 55: (250, 240) maps to (106, 33).
    EXPECT_EQ(DisplayModel::mapToMiniature({250, 240}, {100, 200, 399, 279}), (Point{106, 33}));
    // A small board keeps its scale: offsets (1, 6).
    EXPECT_EQ(DisplayModel::mapToMiniature({110, 220}, {100, 200, 199, 239}), (Point{11, 26}));
    // Far off the board: off the picture, whatever the distance.
    const Point far =
        DisplayModel::mapToMiniature({2000000000, -2000000000}, {-2000000000, 0, -1999999000, 10});
    EXPECT_GT(far.x, 1000);
    EXPECT_LT(far.y, 0);
    // No board rectangle yet: nowhere to point.
    EXPECT_EQ(DisplayModel::mapToMiniature({110, 220}, Rect{}), DisplayModel::kNoHint);
}

TEST_F(Display, HintOfTheFirstMove) {
    const Rect board = {100, 200, 399, 279};
    struct Case {
        MoveList moves;
        Point result;
        Point hint;
    };
    const Case cases[] = {
        {{25}, {250, 240}, {106, 33}}, {{25}, {-1, -1}, {-1, -1}},
        {{25, 3}, {-1, -1}, {-1, -1}},  // only the first move counts
        {{3}, {250, 240}, {60, 25}},   {{0, 25}, {250, 240}, {60, 30}},
        {{15}, {-1, -1}, {61, 30}},    {{}, {250, 240}, {-1, -1}},
        {{99}, {250, 240}, {-1, -1}},  // not a move code: no hint
    };
    for (const Case& c : cases) {
        model.setMoves(c.moves, c.result, board);
        EXPECT_EQ(model.hintPoints()[0], c.hint);
        for (int i = 1; i < DisplayModel::kHintCount; ++i)
            EXPECT_EQ(model.hintPoints()[static_cast<size_t>(i)], DisplayModel::kNoHint);
    }
    // A drop point on the board: the gem's top-left lands at (94, 21).
    model.setBoardText(std::string(kElementCount, '.'));
    model.setMoves({25}, {250, 240}, board);
    repaint();
    EXPECT_TRUE(gemAt({94, 21}));
    EXPECT_EQ(picture.pixel(94, 21), skinColour(94 + 8, 21 + 11));  // the gem's white corner
}

// With "always show hint": the gem on repaints 1, 3, 5, 7, gone from the 8th; without it, on
// the first only. The same hint again restarts the count but not the phase; a different one
// starts visible.
TEST_F(Display, BlinkSequence) {
    model.setBoardText(std::string(kElementCount, '.'));
    const auto sequence = [&](int repaints) {
        const Point hint = model.hintPoints()[0];
        std::string seen;
        for (int i = 0; i < repaints; ++i) {
            repaint();
            seen += gemAt({hint.x - 12, hint.y - 12}) ? 'G' : '.';
        }
        return seen;
    };
    scene.alwaysHint = true;
    model.setMoves({3}, DisplayModel::kNoHint, {});  // (60, 25)
    EXPECT_EQ(sequence(10), "G.G.G.G...");
    EXPECT_EQ(model.hintPoints()[0], DisplayModel::kNoHint);

    scene.alwaysHint = false;
    model.setMoves({0}, DisplayModel::kNoHint, {});  // (60, 30)
    EXPECT_EQ(sequence(3), "G..");
    EXPECT_TRUE(model.blinkPhase());  // three repaints: the hidden phase

    scene.alwaysHint = true;
    model.setMoves({0}, DisplayModel::kNoHint, {});  // the same hint again
    EXPECT_EQ(model.blinkCount(), 0);
    EXPECT_TRUE(model.blinkPhase());
    EXPECT_EQ(sequence(9), ".G.G.G...");

    sequence(1);
    ASSERT_TRUE(model.blinkPhase());
    model.setMoves({15}, DisplayModel::kNoHint, {});  // (61, 30): a new hint
    EXPECT_FALSE(model.blinkPhase());
    EXPECT_EQ(sequence(2), "G.");
}

TEST(DisplayArt, MissingArtIsReportedAndNotDrawn) {
    testing::MapResources none;
    DisplayModel model(none);
    EXPECT_FALSE(model.artComplete());
    UnseenDeck unseen;
    DisplayScene scene;
    scene.unseen = &unseen;
    model.setBoardText("X");  // shorter than 26 characters: the rest counts as not shown
    model.setMoves({25}, {5, 5}, {0, 0, 9, 9});
    Bitmap picture(kDisplay.width, kDisplay.height);
    model.compose(picture, scene);  // nothing to draw with: stays black
    EXPECT_EQ(picture.pixel(10, 10), rgb(0, 0, 0));
    EXPECT_TRUE(DisplayModel(plainArt()).artComplete());
}

TEST(DisplayTexts, StatisticsTextsAndTheirPlaces) {
    const auto texts = DisplayModel::statisticsTexts(12, 18);
    EXPECT_EQ(texts[0].text, "Avg 21s");
    EXPECT_EQ(texts[0].at, (Point{155, 70}));
    EXPECT_EQ(texts[1].text, "12");
    EXPECT_EQ(texts[1].at, (Point{171, 90}));
    EXPECT_EQ(texts[2].text, "Best");
    EXPECT_EQ(texts[2].at, (Point{160, 130}));
    EXPECT_EQ(texts[3].text, "18");
    EXPECT_EQ(texts[3].at, (Point{171, 150}));
}

}  // namespace
}  // namespace kivro
