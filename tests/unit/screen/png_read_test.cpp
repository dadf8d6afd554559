// Reading screenshots as people save them: compressed PNG files (dynamic and fixed Huffman
// codes, every row filter, RGB and RGBA) give the pixels of the picture they were made from;
// damaged files give no picture and a reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "imaging/capture.h"
#include "png_read.h"

namespace kivro {
namespace {

const std::filesystem::path kData = std::filesystem::path(KIVRO_SCREEN_TEST_DATA);

std::vector<uint8_t> bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngRead, CompressedFilesGiveThePixelsTheyWereMadeFrom) {
    // Both files hold (100, 100) .. (299, 249) of the play board picture.
    const Bitmap board =
        inspect::readPicture(std::filesystem::path(KIVRO_SCREENS_DIR) / "07_play_board.png");
    ASSERT_FALSE(board.empty());
    const Bitmap expected = cropBitmap(board, 100, 100, 299, 249);
    for (const char* name : {"board_rgb_dynamic.png", "board_rgba_fixed.png"}) {
        std::string why;
        const Bitmap read = inspect::readPicture(kData / name, &why);
        ASSERT_EQ(read.width(), 200) << name << ": " << why;
        ASSERT_EQ(read.height(), 150) << name;
        for (int y = 0; y < read.height(); ++y)
            ASSERT_EQ(std::memcmp(read.row(y), expected.row(y), 3 * 200), 0)
                << name << " row " << y;
    }
}

TEST(PngRead, DamagedFilesGiveNoPictureAndAReason) {
    const std::vector<uint8_t> good = bytesOf(kData / "board_rgb_dynamic.png");
    ASSERT_GT(good.size(), 200u);
    std::vector<std::vector<uint8_t>> bad;
    bad.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    bad.emplace_back(good.begin(), good.begin() + 7);
    std::vector<uint8_t> flipped = good;
    for (size_t i = 60; i < 200; i += 3)
        flipped[i] ^= 0x5A;  // inside the compressed data
    bad.push_back(flipped);
    std::vector<uint8_t> huge = good;
    huge[16] = 0x7F;  // a width of two thousand million
    bad.push_back(huge);
    for (const auto& bytes : bad) {
        std::string why;
        EXPECT_TRUE(inspect::decodePng(bytes, &why).empty());
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
}  // namespace kivro
