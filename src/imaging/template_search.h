#pragma once
// The template search behind findTemplate and findTemplateFuzzy on 24-bit pixels.
//
// The rule it implements: candidate positions (x0, y0) are taken in raster order (y0 outer, x0
// inner); a candidate is accepted when at most `allowed` of its template pixels differ from the
// image by more than `tolerance` in some channel; the first accepted candidate is the answer.
//
// How it gets there fast: a candidate can only be rejected after allowed + 1 mismatches, so on a
// flat background early exit per candidate saves little. Instead many neighbouring candidates
// (16 with SSE2, 32 with AVX2) are judged at once, one byte counter each, with the template's
// pixels taken rarest-first (rare in a sample of the image, so they mismatch almost everywhere);
// a block of candidates is left as soon as every counter has passed the allowance, and the first
// survivor of the first surviving block is the answer. The image is read from colour planes (one
// byte per pixel and channel) so one vector load covers one channel of all candidates.
//
// Rejection looks at one channel per template pixel, the one that tells it from the background
// best: a pixel off in that channel is a mismatch for certain, so more than `allowed` of them
// reject a candidate. Candidates that survive this are then counted exactly on all three
// channels before one is accepted.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "imaging/dib_image.h"

namespace kivro {

// Read-only view of 24-bit blue-green-red pixels; row y (from the top) starts at
// origin + y * stride (the stride is negative for a bottom-up DibImage).
struct PixelView {
    const uint8_t* origin = nullptr;
    std::ptrdiff_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool empty() const { return origin == nullptr || width <= 0 || height <= 0; }
    const uint8_t* row(int32_t y) const { return origin + y * stride; }
};
PixelView viewOf(const Bitmap& bitmap);
// Only for 24-bit images; an indexed image gives an empty view.
PixelView viewOf(const DibImage& image);

// An image split into blue, green and red planes with spare bytes after every row, so that
// vector loads past the last candidate stay inside the buffer. Every byte is stored XOR 0x80
// (kBias): the vector paths then test "value within [lo, lo + range]" with one wrapping
// subtraction and one signed compare.
class PlanarImage {
  public:
    static constexpr int32_t kRowPadding = 64;
    static constexpr uint8_t kBias = 0x80;

    PlanarImage() = default;
    explicit PlanarImage(PixelView source) { assign(source); }
    void assign(PixelView source);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    size_t stride() const { return stride_; }
    size_t planeSize() const { return stride_ * static_cast<size_t>(height_); }
    bool empty() const { return data_.empty(); }
    // Plane 0 blue, 1 green, 2 red.
    const uint8_t* plane(int channel) const { return data_.data() + channel * planeSize(); }

  private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    size_t stride_ = 0;
    std::vector<uint8_t> data_;
};

enum class SimdLevel { kPlain, kSse2, kAvx2 };
// The widest path this processor runs (checked once).
SimdLevel bestSimdLevel();

// The number of mismatching pixels a fuzzy search tolerates: mismatchPercent / 100 x pixels in
// single precision, truncated; negative when mismatchPercent is negative (nothing is accepted),
// at most `pixels`.
int allowedMismatches(int mismatchPercent, int64_t pixels);

// The top-left corner of the first accepted candidate. False when the template is empty or larger
// than the image, or no candidate qualifies. `level` picks the path (tests compare them); the
// default is the best one.
bool searchTemplate(const PlanarImage& image, PixelView templ, int tolerance, int allowed,
                    Point& topLeft, SimdLevel level);
bool searchTemplate(const PlanarImage& image, PixelView templ, int tolerance, int allowed,
                    Point& topLeft);
bool searchTemplate(PixelView image, PixelView templ, int tolerance, int allowed, Point& topLeft);

}  // namespace kivro
