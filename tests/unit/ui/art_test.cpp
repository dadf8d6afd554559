// The committed UI art: what kivro-artgen makes today, byte for byte, in the sizes and depths the
// windows expect, and laid out so that the window's texts and buttons fall where they can be
// read and sit without a seam.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "gen/artgen/artgen.h"
#include "gen/artgen/designs.h"
#include "imaging/image_files.h"
#include "ui/display_model.h"

namespace kivro {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kResources = KIVRO_RESOURCES_DIR;

TEST(UiArt, RegeneratedFilesEqualTheCommittedOnes) {
    ASSERT_EQ(artgen::checkDesigns(), "");
    const auto files = artgen::artFiles();
    std::set<std::string> committed;
    for (const char* folder : {"ui", "icons"})
        for (const auto& entry : fs::directory_iterator(kResources / folder))
            committed.insert(std::string(folder) + "/" + entry.path().filename().string());
    std::set<std::string> made;
    for (const auto& [name, bytes] : files) {
        made.insert(name);
        EXPECT_TRUE(bytes == fileBytes(kResources / name))
            << name << " differs; run: kivro-artgen resources src/resources";
    }
    EXPECT_EQ(made, committed);
}

// Size and stored depth of every bitmap the windows load.
TEST(UiArt, EveryBitmapHasItsSizeAndDepth) {
    std::map<int, std::pair<Size, int>> expected;
    for (int id = 138; id <= 155; ++id)
        expected[id] = {{100, 30}, 24};
    for (int id = 159; id <= 164; ++id)
        expected[id] = {{100, 30}, 24};
    expected[156] = {{227, 328}, 24};
    expected[158] = {{23, 23}, 24};
    expected[165] = {{20, 20}, 24};
    for (int id = 182; id <= 185; ++id)
        expected[id] = {{9, 9}, 24};
    for (int id = 186; id <= 211; ++id)
        expected[id] = {{11, 12}, 4};
    expected[212] = expected[213] = {{15, 26}, 24};
    for (const auto& [id, want] : expected) {
        DibImage image;
        ASSERT_TRUE(readBmpFile(kResources / "ui" / (std::to_string(id) + ".bmp"), image)) << id;
        EXPECT_EQ((Size{image.width(), image.height()}), want.first) << id;
        EXPECT_EQ(image.bitsPerPixel(), want.second) << id;
    }
}

// The icon directories: 128 at 16, 32 and 48 pixels, 133 and 134 at 16, all 32-bit.
TEST(UiArt, IconsHoldTheirSizes) {
    const std::map<std::string, std::vector<int>> expected = {
        {"128.ico", {16, 32, 48}}, {"133.ico", {16}}, {"134.ico", {16}}};
    for (const auto& [name, sizes] : expected) {
        const std::vector<uint8_t> b = fileBytes(kResources / "icons" / name);
        ASSERT_GE(b.size(), 6u) << name;
        const auto u16 = [&b](size_t at) { return b[at] | (b[at + 1] << 8); };
        const auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
        EXPECT_EQ(u16(2), 1) << name;  // an icon, not a cursor
        ASSERT_EQ(u16(4), static_cast<int>(sizes.size())) << name;
        for (size_t i = 0; i < sizes.size(); ++i) {
            const size_t entry = 6 + 16 * i;
            EXPECT_EQ(b[entry], sizes[i]) << name;
            EXPECT_EQ(u16(entry + 6), 32) << name;
            const size_t at = static_cast<size_t>(u32(entry + 12));
            ASSERT_EQ(at + u32(entry + 8), i + 1 < sizes.size() ? u32(entry + 16 + 12) : b.size());
            EXPECT_EQ(u32(at + 4), sizes[i]) << name;      // width
            EXPECT_EQ(u32(at + 8), 2 * sizes[i]) << name;  // colour and mask rows
        }
    }
}

// Each icon image: see-through at its top-right corner, opaque in its middle, and the AND mask
// (for readers without alpha) saying the same.
TEST(UiArt, IconsAreSeeThroughAroundTheirPicture) {
    for (const char* name : {"128.ico", "133.ico", "134.ico"}) {
        const std::vector<uint8_t> b = fileBytes(kResources / "icons" / name);
        ASSERT_GE(b.size(), 6u);
        const auto u32 = [&b](size_t at) {
            return static_cast<size_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                       (b[at + 3] << 24));
        };
        for (size_t i = 0; i < static_cast<size_t>(b[4]); ++i) {
            const size_t image = u32(6 + 16 * i + 12) + 40;
            const int n = b[6 + 16 * i];
            const size_t maskStride = ((n + 31) / 32) * 4;
            const auto alpha = [&](int x, int y) {  // rows stored bottom-up
                return b[image + (static_cast<size_t>(n - 1 - y) * n + x) * 4 + 3];
            };
            const auto masked = [&](int x, int y) {
                const size_t row = image + static_cast<size_t>(n) * n * 4 +
                                   static_cast<size_t>(n - 1 - y) * maskStride;
                return (b[row + x / 8] & (0x80 >> (x % 8))) != 0;
            };
            EXPECT_EQ(alpha(n - 1, 0), 0) << name << " " << n;
            EXPECT_TRUE(masked(n - 1, 0)) << name << " " << n;
            EXPECT_EQ(alpha(n / 2, n / 2), 255) << name << " " << n;
            EXPECT_FALSE(masked(n / 2, n / 2)) << name << " " << n;
        }
    }
}

double luminance(ColorRef c) {
    return 0.299 * redOf(c) + 0.587 * greenOf(c) + 0.114 * blueOf(c);
}

// The skin under the texts the window writes: white statistics on the dark display, black pane
// texts on the light statistics box and status strip; the button bed starts at the row a
// collapsed window shows first.
TEST(UiArt, SkinCarriesTheTextsItIsWrittenOn) {
    const Bitmap skin = readBmpFile(kResources / "ui" / "156.bmp");
    ASSERT_EQ(skin.size(), artgen::kSkinSize);
    // The dark glass begins where the display takes its background from.
    EXPECT_EQ((Point{artgen::kDisplayRect.left, artgen::kDisplayRect.top}),
              DisplayModel::kSkinOrigin);
    struct Area {
        const char* what;
        Rect rect;
        bool light;
    };
    const Area areas[] = {
        {"display", artgen::kDisplayRect, false},
        {"games and perfect panes", {10, 193, 108, 217}, true},
        {"information panes", {115, 193, 219, 217}, true},
        {"status pane", {9, 308, 156, 322}, true},
        {"clock pane", {166, 308, 220, 322}, true},
    };
    for (const Area& a : areas)
        for (int y = a.rect.top; y <= a.rect.bottom; ++y)
            for (int x = a.rect.left; x <= a.rect.right; ++x) {
                const double l = luminance(skin.pixel(x, y));
                if (a.light ? l < 130 : l > 70) {
                    ADD_FAILURE() << a.what << " at " << x << "," << y << " luminance " << l;
                    return;
                }
            }
    // The bed's rim is the first row of the collapsed window, the chassis just above it.
    EXPECT_LT(luminance(skin.pixel(100, artgen::kCollapseRow)), 40);
    EXPECT_NE(skin.pixel(100, artgen::kCollapseRow), skin.pixel(100, artgen::kCollapseRow - 1));
}

// A face repeats, outside its rounded shape, the skin it is painted over, and every look of a
// button differs from the others.
TEST(UiArt, FacesSitOnTheSkinAndEveryLookDiffers) {
    const Bitmap skin = artgen::skin();
    std::map<std::string, std::vector<Bitmap>> looks;
    for (const artgen::ButtonFace& face : artgen::buttonFaces()) {
        const Bitmap b = artgen::buttonFace(face);
        for (const Point corner : {Point{0, 0}, Point{99, 0}, Point{0, 29}, Point{99, 29}})
            EXPECT_EQ(b.pixel(corner.x, corner.y),
                      skin.pixel(face.place.x + corner.x, face.place.y + corner.y))
                << face.id;
        for (const Bitmap& other : looks[face.caption])
            EXPECT_FALSE(b == other) << face.id;
        looks[face.caption].push_back(b.clone());
    }
    EXPECT_EQ(looks.size(), 6u);
}

// The display draws its art with exact white left out: the card blank's corners and the gem's
// surroundings are white, their faces never are.
TEST(UiArt, DisplayArtIsOpaqueInsideAndWhiteAround) {
    const Bitmap blank = artgen::cardBlank(false);
    EXPECT_EQ(blank.pixel(0, 0), rgb(255, 255, 255));
    EXPECT_EQ(blank.pixel(14, 25), rgb(255, 255, 255));
    const Bitmap gem = artgen::gem();
    EXPECT_EQ(gem.pixel(0, 0), rgb(255, 255, 255));
    EXPECT_EQ(gem.pixel(22, 22), rgb(255, 255, 255));
    for (int y = 2; y < 24; ++y)
        for (int x = 1; x < 14; ++x)
            ASSERT_NE(blank.pixel(x, y), rgb(255, 255, 255)) << x << "," << y;
    for (int y = 4; y < 19; ++y)
        for (int x = 4; x < 19; ++x)
            ASSERT_NE(gem.pixel(x, y), rgb(255, 255, 255)) << x << "," << y;
    // Red on the gem and the red ranks, dark on the black ones.
    EXPECT_GT(redOf(gem.pixel(11, 11)), 2 * greenOf(gem.pixel(11, 11)));
    const Bitmap redAce = artgen::rank('A', true).toBitmap();
    const Bitmap blackAce = artgen::rank('A', false).toBitmap();
    EXPECT_EQ(redAce.pixel(0, 8), rgb(204, 18, 36));
    EXPECT_LT(luminance(blackAce.pixel(0, 8)), 40);
}

}  // namespace
}  // namespace kivro
