/*
 * Turns a Bitmap into PNG bytes and back. Encoding lays the pixels out as unfiltered RGB rows,
 * deflates them in one call and wraps the result in three chunks. Decoding first walks the chunks
 * to collect the header, the palette and the compressed data, then checks the claimed size, and
 * after that inflates, undoes the row filters and writes the pixels blue first. No state is kept
 * between calls, and a failure comes back as an empty result, from the decoder with a reason if
 * the caller asked for one.
 */
#include "lib/png/png_file.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>

#include "imaging/image_files.h"

namespace kivro {
namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Most significant byte first, as PNG stores its integers: 258 is appended as 0, 0, 1, 2.
void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// The top three bytes are widened before they are shifted, since a byte of 128 or more shifted by
// 24 as a plain int would run into the sign bit. The caller makes sure that four bytes can be read
// at p.
uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Returns the neighbour closest to a + b - c, with ties going to a, then b; the order of the tests
// matters, as the encoder of the file broke ties the same way. For a = 10, b = 20, c = 10 the
// estimate is 20, the distances are 10, 0 and 10, and b is returned.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// The predictor of filter `type` for byte i of a row (a: the byte one pixel left, b: above,
// c: above left).
int predict(int type, int a, int b, int c) {
    switch (type) {
        case 1:
            return a;
        case 2:
            return b;
        case 3:
            // The sum is an int, so it does not wrap at 255: 200 and 101 give 301, halved and
            // rounded down to 150.
            return (a + b) / 2;
        case 4:
            return paeth(a, b, c);
        default:
            return 0;
    }
}

constexpr size_t kBytesPerPixel = 3;

// Deflate packs at most 258 bytes into one code of at least a bit and a quarter: no stream
// inflates to more than about 1032 times its size.
constexpr uint64_t kMaxDeflateRatio = 1032;
// The rows of the largest picture read (kMaxImageBytes at 24 bits) with an alpha channel and
// their filter bytes.
constexpr uint64_t kMaxInflatedBytes = uint64_t{kMaxImageBytes} / 3 * 4 + kMaxImageSide;

// The rows as PNG stores them, each behind its filter byte: filter 0 (none) on every row. Our
// pictures are flat-coloured drawings, which deflate packs better unfiltered than with the usual
// adaptive filtering (measured on docs/screens: a fifth larger with it).
std::vector<uint8_t> storedRows(const Bitmap& bitmap) {
    // PNG rows carry no padding: ten pixels make 30 bytes, 31 with the filter byte in front.
    const size_t lineBytes = kBytesPerPixel * static_cast<size_t>(bitmap.width());
    std::vector<uint8_t> out((lineBytes + 1) * static_cast<size_t>(bitmap.height()));
    for (int32_t y = 0; y < bitmap.height(); ++y) {
        uint8_t* line = &out[static_cast<size_t>(y) * (lineBytes + 1)];
        line[0] = 0;
        const uint8_t* row = bitmap.row(y);
        for (size_t x = 0; x < static_cast<size_t>(bitmap.width()); ++x) {
            line[1 + 3 * x] = row[3 * x + 2];
            line[2 + 3 * x] = row[3 * x + 1];
            line[3 + 3 * x] = row[3 * x];
        }
    }
    return out;
}

// The length counts the data alone, while the checksum covers the type and the data. That is why
// typeAt is taken after the length has been written.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    putBe32(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBe32(out, static_cast<uint32_t>(
                     ::crc32(0L, &out[typeAt], static_cast<uInt>(out.size() - typeAt))));
}

// The inflated bytes of a zlib stream, which must come to exactly `size` bytes (with its
// checksum right).
bool inflateExactly(const std::vector<uint8_t>& in, size_t size, std::vector<uint8_t>& out) {
    // Allocated before zlib is set up, so a bad_alloc thrown here, which decodePng catches, leaves
    // no zlib state behind.
    out.assign(size, 0);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // A stream that ends short of the picture, or holds more than it, is damaged.
    const bool ok = inflate(&z, Z_FINISH) == Z_STREAM_END && z.avail_out == 0;
    // Runs whether or not the stream was good, because it frees what inflateInit allocated.
    inflateEnd(&z);
    return ok;
}

Bitmap fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return Bitmap();
}

}  // namespace

std::vector<uint8_t> encodePng(const Bitmap& bitmap) {
    std::vector<uint8_t> out;
    if (bitmap.empty()) return out;
    const std::vector<uint8_t> raw = storedRows(bitmap);
    // compressBound is the worst case for this input, so the buffer cannot be too small. compress2
    // then overwrites packedSize with the length really used, and the buffer is cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return out;
    packed.resize(packedSize);

    // Nothing goes into out before the deflating has succeeded, so a failure above returns an
    // empty vector, which writePngFile takes as its sign to stop.
    out.assign(kSignature.begin(), kSignature.end());
    std::vector<uint8_t> header;
    putBe32(header, static_cast<uint32_t>(bitmap.width()));
    putBe32(header, static_cast<uint32_t>(bitmap.height()));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filters, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

bool writePngFile(const std::filesystem::path& path, const Bitmap& bitmap) {
    const std::vector<uint8_t> bytes = encodePng(bitmap);
    // Checked before the file is opened, so a bitmap that cannot be encoded leaves a file already
    // at this path untouched.
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out write errors that would otherwise show up in the destructor, where
    // nobody could report them. A file that failed to open also ends as false.
    return static_cast<bool>(out.flush());
}

Bitmap decodePng(std::span<const uint8_t> bytes, std::string* why) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature.data(), 8) != 0)
        return fail(why, "not a PNG file");
    uint32_t width = 0, height = 0;
    int depth = 0, colorType = -1;
    std::vector<uint8_t> idat;
    std::vector<uint8_t> palette;
    size_t at = 8;
    bool ended = false;
    // A chunk has 12 bytes besides its data: length, type and checksum, four each.
    while (at + 12 <= bytes.size() && !ended) {
        const uint32_t len = be32(&bytes[at]);
        // Compared by subtraction, which the loop condition keeps from going below zero. Once this
        // holds, the reads of the data and the step to the next chunk stay inside the file.
        if (len > bytes.size() - at - 12) return fail(why, "truncated PNG chunk");
        const uint8_t* type = &bytes[at + 4];
        const uint8_t* data = &bytes[at + 8];
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (len < 13) return fail(why, "short PNG header");
            width = be32(data);
            height = be32(data + 4);
            depth = data[8];
            colorType = data[9];
            if (data[10] != 0 || data[11] != 0) return fail(why, "unknown PNG compression");
            if (data[12] != 0) return fail(why, "interlaced PNG files are not read");
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            palette.assign(data, data + len);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The compressed stream may be cut between chunks at any byte, so the pieces are
            // joined and inflated as one.
            idat.insert(idat.end(), data, data + len);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        }
        at += 12 + len;
    }
    // Both sizes start at 0, so a file without a header chunk ends here too. The limits also make
    // the later casts to int32_t lossless.
    if (width == 0 || height == 0 || width > static_cast<uint32_t>(kMaxImageSide) ||
        height > static_cast<uint32_t>(kMaxImageSide))
        return fail(why, "no PNG header or a picture too large");
    int channels = 0;
    switch (colorType) {
        case 0:
        case 3:
            channels = 1;
            break;
        case 2:
            channels = 3;
            break;
        case 4:
            channels = 2;
            break;
        case 6:
            channels = 4;
            break;
        default:
            return fail(why, "unknown PNG colour type");
    }
    const bool indexed = colorType == 3;
    if (depth != 8 && !(indexed && (depth == 1 || depth == 2 || depth == 4)))
        return fail(why, "only 8-bit PNG files (and palette files of 1 to 8 bits) are read");
    if (indexed && palette.size() < 3) return fail(why, "palette PNG without a palette");
    // The header alone decides how much is allocated, and a few bytes can claim gigabytes: the
    // size is checked against the picture limits and against what the data can inflate to
    // before anything is allocated for it.
    if (uint64_t{dibRowStride(width, 24)} * height > kMaxImageBytes) {
        const std::string size = std::to_string(width) + " x " + std::to_string(height);
        return fail(why, ("too large (" + size + ")").c_str());
    }
    const size_t bitsPerPixel = static_cast<size_t>(channels) * static_cast<size_t>(depth);
    // Rounded up to whole bytes: ten pixels of 1 bit take 2 bytes.
    const size_t lineBytes = (bitsPerPixel * width + 7) / 8;
    // The distance in bytes to the pixel on the left that the filters use. It is at least 1, since
    // palette pixels of 1, 2 or 4 bits would otherwise give 0.
    const size_t bpp = std::max<size_t>(1, bitsPerPixel / 8);
    const uint64_t rawSize = (uint64_t{lineBytes} + 1) * height;
    // With 1024 bytes of compressed data, a picture claiming more than 1024 * 1032 = 1056768 bytes
    // of rows is refused.
    if (rawSize > kMaxInflatedBytes || rawSize > uint64_t{idat.size()} * kMaxDeflateRatio)
        return fail(why, "damaged or truncated PNG data");
    std::vector<uint8_t> raw;
    Bitmap out;
    try {
        if (!inflateExactly(idat, static_cast<size_t>(rawSize), raw))
            return fail(why, "damaged or truncated PNG data");
        out = Bitmap(static_cast<int32_t>(width), static_cast<int32_t>(height));
    } catch (const std::bad_alloc&) {
        return fail(why, "too large for the memory left");
    }
    if (out.empty()) return fail(why, "too large for the memory left");
    // The row above the first one counts as all zeros.
    std::vector<uint8_t> prev(lineBytes, 0), line(lineBytes);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* src = &raw[y * (lineBytes + 1)];
        const uint8_t filter = src[0];
        if (filter > 4) return fail(why, "unknown PNG filter");
        for (size_t i = 0; i < lineBytes; ++i) {
            const int a = i >= bpp ? line[i - bpp] : 0, c = i >= bpp ? prev[i - bpp] : 0;
            // Adds modulo 256, so 200 + 100 becomes 44. The bytes have to be restored from left to
            // right, because a is read from the part of line already restored.
            line[i] = static_cast<uint8_t>(src[1 + i] + predict(filter, a, prev[i], c));
        }
        uint8_t* dst = out.row(static_cast<int32_t>(y));
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t r = 0, g = 0, bl = 0;
            if (indexed) {
                const size_t bit = x * static_cast<size_t>(depth);
                // The leftmost pixel sits in the highest bits. At depth 2, pixel 5 starts at bit
                // 10, which is byte 1, and is shifted down by 8 - 2 - 2 = 4 and masked with 3.
                const int idx =
                    (line[bit / 8] >> (8 - depth - static_cast<int>(bit % 8))) & ((1 << depth) - 1);
                // An index past the end of the palette leaves the pixel black.
                if (static_cast<size_t>(idx) * 3 + 2 < palette.size()) {
                    r = palette[static_cast<size_t>(idx) * 3];
                    g = palette[static_cast<size_t>(idx) * 3 + 1];
                    bl = palette[static_cast<size_t>(idx) * 3 + 2];
                }
            } else if (channels <= 2) {
                r = g = bl = line[x * static_cast<size_t>(channels)];
            } else {
                const uint8_t* p = &line[x * static_cast<size_t>(channels)];
                r = p[0];
                g = p[1];
                bl = p[2];
            }
            dst[3 * x] = bl;
            dst[3 * x + 1] = g;
            dst[3 * x + 2] = r;
        }
        // The finished row becomes the row above for the next one; the old buffer is overwritten
        // in full, so nothing is copied.
        prev.swap(line);
    }
    return out;
}

Bitmap readPicture(const std::filesystem::path& path, std::string* why) {
    std::vector<uint8_t> bytes;
    if (!readPictureFileBytes(path, bytes, why)) return Bitmap();
    // Anything that does not start with BM goes to decodePng, whose signature check then supplies
    // the reason for files of neither kind.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return decodeBmpPicture(bytes, why);
    return decodePng(bytes, why);
}

}  // namespace kivro
