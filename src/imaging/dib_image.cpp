/*
 * Stores images as packed bottom-up rows, with a palette for depths up to 8 bits. create sets the
 * depth, stride, palette and zeroed pixels that the other methods rely on, and a failure leaves
 * the image empty. Colour writes on an indexed image go through nearestPaletteIndex to
 * setPaletteIndex, and reads go through paletteIndex back to the palette. Conversions from and to
 * Bitmap flip the row order, because a Bitmap has its top row first.
 */
#include "imaging/dib_image.h"

#include <algorithm>

namespace kivro {
namespace {

constexpr std::array<RgbQuad, 2> kPalette1{{{0, 0, 0, 0}, {255, 255, 255, 0}}};

// blue, green, red
constexpr std::array<RgbQuad, 16> kPalette4{{{0, 0, 0, 0},
                                             {0, 0, 128, 0},
                                             {0, 128, 0, 0},
                                             {0, 128, 128, 0},
                                             {128, 0, 0, 0},
                                             {128, 0, 128, 0},
                                             {128, 128, 0, 0},
                                             {192, 192, 192, 0},
                                             {128, 128, 128, 0},
                                             {0, 0, 255, 0},
                                             {0, 255, 0, 0},
                                             {0, 255, 255, 0},
                                             {255, 0, 0, 0},
                                             {255, 0, 255, 0},
                                             {255, 255, 0, 0},
                                             {255, 255, 255, 0}}};

// The cube fills entries 0..215 and the greys 216..255. For example r = 5, g = 0, b = 1 lands at
// 181 and holds blue 51, green 0, red 255.
constexpr std::array<RgbQuad, 256> makePalette8() {
    std::array<RgbQuad, 256> p{};
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p[36 * r + 6 * g + b] = {static_cast<uint8_t>(51 * b), static_cast<uint8_t>(51 * g),
                                         static_cast<uint8_t>(51 * r), 0};
    // Greys 51 (i = 8) and 153 (i = 25) are also in the cube, at 43 and 129. nearestPaletteIndex
    // returns the cube's entry for them because it has the lower index.
    for (int i = 0; i < 40; ++i) {
        const auto v = static_cast<uint8_t>(3 + i * 6);  // 3 .. 237, between the cube's levels
        p[216 + i] = {v, v, v, 0};
    }
    return p;
}
constexpr std::array<RgbQuad, 256> kPalette8 = makePalette8();

}  // namespace

int DibImage::roundDepth(int bitsPerPixel) {
    if (bitsPerPixel < 1) return 0;
    if (bitsPerPixel == 1) return 1;
    if (bitsPerPixel <= 4) return 4;
    if (bitsPerPixel <= 8) return 8;
    return 24;
}

std::span<const RgbQuad> DibImage::defaultPalette(int bitsPerPixel) {
    switch (roundDepth(bitsPerPixel)) {
        case 1:
            return kPalette1;
        case 4:
            return kPalette4;
        case 8:
            return kPalette8;
        default:
            return {};
    }
}

void DibImage::clear() {
    width_ = height_ = 0;
    bitsPerPixel_ = 0;
    rowStride_ = 0;
    palette_.clear();
    pixels_.clear();
}

// Old content is dropped before the arguments are checked, so a refused size also empties the
// image. The size fields are set last, once both allocations have succeeded.
bool DibImage::create(int32_t width, int32_t height, int bitsPerPixel) {
    clear();
    const int depth = roundDepth(bitsPerPixel);
    if (depth == 0 || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 16 bytes at 24 bits (15 used) and 4
    // bytes at 4 bits (3 used).
    const size_t stride = dibRowStride(width, depth);
    if (stride * static_cast<size_t>(height) > kMaxImageBytes) return false;
    try {
        // The zero fill also covers the row padding, which the pixel setters leave untouched. In
        // an indexed image it makes each pixel entry 0, black in the default palettes.
        pixels_.assign(stride * static_cast<size_t>(height), 0);
        const auto pal = defaultPalette(depth);
        palette_.assign(pal.begin(), pal.end());
    } catch (const std::bad_alloc&) {
        // The palette allocation can fail after the pixels were assigned, so both are emptied
        // here.
        clear();
        return false;
    }
    width_ = width;
    height_ = height;
    bitsPerPixel_ = depth;
    rowStride_ = static_cast<uint32_t>(stride);
    return true;
}

bool DibImage::createFromBitmap(const Bitmap& bitmap) {
    return createFromBitmap(bitmap, 24);
}

bool DibImage::createFromBitmap(const Bitmap& bitmap, int bitsPerPixel) {
    // An empty bitmap skips create, so clear has to remove the previous content.
    if (bitmap.empty() || !create(bitmap.width(), bitmap.height(), bitsPerPixel)) {
        clear();
        return false;
    }
    for (int32_t y = 0; y < height_; ++y) {
        const uint8_t* src = bitmap.row(height_ - 1 - y);
        // Tests the stored depth, not the argument: a request for 16 or 32 bits was rounded to 24
        // and takes the plain copy.
        if (bitsPerPixel_ == 24) {
            std::copy(src, src + 3 * static_cast<size_t>(width_), storedRow(y));
        } else {
            // Source bytes are blue, green, red, while rgb takes red first. Each pixel searches
            // the whole palette, up to 256 entries at 8 bits.
            for (int32_t x = 0; x < width_; ++x)
                setPaletteIndex(
                    x, y, nearestPaletteIndex(rgb(src[3 * x + 2], src[3 * x + 1], src[3 * x])));
        }
    }
    return true;
}

// The palette keeps its size, so isIndexed cannot change and a 24-bit image ignores the call.
// Pixels keep their indices and therefore show the new colours.
void DibImage::setPalette(std::span<const RgbQuad> entries) {
    std::copy_n(entries.begin(), std::min(entries.size(), palette_.size()), palette_.begin());
}

int DibImage::paletteIndex(int32_t x, int32_t y) const {
    if (!isIndexed() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* row = storedRow(y);
    switch (bitsPerPixel_) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right by 5.
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4:
            // An even x is in the high half of the byte, an odd x in the low half.
            return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xf;
        default:
            return row[x];
    }
}

// Only the low bits that fit the depth are kept: index 17 is stored as 1 at 4 bits.
void DibImage::setPaletteIndex(int32_t x, int32_t y, int index) {
    if (!isIndexed() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* row = storedRow(y);
    switch (bitsPerPixel_) {
        case 1: {
            const auto bit = static_cast<uint8_t>(0x80 >> (x & 7));
            row[x >> 3] =
                static_cast<uint8_t>((index & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
            break;
        }
        case 4: {
            const int shift = (x & 1) ? 0 : 4;
            // Clears only this pixel's half of the byte, so its neighbour keeps its index.
            row[x >> 1] =
                static_cast<uint8_t>((row[x >> 1] & ~(0xf << shift)) | ((index & 0xf) << shift));
            break;
        }
        default:
            row[x] = static_cast<uint8_t>(index);
    }
}

RgbQuad DibImage::pixelColor(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // The index is in range without a check: the palette has as many entries as the depth can
    // number, and setPalette does not resize it.
    if (isIndexed()) return palette_[static_cast<size_t>(paletteIndex(x, y))];
    const uint8_t* p = storedRow(y) + 3 * static_cast<size_t>(x);
    return {p[0], p[1], p[2], 0};
}

// Compares squared distances, at most 3 * 255 * 255 = 195075, so an int is enough. The strict
// comparison keeps the first of equal entries. With no palette the result is 0.
int DibImage::nearestPaletteIndex(ColorRef color) const {
    int best = 0;
    int bestDistance = -1;
    for (size_t i = 0; i < palette_.size(); ++i) {
        const int db = palette_[i].blue - blueOf(color);
        const int dg = palette_[i].green - greenOf(color);
        const int dr = palette_[i].red - redOf(color);
        const int d = db * db + dg * dg + dr * dr;
        if (bestDistance < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

void DibImage::setPixelColor(int32_t x, int32_t y, ColorRef color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (isIndexed()) {
        setPaletteIndex(x, y, nearestPaletteIndex(color));
        return;
    }
    uint8_t* p = storedRow(y) + 3 * static_cast<size_t>(x);
    p[0] = static_cast<uint8_t>(blueOf(color));
    p[1] = static_cast<uint8_t>(greenOf(color));
    p[2] = static_cast<uint8_t>(redOf(color));
}

Bitmap DibImage::toBitmap() const {
    Bitmap out(width_, height_);
    if (out.empty()) return out;
    for (int32_t y = 0; y < height_; ++y) {
        // Stored row 0 is the bottom of the picture, so it goes to the bitmap's last row.
        uint8_t* dst = out.row(height_ - 1 - y);
        if (!isIndexed()) {
            std::copy_n(storedRow(y), 3 * static_cast<size_t>(width_), dst);
            continue;
        }
        for (int32_t x = 0; x < width_; ++x) {
            const RgbQuad q = pixelColor(x, y);
            dst[3 * x] = q.blue;
            dst[3 * x + 1] = q.green;
            dst[3 * x + 2] = q.red;
        }
    }
    return out;
}

}  // namespace kivro
