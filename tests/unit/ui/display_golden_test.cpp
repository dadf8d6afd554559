// The board display composed with the committed art, against golden pictures: an element
// picture, the board miniature, the unseen-cards grid, the gem and the blinking of the gem.
// Run with KIVRO_UPDATE_GOLDENS=1 to write the goldens anew after a deliberate change (and look
// at them before committing).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "imaging/bmp_folder_resources.h"
#include "imaging/image_files.h"
#include "ui/display_model.h"

namespace kivro {
namespace {

namespace fs = std::filesystem;

Bitmap crop(const Bitmap& from, const Rect& r) {
    Bitmap out(r.width(), r.height());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, from.pixel(r.left + x, r.top + y));
    return out;
}

void expectGolden(const std::string& name, const Bitmap& actual) {
    const fs::path golden = fs::path(KIVRO_UI_GOLDEN_DIR) / (name + ".bmp");
    if (std::getenv("KIVRO_UPDATE_GOLDENS")) {
        ASSERT_TRUE(writeBmpFile(golden, actual)) << golden;
        return;
    }
    const Bitmap want = readBmpFile(golden);
    ASSERT_FALSE(want.empty()) << "no golden " << golden << "; run with KIVRO_UPDATE_GOLDENS=1";
    if (want == actual) return;
    const fs::path seen = fs::temp_directory_path() / ("kivro-" + name + "-actual.bmp");
    writeBmpFile(seen, actual);
    ADD_FAILURE() << name << " differs from its golden; the picture made is " << seen;
}

// A board as the reader cuts it from the game (634 x 176): felt, four columns with cards, and
// an exactly-white glare on one card, which the display leaves out.
Bitmap boardPicture() {
    Bitmap b(634, 176);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            b.setPixel(x, y, rgb(28, 88 - y / 8, 64 - y / 10));
    const auto fill = [&b](Rect r, ColorRef c) {
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                b.setPixel(x, y, c);
    };
    for (int col = 0; col < 4; ++col) {
        const int left = 60 + 150 * col;
        fill({left, 40, left + 99, 155}, rgb(40, 104, 80));  // the empty slot
        for (int k = 0; k < col; ++k) {                      // col cards, 30 pixels apart
            const int top = 40 + 30 * k;
            fill({left, top, left + 99, top + 115}, rgb(90, 90, 96));
            fill({left + 1, top + 1, left + 98, top + 114}, rgb(248, 248, 246));
            fill({left + 6, top + 4, left + 20, top + 22},
                 col % 2 ? rgb(200, 20, 30) : rgb(20, 20, 24));
        }
        fill({left + 40, 8, left + 60, 24}, rgb(16, 32, 28));  // the column total
    }
    fill({340, 120, 420, 150}, rgb(255, 255, 255));  // glare
    return b;
}

// The picture of the PLAY button as the reader keeps it: white around its rounded corners.
Bitmap playButtonPicture() {
    Bitmap b(75, 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 75; ++x) {
            const bool corner = (x < 2 || x > 72) && (y < 2 || y > 14);
            b.setPixel(x, y, corner ? rgb(255, 255, 255) : rgb(40 + 4 * y, 110 + 3 * y, 220));
        }
    for (int x = 20; x < 55; x += 9)  // a caption of sorts
        for (int y = 5; y < 12; ++y)
            b.setPixel(x, y, rgb(250, 250, 250)), b.setPixel(x + 1, y, rgb(250, 250, 250));
    return b;
}

struct DisplayGolden : ::testing::Test {
    BmpFolderResources art{KIVRO_UI_ART_DIR};
    DisplayModel model{art};
    UnseenDeck unseen;
    Bitmap board = boardPicture();
    Bitmap play = playButtonPicture();
    DisplayScene scene;
    Bitmap picture{212, 177};

    DisplayGolden() {
        scene.unseen = &unseen;
        scene.boardImage = &board;
        scene.boardRect = {103, 208, 736, 383};  // where the reader takes it in the window
        scene.elementImages[static_cast<size_t>(Element::Play)] = &play;
        scene.alwaysHint = true;
    }
    void repaint() { model.compose(picture, scene); }
};

TEST_F(DisplayGolden, ArtLoads) {
    EXPECT_TRUE(model.artComplete());
}

TEST_F(DisplayGolden, ElementPicture) {
    std::string text(kElementCount, '.');
    text[static_cast<size_t>(Element::Play)] = 'X';
    model.setBoardText(text);
    repaint();
    expectGolden("element", crop(picture, {0, 0, 211, 62}));
}

TEST_F(DisplayGolden, BoardMiniatureWithTheGemOnTheDropPoint) {
    model.setBoardText(std::string(kElementCount, '.'));
    model.setMoves({kMoveDropCard}, {103 + 60 + 150 * 2 + 50, 208 + 100}, scene.boardRect);
    repaint();
    expectGolden("miniature", crop(picture, {0, 0, 211, 62}));
    const Point hint =
        DisplayModel::mapToMiniature({103 + 60 + 150 * 2 + 50, 208 + 100}, scene.boardRect);
    expectGolden("gem", crop(picture, {hint.x - 15, hint.y - 15, hint.x + 14, hint.y + 14}));
}

TEST_F(DisplayGolden, UnseenCardsGrid) {
    // Part of a game: the first twelve cards dealt.
    for (const char* c : {"HA", "S7", "DT", "C2", "HK", "HQ", "S2", "D5", "CJ", "C9", "H3", "ST"})
        unseen.markSeen(card(c[0], c[1]));
    model.setBoardText(std::string(kElementCount, '.'));
    repaint();
    expectGolden("grid", crop(picture, {0, 61, 149, 168}));
}

// Nine repaints of a new hint side by side: shown, hidden, shown, hidden, shown, hidden,
// shown (the 7th clears it), gone, gone.
TEST_F(DisplayGolden, BlinkSequence) {
    std::string text(kElementCount, '.');
    text[static_cast<size_t>(Element::Play)] = 'X';
    model.setBoardText(text);
    model.setMoves({index(Element::Play)}, DisplayModel::kNoHint, scene.boardRect);
    Bitmap strip(9 * 32, 32);
    for (int i = 0; i < 9; ++i) {
        repaint();
        const Bitmap frame = crop(picture, {60 - 16, 25 - 16, 60 + 15, 25 + 15});
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                strip.setPixel(32 * i + x, y, frame.pixel(x, y));
    }
    expectGolden("blink", strip);
}

}  // namespace
}  // namespace kivro
