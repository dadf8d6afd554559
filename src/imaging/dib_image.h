#pragma once
// DibImage: a device-independent image in the layout of a Windows DIB, through which matching
// and recognition read pixel bytes when an image may be indexed (palette images, as a display of
// 8 bits per pixel or fewer yields them) and in which BMP files are read and written.
//
// Layout (the DIB rules):
//   - bitsPerPixel is 1, 4, 8 or 24; a requested depth above 8 is stored as 24, 2..4 as 4 and
//     5..8 as 8;
//   - indexed images (1, 4, 8 bits) carry a palette of 2, 16 or 256 (blue, green, red, reserved)
//     entries; 24-bit images have none;
//   - rowStride = ((width * bitsPerPixel + 31) / 32) * 4;
//   - rows are stored bottom-up: the first stored row is the image's bottom row. pixelColor and
//     setPixelColor count y from the bottom, like the stored rows;
//   - a 24-bit pixel is 3 bytes blue, green, red; padding bytes at the end of a row are zero.
//
// An empty image (default, or after a failed creation) has width and height 0 and no pixels.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/bitmap.h"

namespace kivro {

struct RgbQuad {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
    friend constexpr bool operator==(RgbQuad, RgbQuad) = default;
};

constexpr ColorRef toColorRef(RgbQuad q) {
    return rgb(q.red, q.green, q.blue);
}

class DibImage {
  public:
    DibImage() = default;
    DibImage(DibImage&&) noexcept = default;
    DibImage& operator=(DibImage&&) noexcept = default;
    DibImage(const DibImage&) = delete;
    DibImage& operator=(const DibImage&) = delete;
    virtual ~DibImage() = default;

    // The stored depth for a requested depth, 0 when none can be stored (depth < 1).
    static int roundDepth(int bitsPerPixel);

    // A zeroed image with the default palette of its depth (see defaultPalette). Replaces any
    // previous content; false (and empty) on a non-positive or too large size or depth < 1.
    bool create(int32_t width, int32_t height, int bitsPerPixel);

    // The bitmap's pixels as a 24-bit image. False and empty when the bitmap is empty.
    bool createFromBitmap(const Bitmap& bitmap);
    // The bitmap's pixels as a display of `bitsPerPixel` bits would hand them out: for indexed
    // depths each pixel becomes the nearest entry of the default palette.
    bool createFromBitmap(const Bitmap& bitmap, int bitsPerPixel);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int bitsPerPixel() const { return bitsPerPixel_; }
    uint32_t paletteSize() const { return static_cast<uint32_t>(palette_.size()); }
    std::span<const RgbQuad> palette() const { return palette_; }
    // Replaces palette entries from the first on; extra entries are ignored.
    void setPalette(std::span<const RgbQuad> entries);
    uint32_t rowStride() const { return rowStride_; }
    bool empty() const { return pixels_.empty(); }
    bool isIndexed() const { return !palette_.empty(); }

    // The first stored (bottom) row, or null when the image is empty.
    uint8_t* bits() { return pixels_.empty() ? nullptr : pixels_.data(); }
    const uint8_t* bits() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    // Stored row y (0 = bottom row of the image).
    const uint8_t* storedRow(int32_t y) const {
        return bits() + static_cast<size_t>(y) * rowStride_;
    }
    uint8_t* storedRow(int32_t y) { return bits() + static_cast<size_t>(y) * rowStride_; }

    // The pixel at column x of stored row y (y from the bottom), through the palette for indexed
    // images. Outside the image: all zero.
    RgbQuad pixelColor(int32_t x, int32_t y) const;
    // Stores the colour at column x of stored row y (y from the bottom); for indexed images the
    // nearest palette entry (first of equals). Positions outside the image are ignored.
    void setPixelColor(int32_t x, int32_t y, ColorRef color);

    // Palette index at (x, y from the bottom) of an indexed image; 0 outside or for 24 bits.
    int paletteIndex(int32_t x, int32_t y) const;
    void setPaletteIndex(int32_t x, int32_t y, int index);

    // A new 24-bit Bitmap with this image's colours (top row first). Empty for an empty image.
    Bitmap toBitmap() const;

    // The palette a new indexed image gets: black and white for 1 bit; the 16 standard VGA
    // colours for 4 bits; for 8 bits the 6 x 6 x 6 colour cube (levels 0, 51, .., 255, index
    // 36 r + 6 g + b) followed by 40 greys.
    static std::span<const RgbQuad> defaultPalette(int bitsPerPixel);
    int nearestPaletteIndex(ColorRef color) const;

  private:
    void clear();

    int32_t width_ = 0;
    int32_t height_ = 0;
    int bitsPerPixel_ = 0;
    uint32_t rowStride_ = 0;
    std::vector<RgbQuad> palette_;
    std::vector<uint8_t> pixels_;
};

}  // namespace kivro
