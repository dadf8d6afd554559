/*
 * Converts between BMP bytes and images, with file reading and writing around the conversion.
 * Reading goes from path to byte buffer to `decode`, which checks the header fields, palette and
 * pixel range against the buffer before it copies a row; the picture variants then turn the
 * DibImage into a Bitmap. Writing runs the other way: a Bitmap becomes a DibImage, encodeBmp lays
 * out the headers, palette and rows, and the bytes go to disk in one write. Failures come back as
 * false or an empty result, with a reason where the caller passed `problem`.
 */
#include "imaging/image_files.h"

#include <algorithm>
#include <fstream>
#include <new>
#include <string>

namespace kivro {
namespace {

uint32_t le16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at] | (b[at + 1] << 8));
}
// Each byte is widened before its shift, since a top byte of 0x80 or more shifted by 24 would not
// fit a signed int. The caller must have checked that four bytes exist at `at`.
uint32_t le32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

// No picture the program reads comes near this (a 7680 × 4320 screenshot at 32 bits is 133 MB):
// a larger file is refused before it is read rather than ending the program for want of memory.
constexpr std::uintmax_t kMaxBmpFileBytes = 256u << 20;

bool readFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes,
              std::string* problem) {
    auto fail = [problem](const char* why) {
        if (problem) *problem = why;
        return false;
    };
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return fail("cannot be read");
    if (size > kMaxBmpFileBytes) return fail("too large for a picture (over 256 MB)");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // Keeps only what was really read, in case the file shrank after its size was taken. A short
    // read is not an error here; the decoder's own length checks report it.
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) return fail("cannot be read");
    return true;
}

// What a BMP of a kind this reader does not take is, in words a user can act on.
std::string unsupportedKind(uint32_t compression, int depth) {
    switch (compression) {
        case 0:
            break;
        case 1:
        case 2:
            return "a run-length compressed BMP; save it uncompressed, 24-bit";
        case 3:
        case 6:
            return "a BMP with colour masks (BITFIELDS); save it as a plain 24-bit BMP";
        case 4:
        case 5:
            return "a BMP holding a JPEG or PNG; save it as a plain 24-bit BMP";
        default:
            return "a BMP compressed in an unknown way; save it as a plain 24-bit BMP";
    }
    return std::to_string(depth) + " bits per pixel; save it as 24-bit";
}

bool writeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    // Returns before the file is opened, because opening truncates: an image that could not be
    // encoded leaves an existing file as it was.
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// decodeBmp, and with `asBitmap` also refused when the picture would not fit a 24-bit Bitmap
// (an indexed file holds far more pixels in the same bytes), before any pixel is decoded.
bool decode(std::span<const uint8_t> b, DibImage& out, std::string* problem, bool asBitmap) {
    out = DibImage();
    // Empties `out` again because some checks fail after create has already given it a size.
    auto fail = [&](std::string why) {
        out = DibImage();
        if (problem) *problem = std::move(why);
        return false;
    };
    if (b.size() < 2 || b[0] != 'B' || b[1] != 'M') return fail("not a BMP file");
    // With these 54 bytes present, every fixed field read below (the last ends at byte 49) lies
    // inside the buffer, and the subtraction in the header size check cannot wrap.
    if (b.size() < kFileHeaderSize + kInfoHeaderSize) return fail("cut short");
    const uint32_t pixelOffset = le32(b, 10);
    const uint32_t headerSize = le32(b, 14);
    if (headerSize < kInfoHeaderSize) return fail("an old BMP kind (OS/2); save it as 24-bit");
    if (headerSize > b.size() - kFileHeaderSize) return fail("cut short");
    const auto width = static_cast<int32_t>(le32(b, 18));
    const auto rawHeight = static_cast<int32_t>(le32(b, 22));
    const uint32_t planes = le16(b, 26);
    const int depth = static_cast<int>(le16(b, 28));
    const uint32_t compression = le32(b, 30);
    uint32_t colorsUsed = le32(b, 46);
    if (planes != 1) return fail("damaged (planes is not 1)");
    if (compression != 0 || (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32))
        return fail(unsupportedKind(compression, depth));
    // A negative height marks a top-down file and is negated below; INT32_MIN has no positive
    // counterpart, so it must be refused first.
    if (rawHeight == INT32_MIN || width <= 0 || rawHeight == 0) return fail("damaged (no size)");
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;

    const size_t paletteAt = kFileHeaderSize + headerSize;
    if (depth <= 8) {
        const uint32_t full = 1u << depth;
        // A count of 0 stands for the full palette, and a larger count is cut to it: a 4-bit file
        // with 0 or 300 gets 16 entries.
        if (colorsUsed == 0 || colorsUsed > full) colorsUsed = full;
    } else {
        colorsUsed = 0;
    }
    if (paletteAt + 4 * size_t{colorsUsed} > b.size()) return fail("cut short");

    const std::string tooLarge =
        "too large (" + std::to_string(width) + " x " + std::to_string(height) + ")";
    // Measured at 24 bits whatever the file's depth: a 1-bit row of 8000 pixels takes 1000 bytes
    // in the file but 24000 in the Bitmap.
    if (asBitmap &&
        (width > kMaxImageSide || height > kMaxImageSide ||
         uint64_t{dibRowStride(width, 24)} * static_cast<uint64_t>(height) > kMaxImageBytes))
        return fail(tooLarge);
    if (!out.create(width, height, depth == 32 ? 24 : depth)) return fail(tooLarge);
    // The step between rows in the file, taken from the file's own depth. For 32-bit input it
    // differs from the image's: 5 pixels take 20 bytes in the file and 15, padded to 16, in the
    // image.
    const size_t srcStride = dibRowStride(width, depth);
    // The offset is compared first so that the subtraction after it cannot wrap below zero.
    if (pixelOffset > b.size() || srcStride * static_cast<size_t>(height) > b.size() - pixelOffset)
        return fail("cut short");
    if (depth <= 8) {
        std::vector<RgbQuad> palette(colorsUsed);
        for (uint32_t i = 0; i < colorsUsed; ++i) {
            const size_t at = paletteAt + 4 * size_t{i};
            palette[i] = {b[at], b[at + 1], b[at + 2], 0};
        }
        // Entries the file does not list are black, as Windows treats them.
        std::vector<RgbQuad> full(out.paletteSize());
        std::copy(palette.begin(), palette.end(), full.begin());
        out.setPalette(full);
    }
    // Fills the image from its bottom row up. In a top-down file of height 3, stored row 0 comes
    // from file row 2.
    for (int32_t y = 0; y < height; ++y) {
        const int32_t fileRow =
            topDown ? height - 1 - y : y;  // stored row y is the y-th from the bottom
        const uint8_t* src = b.data() + pixelOffset + static_cast<size_t>(fileRow) * srcStride;
        uint8_t* dst = out.storedRow(y);
        if (depth == 32) {
            for (int32_t x = 0; x < width; ++x)
                std::copy_n(src + 4 * x, 3, dst + 3 * x);
        } else {
            // Only the bytes that hold pixels, without the row's padding: 10 pixels at 1 bit need
            // (10 + 7) / 8 = 2 bytes.
            const size_t used = (static_cast<size_t>(width) * depth + 7) / 8;
            std::copy_n(src, used, dst);
        }
    }
    return true;
}

}  // namespace

bool decodeBmp(std::span<const uint8_t> bytes, DibImage& out, std::string* problem) {
    return decode(bytes, out, problem, false);
}

Bitmap decodeBmpPicture(std::span<const uint8_t> bytes, std::string* problem) {
    DibImage image;
    if (!decode(bytes, image, problem, true)) return {};
    Bitmap picture = image.toBitmap();
    // The size limits were already passed in `decode`, so an empty result here is put down to
    // memory.
    if (picture.empty() && problem) *problem = "too large for the memory left";
    return picture;
}

std::vector<uint8_t> encodeBmp(const DibImage& image) {
    std::vector<uint8_t> out;
    if (image.empty()) return out;
    const uint32_t paletteBytes = 4 * image.paletteSize();
    const uint32_t imageBytes = image.rowStride() * static_cast<uint32_t>(image.height());
    // Worked out before anything is written, since the file header needs both the offset and the
    // total size. With 256 palette entries the pixels start at 14 + 40 + 1024 = 1078.
    const uint32_t offset = kFileHeaderSize + kInfoHeaderSize + paletteBytes;
    out.reserve(offset + imageBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + imageBytes);
    put32(out, 0);
    put32(out, offset);
    put32(out, kInfoHeaderSize);
    put32(out, static_cast<uint32_t>(image.width()));
    // A positive height declares the rows bottom-up, the order they are stored in, so they can be
    // copied below as one block with their padding.
    put32(out, static_cast<uint32_t>(image.height()));
    put16(out, 1);
    put16(out, static_cast<uint32_t>(image.bitsPerPixel()));
    put32(out, 0);  // no compression
    put32(out, imageBytes);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, image.paletteSize());
    put32(out, 0);
    for (const RgbQuad& q : image.palette()) {
        out.push_back(q.blue);
        out.push_back(q.green);
        out.push_back(q.red);
        out.push_back(0);
    }
    out.insert(out.end(), image.bits(), image.bits() + imageBytes);
    return out;
}

bool readPictureFileBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes,
                          std::string* problem) {
    bytes.clear();
    try {
        if (readFile(path, bytes, problem)) return true;
    } catch (const std::bad_alloc&) {
        if (problem) *problem = "too large for the memory left";
    }
    bytes.clear();
    return false;
}

bool readBmpFile(const std::filesystem::path& path, DibImage& out, std::string* problem) {
    std::vector<uint8_t> bytes;
    if (!readPictureFileBytes(path, bytes, problem)) {
        // Clears the caller's earlier image, as `decode` does on its own failures.
        out = DibImage();
        return false;
    }
    return decodeBmp(bytes, out, problem);
}

Bitmap readBmpFile(const std::filesystem::path& path, std::string* problem) {
    std::vector<uint8_t> bytes;
    if (!readPictureFileBytes(path, bytes, problem)) return {};
    return decodeBmpPicture(bytes, problem);
}

bool writeBmpFile(const std::filesystem::path& path, const DibImage& image) {
    return writeFile(path, encodeBmp(image));
}

bool writeBmpFile(const std::filesystem::path& path, const Bitmap& bitmap) {
    DibImage image;
    return image.createFromBitmap(bitmap) && writeBmpFile(path, image);
}

}  // namespace kivro
