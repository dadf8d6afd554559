#pragma once
// Bitmap: the one image type that travels between the capture port, the resources port, the
// matching primitives, the text recogniser and the tools. It owns its pixels (move-only, no
// manual release anywhere) and has one fixed layout, so a reader never has to ask which:
//
//   - 24 bits per pixel, bytes blue, green, red (the byte order of a 24-bit DIB and of the screen);
//   - rows stored top row first: row(0) is the image's top row;
//   - rowStride() = ((width * 24 + 31) / 32) * 4, the stride of a 24-bit DIB row; the padding
//     bytes at the end of a row are zero;
//   - an empty bitmap (default, or a failed creation) has width 0, height 0 and no pixels; every
//     search over it finds nothing.
//
// Colours are COLORREF values 0x00BBGGRR: red in the low byte, as the Windows API passes them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "base/geometry.h"

namespace kivro {

using ColorRef = uint32_t;

constexpr ColorRef rgb(int red, int green, int blue) {
    return static_cast<ColorRef>((red & 0xff) | ((green & 0xff) << 8) | ((blue & 0xff) << 16));
}
constexpr int redOf(ColorRef c) {
    return static_cast<int>(c & 0xff);
}
constexpr int greenOf(ColorRef c) {
    return static_cast<int>((c >> 8) & 0xff);
}
constexpr int blueOf(ColorRef c) {
    return static_cast<int>((c >> 16) & 0xff);
}

struct Size {
    int32_t width = 0;
    int32_t height = 0;
    friend constexpr bool operator==(Size, Size) = default;
};

// Bytes per stored row of an image `width` pixels wide at `bitsPerPixel` (DIB rule: rows are
// padded to a multiple of 4 bytes).
constexpr size_t dibRowStride(int64_t width, int bitsPerPixel) {
    return static_cast<size_t>(((width * bitsPerPixel + 31) / 32) * 4);
}

// Limits on any image this program makes. The largest real image is a snapshot of a window on a
// large desktop; anything beyond these comes from a bad rectangle and yields an empty image
// instead of an attempt to allocate gigabytes.
inline constexpr int32_t kMaxImageSide = 32767;
inline constexpr size_t kMaxImageBytes = size_t{256} << 20;

class Bitmap {
  public:
    Bitmap() = default;
    // A black image; empty when a side is not positive or the image would exceed the limits.
    Bitmap(int32_t width, int32_t height) {
        if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return;
        const size_t stride = dibRowStride(width, 24);
        if (stride * static_cast<size_t>(height) > kMaxImageBytes) return;
        try {
            pixels_.assign(stride * static_cast<size_t>(height), 0);
        } catch (const std::bad_alloc&) {
            return;
        }
        width_ = width;
        height_ = height;
        stride_ = stride;
    }

    Bitmap(Bitmap&& other) noexcept { *this = static_cast<Bitmap&&>(other); }
    Bitmap& operator=(Bitmap&& other) noexcept {
        if (this != &other) {
            pixels_ = static_cast<std::vector<uint8_t>&&>(other.pixels_);
            width_ = other.width_;
            height_ = other.height_;
            stride_ = other.stride_;
            other.pixels_.clear();
            other.width_ = other.height_ = 0;
            other.stride_ = 0;
        }
        return *this;
    }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // An explicit copy: images are large, so copies are never made by accident.
    Bitmap clone() const {
        Bitmap copy;
        copy.pixels_ = pixels_;
        copy.width_ = width_;
        copy.height_ = height_;
        copy.stride_ = stride_;
        return copy;
    }

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    Size size() const { return {width_, height_}; }
    size_t rowStride() const { return stride_; }
    bool empty() const { return pixels_.empty(); }

    // Row y counted from the top; 0 <= y < height().
    uint8_t* row(int32_t y) { return pixels_.data() + static_cast<size_t>(y) * stride_; }
    const uint8_t* row(int32_t y) const {
        return pixels_.data() + static_cast<size_t>(y) * stride_;
    }
    uint8_t* data() { return pixels_.data(); }
    const uint8_t* data() const { return pixels_.data(); }

    bool contains(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }
    // The pixel at (x, y), origin top-left, as a COLORREF; 0 (black) outside the image.
    ColorRef pixel(int32_t x, int32_t y) const {
        if (!contains(x, y)) return 0;
        const uint8_t* p = row(y) + 3 * static_cast<size_t>(x);
        return rgb(p[2], p[1], p[0]);
    }
    // Positions outside the image are ignored.
    void setPixel(int32_t x, int32_t y, ColorRef c) {
        if (!contains(x, y)) return;
        uint8_t* p = row(y) + 3 * static_cast<size_t>(x);
        p[0] = static_cast<uint8_t>(blueOf(c));
        p[1] = static_cast<uint8_t>(greenOf(c));
        p[2] = static_cast<uint8_t>(redOf(c));
    }
    void fill(ColorRef c) {
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                setPixel(x, y, c);
    }

    // Same size and same pixel bytes.
    friend bool operator==(const Bitmap& a, const Bitmap& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.pixels_ == b.pixels_;
    }

  private:
    std::vector<uint8_t> pixels_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    size_t stride_ = 0;
};

}  // namespace kivro
