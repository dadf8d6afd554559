// PNG in and out for the tools. Written pictures come back pixel for pixel (through our reader
// and, where it is installed, through libpng); screenshots as people save them (dynamic and
// fixed Huffman codes, every row filter, RGB and RGBA) give the pixels they were made from;
// damaged files give no picture and a reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imaging/capture.h"
#include "lib/png/png_file.h"

#ifdef KIVRO_TEST_HAVE_PNG
#include <png.h>
#endif

namespace kivro {
namespace {

const std::filesystem::path kData = std::filesystem::path(KIVRO_TOOLS_TEST_DATA);
const std::filesystem::path kScreens = std::filesystem::path(KIVRO_SCREENS_DIR);

std::vector<uint8_t> bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void expectSamePixels(const Bitmap& a, const Bitmap& b, const std::string& what) {
    EXPECT_TRUE(a == b) << what << ": " << a.width() << "x" << a.height() << " vs " << b.width()
                        << "x" << b.height();
}

// Noise, flat areas, gradients and sharp edges.
Bitmap mixedPicture(int w, int h) {
    Bitmap b(w, h);
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            ColorRef c = rgb(40, 90, 160);
            if (y % 40 < 10)
                c = rgb(seed >> 24, seed >> 16, seed >> 8);
            else if (y % 40 < 20)
                c = rgb(x, y, x + y);
            else if (x % 16 < 8)
                c = rgb(250, 250, 250);
            b.setPixel(x, y, c);
        }
    return b;
}

TEST(PngFiles, WrittenPicturesComeBackPixelForPixelAndSmaller) {
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{301, 250}}) {
        const Bitmap picture = mixedPicture(w, h);
        const std::vector<uint8_t> file = encodePng(picture);
        std::string why;
        expectSamePixels(decodePng(file, &why), picture, std::to_string(w) + " wide: " + why);
    }
    const Bitmap big = mixedPicture(301, 250);
    EXPECT_LT(encodePng(big).size(), 301u * 250u * 3u / 2u);
    EXPECT_EQ(encodePng(big), encodePng(big));
    EXPECT_TRUE(encodePng(Bitmap()).empty());
}

TEST(PngFiles, WritingFailsForAnEmptyPictureOrAnUnwritablePlace) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kivro_png_test";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(writePngFile(dir / "one.png", mixedPicture(5, 5)));
    expectSamePixels(readPicture(dir / "one.png"), mixedPicture(5, 5), "file");
    EXPECT_FALSE(writePngFile(dir / "empty.png", Bitmap()));
    EXPECT_FALSE(writePngFile(dir / "no-such-folder" / "x.png", mixedPicture(5, 5)));
    std::filesystem::remove_all(dir);
}

TEST(PngFiles, ScreenshotsFromOtherProgramsGiveThePixelsTheyWereMadeFrom) {
    // Both files hold (100, 100) .. (299, 249) of the play board picture.
    const Bitmap board = readPicture(kScreens / "07_play_board.png");
    ASSERT_FALSE(board.empty());
    const Bitmap expected = cropBitmap(board, 100, 100, 299, 249);
    for (const char* name : {"board_rgb_dynamic.png", "board_rgba_fixed.png"}) {
        std::string why;
        expectSamePixels(readPicture(kData / name, &why), expected, std::string(name) + why);
    }
}

TEST(PngFiles, DamagedFilesGiveNoPictureAndAReason) {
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
    std::vector<uint8_t> taller = encodePng(mixedPicture(20, 10));
    taller[23] = 11;  // one row more than the data holds (the header's CRC is not checked)
    bad.push_back(taller);
    for (const auto& bytes : bad) {
        std::string why;
        EXPECT_TRUE(decodePng(bytes, &why).empty());
        EXPECT_FALSE(why.empty());
    }
    std::string why;
    EXPECT_TRUE(readPicture(kData / "no-such-file.png", &why).empty());
    EXPECT_FALSE(why.empty());
}

#ifdef KIVRO_TEST_HAVE_PNG
TEST(PngFiles, LibpngReadsOurPicturesBack) {
    const Bitmap b = mixedPicture(37, 45);
    const std::vector<uint8_t> file = encodePng(b);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    ASSERT_EQ(image.width, 37u);
    ASSERT_EQ(image.height, 45u);
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 37; ++x) {
            const uint8_t* p = &pixels[(y * 37 + x) * 3];
            ASSERT_EQ(rgb(p[0], p[1], p[2]), b.pixel(x, y)) << x << "," << y;
        }
}
#endif

}  // namespace
}  // namespace kivro
