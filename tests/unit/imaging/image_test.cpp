// Bitmap, DibImage and the image files.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../settings/temp_folder.h"
#include "base/bitmap.h"
#include "imaging/dib_image.h"
#include "imaging/image_files.h"

namespace kivro {
namespace {

const std::filesystem::path kData = KIVRO_IMAGING_TEST_DATA;

// The three channels follow different formulas in x and y, so swapped axes, rows or channels
// change the picture. At the sizes used here no channel exceeds 255.
Bitmap pattern(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, rgb(x * 7 + y, y * 13, (x ^ y) * 5));
    return b;
}

TEST(Bitmap, LayoutIsTopDownBgrWithDibStride) {
    Bitmap b(5, 2);
    EXPECT_EQ(b.rowStride(), 16u);  // 15 bytes padded to a multiple of 4
    b.setPixel(1, 0, rgb(10, 20, 30));
    const uint8_t* top = b.row(0);
    // Pixel 1 starts at byte 3, as each pixel takes three bytes.
    EXPECT_EQ(top[3], 30);  // blue first
    EXPECT_EQ(top[4], 20);
    EXPECT_EQ(top[5], 10);
    EXPECT_EQ(b.pixel(1, 0), rgb(10, 20, 30));
    EXPECT_EQ(b.pixel(1, 1), 0u);
}

TEST(Bitmap, BadSizesGiveEmptyImagesAndMovesLeaveEmptySources) {
    // Zero, negative and oversized dimensions all end as an empty image with width 0. At 24 bits,
    // 30000 by 30000 pixels would take about 2.7 GB.
    for (auto [w, h] : std::vector<std::pair<int, int>>{
             {0, 5}, {5, 0}, {-3, 4}, {kMaxImageSide + 1, 1}, {30000, 30000}}) {
        const Bitmap b(w, h);
        EXPECT_TRUE(b.empty()) << w << "x" << h;
        EXPECT_EQ(b.width(), 0);
        // Reading a pixel of an empty image is allowed and gives black.
        EXPECT_EQ(b.pixel(0, 0), 0u);
    }
    Bitmap a = pattern(4, 3);
    // The copy has to be made before the move, which empties the source.
    const Bitmap copy = a.clone();
    Bitmap moved = std::move(a);
    EXPECT_TRUE(a.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is defined
    EXPECT_TRUE(moved == copy);
}

TEST(DibImage, DepthRoundingStrideAndPalettes) {
    struct Case {
        int requested, stored;
        uint32_t palette;
    };
    // A requested depth is raised to the next of 1, 4, 8 and 24, and 32 comes down to 24. Indexed
    // images get a full palette of 2 to the power of the stored depth.
    for (const Case c : {Case{1, 1, 2},
                         {2, 4, 16},
                         {4, 4, 16},
                         {5, 8, 256},
                         {8, 8, 256},
                         {16, 24, 0},
                         {24, 24, 0},
                         {32, 24, 0}}) {
        DibImage d;
        ASSERT_TRUE(d.create(13, 2, c.requested));
        EXPECT_EQ(d.bitsPerPixel(), c.stored) << c.requested;
        EXPECT_EQ(d.paletteSize(), c.palette) << c.requested;
        EXPECT_EQ(d.isIndexed(), c.palette != 0);
        // Rows are rounded up to whole groups of 32 bits: 13 pixels at 4 bits are 52 bits, which
        // take 8 bytes.
        EXPECT_EQ(d.rowStride(), ((13u * c.stored + 31) / 32) * 4);
    }
    DibImage d;
    // A depth of 0 or a side of 0 is refused, and the image stays empty with no pixel memory.
    EXPECT_FALSE(d.create(5, 5, 0));
    EXPECT_FALSE(d.create(0, 5, 24));
    EXPECT_TRUE(d.empty());
    EXPECT_EQ(d.bits(), nullptr);
    EXPECT_EQ(d.width(), 0);
}

TEST(DibImage, RowsAreStoredBottomUp) {
    // A 24-bit image of width 5 has rowStride 16; its top row is the last stored row.
    Bitmap b(5, 3);
    b.setPixel(0, 0, rgb(1, 2, 3));
    b.setPixel(4, 2, rgb(7, 8, 9));
    DibImage d;
    ASSERT_TRUE(d.createFromBitmap(b));
    EXPECT_EQ(d.rowStride(), 16u);
    // Two rows of 16 bytes come first, so this is the third stored row, the top of the picture.
    // Its first pixel reads blue 3, green 2, red 1.
    const uint8_t* topRow = d.bits() + 2 * 16;
    EXPECT_EQ(topRow[0], 3);
    EXPECT_EQ(topRow[2], 1);
    // pixelColor counts y from the bottom, so y = 2 is the top row of three. RgbQuad lists blue
    // first, and rgb() lists red first.
    EXPECT_EQ(d.pixelColor(0, 2), (RgbQuad{3, 2, 1, 0}));
    EXPECT_EQ(d.pixelColor(4, 0), (RgbQuad{9, 8, 7, 0}));
    d.setPixelColor(4, 0, rgb(100, 101, 102));  // y from the bottom: the image's bottom row
    d.setPixelColor(5, 0, rgb(1, 1, 1));        // outside: ignored
    d.setPixelColor(-1, 0, rgb(1, 1, 1));
    EXPECT_EQ(d.toBitmap().pixel(4, 2), rgb(100, 101, 102));
    // Reading outside the image gives a zero entry, just as writing there does nothing.
    EXPECT_EQ(d.pixelColor(-1, 0), RgbQuad{});
}

TEST(DibImage, IndexedImagesStoreTheNearestPaletteEntry) {
    for (int depth : {1, 4, 8}) {
        DibImage d;
        ASSERT_TRUE(d.create(9, 3, depth));
        d.setPixelColor(8, 1, rgb(250, 10, 5));  // near red (white for 1 bit)
        d.setPixelColor(0, 2, rgb(0, 0, 0));
        d.setPixelColor(3, 0, rgb(255, 255, 255));  // white is in every default palette
        EXPECT_EQ(d.pixelColor(3, 0), (RgbQuad{255, 255, 255, 0})) << depth;
        EXPECT_EQ(d.pixelColor(0, 2), (RgbQuad{0, 0, 0, 0})) << depth;
        const RgbQuad red = d.pixelColor(8, 1);
        if (depth == 1) {
            // Added over the channels, the colour is 250 + 10 + 5 = 265 away from black and 5 +
            // 245 + 250 = 500 away from white.
            EXPECT_EQ(red, (RgbQuad{0, 0, 0, 0}));  // (250,10,5) is nearer black than white
        } else {
            // The third member is red, so this is pure red, which the default palettes of 4 and 8
            // bits both contain.
            EXPECT_EQ(red, (RgbQuad{0, 0, 255, 0})) << depth;
        }
        // Neighbours sharing a byte are not disturbed.
        EXPECT_EQ(d.pixelColor(7, 1), (RgbQuad{0, 0, 0, 0})) << depth;
        const Bitmap b = d.toBitmap();
        // The white pixel was set at y = 0 from the bottom, which is row 2 from the top in a
        // Bitmap of three rows.
        EXPECT_EQ(b.pixel(3, 2), rgb(255, 255, 255));
    }
}

TEST(BmpFiles, ReadsFilesWrittenByAnotherWriter) {
    // 4 bits, top-down, 3 listed palette entries, a 108-byte header.
    DibImage d;
    ASSERT_TRUE(readBmpFile(kData / "indexed4_topdown.bmp", d));
    EXPECT_EQ(d.bitsPerPixel(), 4);
    // The file lists only 3 colours, but the palette still has all the entries that 4 bits can
    // address.
    EXPECT_EQ(d.paletteSize(), 16u);
    const Bitmap b = d.toBitmap();
    const ColorRef red = rgb(200, 10, 20), green = rgb(30, 210, 40), blue = rgb(50, 60, 220);
    // The rows are listed from the top, so a reader that ignored the file's top-down order would
    // show them upside down.
    const ColorRef expected[3][5] = {{red, green, blue, red, green},
                                     {blue, blue, blue, blue, blue},
                                     {green, red, red, red, blue}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(b.pixel(x, y), expected[y][x]) << x << "," << y;

    const Bitmap rgb24 = readBmpFile(kData / "rgb24_bottomup.bmp");
    ASSERT_EQ(rgb24.size(), (Size{3, 2}));
    EXPECT_EQ(rgb24.pixel(0, 0), rgb(255, 0, 0));
    EXPECT_EQ(rgb24.pixel(2, 0), rgb(0, 0, 255));
    EXPECT_EQ(rgb24.pixel(1, 1), rgb(4, 5, 6));
    // This overload returns the picture itself and reports failure as an empty bitmap.
    EXPECT_TRUE(readBmpFile(kData / "no_such_file.bmp").empty());
}

TEST(BmpFiles, RoundTripKeepsDepthPaletteAndPixels) {
    for (int depth : {1, 4, 8, 24}) {
        DibImage d;
        ASSERT_TRUE(d.createFromBitmap(pattern(11, 7), depth));
        const std::vector<uint8_t> file = encodeBmp(d);
        // The file has 54 bytes of headers, 4 bytes per palette entry and then the padded rows. At
        // 4 bits a row of 11 pixels takes 8 bytes, so the file has 54 + 64 + 56 = 174.
        ASSERT_EQ(file.size(), 54 + 4 * d.paletteSize() + d.rowStride() * 7u);
        DibImage back;
        ASSERT_TRUE(decodeBmp(file, back)) << depth;
        EXPECT_EQ(back.bitsPerPixel(), depth);
        // The reference is the stored image and not the pattern, because lower depths have already
        // replaced its colours with palette entries.
        EXPECT_TRUE(back.toBitmap() == d.toBitmap()) << depth;
        // Equal pictures could still use different palette indices, so the stored bytes are
        // compared as well.
        EXPECT_EQ(std::memcmp(back.bits(), d.bits(), d.rowStride() * 7u), 0);
    }
}

TEST(BmpFiles, DamagedFilesAreRejected) {
    DibImage d;
    // The intact file has 134 bytes: 54 of headers, 64 of palette and 4 rows of 4 bytes. A cut at
    // 60 therefore falls in the palette.
    ASSERT_TRUE(d.createFromBitmap(pattern(6, 4), 4));
    const std::vector<uint8_t> good = encodeBmp(d);
    // Returns a copy of the good file with some bytes overwritten, so each case has one defect.
    // Numbers are little-endian: ff ff ff 7f is the largest 32-bit int. The bytes must fit inside
    // the file, as nothing is appended.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> f = good;
        std::copy(bytes.begin(), bytes.end(), f.begin() + static_cast<std::ptrdiff_t>(at));
        return f;
    };
    // Each damaged file, and the words that say what is wrong with it.
    const std::vector<std::pair<std::vector<uint8_t>, std::string>> bad = {
        {{}, "not a BMP file"},
        {std::vector<uint8_t>(good.begin(), good.begin() + 60), "cut short"},  // in the palette
        {patched(0, {'X', 'M'}), "not a BMP file"},
        {std::vector<uint8_t>(good.begin(), good.end() - 1), "cut short"},  // last row cut
        {patched(10, {0xff, 0xff, 0xff, 0x7f}), "cut short"},  // pixels beyond the file
        {patched(14, {0xff, 0xff, 0, 0}), "cut short"},        // header longer than the file
        {patched(14, {12, 0, 0, 0}), "OS/2"},                  // the old 12-byte header
        {patched(18, {0, 0, 0, 0}), "no size"},                // width 0
        {patched(18, {0xff, 0xff, 0xff, 0x7f}), "too large"},  // width beyond the limits
        {patched(22, {0, 0, 0, 0x80}), "no size"},             // height INT32_MIN
        {patched(28, {16, 0}), "16 bits per pixel"},
        {patched(30, {2, 0, 0, 0}), "run-length compressed"},
        {patched(30, {3, 0, 0, 0}), "colour masks"},
        {patched(30, {5, 0, 0, 0}), "JPEG or PNG"},
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        DibImage out;
        std::string problem;
        EXPECT_FALSE(decodeBmp(bad[i].first, out, &problem)) << i;
        EXPECT_TRUE(out.empty()) << i;
        // Only a fragment of the message is compared, so the wording around it may change. The
        // fragment also shows that the file was refused for the intended reason.
        EXPECT_NE(problem.find(bad[i].second), std::string::npos) << i << ": " << problem;
    }
}

TEST(BmpFiles, AFileTooLargeForAPictureIsRefusedUnread) {
    testing::TempFolder folder;
    const std::filesystem::path huge = folder.path() / "huge.bmp";
    {
        // The stream must be closed at the end of this scope before the file is resized.
        std::ofstream out(huge, std::ios::binary);
        out << "BM";
    }
    // One byte more than 256 MiB. Apart from the two letters the file is only filler, so the
    // complaint about size has to come from its length and not from its header.
    std::filesystem::resize_file(huge, (256u << 20) + 1);  // sparse: no disk is spent
    std::string problem;
    EXPECT_TRUE(readBmpFile(huge, &problem).empty());
    EXPECT_NE(problem.find("too large"), std::string::npos) << problem;
}

}  // namespace
}  // namespace kivro
