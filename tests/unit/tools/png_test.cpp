// PNG in and out for the tools. Written pictures come back pixel for pixel (through our reader
// and, where it is installed, through libpng); screenshots as people save them (dynamic and
// fixed Huffman codes, every row filter, RGB and RGBA) give the pixels they were made from;
// damaged files give no picture and a reason.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "../settings/temp_folder.h"
#include "imaging/capture.h"
#include "imaging/image_files.h"
#include "lib/cli/tool_main.h"
#include "lib/png/png_file.h"

#ifdef KIVRO_TEST_HAVE_PNG
#include <png.h>
#endif

// Every allocation of this test program passes here, so a test can see the largest one a call
// asks for. A request over 1 GB fails, as it does in the 32-bit tools, instead of taking the
// machine's memory.
namespace {
std::atomic<std::size_t> largestRequest{0};
}  // namespace

void* operator new(std::size_t size) {
    std::size_t seen = largestRequest.load();
    while (size > seen && !largestRequest.compare_exchange_weak(seen, size)) {
    }
    if (size <= (std::size_t{1} << 30))
        if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so free is the matching release (a
// compiler that inlines these sees only the free).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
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

void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// A 68-byte PNG: a header claiming `width` x `height` pixels of `colourType` at 8 bits, and 11
// bytes of deflated data (16 zero bytes). The checksums are not checked.
std::vector<uint8_t> tinyPngClaiming(uint32_t width, uint32_t height, uint8_t colourType) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        putBe32(out, static_cast<uint32_t>(data.size()));
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        putBe32(out, 0);
    };
    std::vector<uint8_t> header;
    putBe32(header, width);
    putBe32(header, height);
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", {0x78, 0xDA, 0x63, 0x60, 0x40, 0x05, 0x00, 0x00, 0x10, 0x00, 0x01});
    chunk("IEND", {});
    return out;
}

TEST(PngFiles, AHeaderClaimingMoreThanTheDataHoldsIsRefusedBeforeAnyLargeAllocation) {
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason;
    } cases[] = {
        // 4.29 GB of rows, 3.2 GB of picture.
        {"RGBA at the largest side", tinyPngClaiming(32767, 32767, 6), "too large (32767 x 32767)"},
        // A picture within the limits (64 MB of rows) that 11 bytes cannot inflate to.
        {"grey 8000 x 8000", tinyPngClaiming(8000, 8000, 0), "damaged or truncated"},
    };
    testing::TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.file.size(), 68u);
        largestRequest = 0;
        std::string why;
        EXPECT_TRUE(decodePng(c.file, &why).empty());
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_LT(largestRequest.load(), std::size_t{1} << 20);

        const std::filesystem::path file = folder.path() / "claims.png";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.file.data()),
                   static_cast<std::streamsize>(c.file.size()));
        largestRequest = 0;
        EXPECT_TRUE(readPicture(file, &why).empty());
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_LT(largestRequest.load(), std::size_t{1} << 20);
    }
}

TEST(PngFiles, APictureFileThatIsNotReadSaysWhy) {
    testing::TempFolder folder;
    // A BMP with colour masks, which the BMP reader names; a file over the size cap.
    const std::filesystem::path masks = folder.path() / "masks.bmp";
    std::vector<uint8_t> bmp = encodeBmp([] {
        DibImage d;
        d.create(2, 2, 24);
        return d;
    }());
    bmp[30] = 3;  // BI_BITFIELDS
    std::ofstream(masks, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    const std::filesystem::path huge = folder.path() / "huge.png";
    std::ofstream(huge, std::ios::binary) << "\x89PNG";
    std::filesystem::resize_file(huge, (256u << 20) + 1);  // sparse: no disk is spent
    const struct {
        std::filesystem::path file;
        const char* reason;
    } cases[] = {
        {masks, "a BMP with colour masks (BITFIELDS); save it as a plain 24-bit BMP"},
        {huge, "too large for a picture (over 256 MB)"},
        {folder.path() / "missing.png", "cannot be read"},
    };
    for (const auto& c : cases) {
        largestRequest = 0;
        std::string why;
        EXPECT_TRUE(readPicture(c.file, &why).empty()) << c.file;
        EXPECT_EQ(why, c.reason) << c.file;
        EXPECT_LT(largestRequest.load(), std::size_t{1} << 20) << c.file;
    }
}

TEST(ToolMain, WhatTheWorkThrowsEndsTheToolWithItsNameAndAReason) {
    const struct {
        std::function<int()> body;
        int status;
        std::string message;
    } cases[] = {
        {[] { return 3; }, 3, ""},
        {[]() -> int { throw std::bad_alloc(); }, 1,
         "kivro-x: out of memory: an input is too large to work on\n"},
        {[]() -> int {
             throw std::filesystem::filesystem_error("cannot list",
                                                     std::make_error_code(std::errc::io_error));
         },
         1, "kivro-x: stopped: "},
        {[]() -> int { throw 42; }, 1, "kivro-x: stopped by an unknown error\n"},
    };
    for (const auto& c : cases) {
        std::FILE* err = std::tmpfile();
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(runTool("kivro-x", c.body, err), c.status);
        std::rewind(err);
        char text[256] = {};
        const size_t got = std::fread(text, 1, sizeof text - 1, err);
        std::fclose(err);
        EXPECT_EQ(std::string(text, got).rfind(c.message, 0), 0u) << text;
        EXPECT_EQ(got == 0, c.message.empty()) << text;
    }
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
