#include "imaging/template_search.h"

#include <algorithm>
#include <array>
#include <numeric>

#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#define KIVRO_X86 1
#include <immintrin.h>
#endif

namespace kivro {

PixelView viewOf(const Bitmap& bitmap) {
    if (bitmap.empty()) return {};
    return {bitmap.data(), static_cast<std::ptrdiff_t>(bitmap.rowStride()), bitmap.width(),
            bitmap.height()};
}

PixelView viewOf(const DibImage& image) {
    if (image.empty() || image.isIndexed()) return {};
    const auto stride = static_cast<std::ptrdiff_t>(image.rowStride());
    // Stored rows run bottom-up, so the top row is the last stored one.
    return {image.bits() + (image.height() - 1) * stride, -stride, image.width(), image.height()};
}

void PlanarImage::assign(PixelView source) {
    width_ = height_ = 0;
    stride_ = 0;
    data_.clear();
    if (source.empty()) return;
    const size_t stride = static_cast<size_t>(source.width) + kRowPadding;
    const size_t plane = stride * static_cast<size_t>(source.height);
    try {
        data_.assign(3 * plane, 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    width_ = source.width;
    height_ = source.height;
    stride_ = stride;
    for (int32_t y = 0; y < height_; ++y) {
        const uint8_t* src = source.row(y);
        uint8_t* b = data_.data() + static_cast<size_t>(y) * stride;
        uint8_t* g = b + plane;
        uint8_t* r = g + plane;
        for (int32_t x = 0; x < width_; ++x) {
            b[x] = src[3 * x];
            g[x] = src[3 * x + 1];
            r[x] = src[3 * x + 2];
        }
    }
}

int allowedMismatches(int mismatchPercent, int64_t pixels) {
    // Single precision on purpose: that is the rounding the acceptance rule is defined with
    // (11 % of 91 pixels is 10.01 -> 10).
    const float allowed = (static_cast<float>(mismatchPercent) / 100.0f) * static_cast<float>(pixels);
    if (allowed >= static_cast<float>(pixels)) return static_cast<int>(pixels);
    if (allowed <= -1.0f) return -1;
    return static_cast<int>(allowed);
}

SimdLevel bestSimdLevel() {
#if KIVRO_X86
    static const SimdLevel level = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2")) return SimdLevel::kAvx2;
        if (__builtin_cpu_supports("sse2")) return SimdLevel::kSse2;
        return SimdLevel::kPlain;
    }();
    return level;
#else
    return SimdLevel::kPlain;
#endif
}

namespace {

// Broadcast per-pixel constants: a channel value v matches when (v - lo) mod 256 <= range, with
// lo = max(c - t, 0) and range = min(c + t, 255) - lo. (If v < lo the difference wraps to at
// least 256 - lo > range.) Six 32-byte rows per pixel: lo blue, green, red, range blue, green, red.
struct alignas(32) PixelConstants {
    uint8_t v[6][32];
};

// Templates above this many pixels take the plain path (the constant table would be large).
constexpr int kMaxVectorPixels = 1 << 15;

struct PreparedTemplate {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int32_t> offsets;  // pixel offset inside the planar image, rarest pixel first
    std::vector<std::array<uint8_t, 6>> bounds;  // lo b, g, r, range b, g, r, same order
    std::vector<PixelConstants> constants;       // the same as vectors (vector paths only)
};

bool channelOk(uint8_t v, uint8_t lo, uint8_t range) {
    return static_cast<uint8_t>(v - lo) <= range;
}

PreparedTemplate prepare(const PlanarImage& image, PixelView templ, int tolerance, bool vectors) {
    PreparedTemplate p;
    p.width = templ.width;
    p.height = templ.height;
    const int n = templ.width * templ.height;
    std::vector<std::array<uint8_t, 6>> bounds(static_cast<size_t>(n));
    std::vector<int32_t> offsets(static_cast<size_t>(n));
    for (int32_t y = 0; y < templ.height; ++y) {
        const uint8_t* row = templ.row(y);
        for (int32_t x = 0; x < templ.width; ++x) {
            auto& b = bounds[static_cast<size_t>(y * templ.width + x)];
            for (int c = 0; c < 3; ++c) {
                const int v = row[3 * x + c];
                const int lo = std::max(v - tolerance, 0);
                const int hi = std::min(v + tolerance, 255);
                b[c] = static_cast<uint8_t>(lo);
                b[3 + c] = static_cast<uint8_t>(hi - lo);
            }
            offsets[static_cast<size_t>(y * templ.width + x)] =
                static_cast<int32_t>(static_cast<size_t>(y) * image.stride() + x);
        }
    }

    // Rarity: how many of a spread sample of image pixels each template pixel matches. Order
    // affects speed only; ties keep raster order so the work is reproducible.
    constexpr int kGrid = 16;
    std::array<std::array<uint8_t, 3>, kGrid * kGrid> samples{};
    int sampleCount = 0;
    for (int gy = 0; gy < kGrid; ++gy) {
        const int32_t sy = static_cast<int32_t>((2 * gy + 1) * int64_t{image.height()} / (2 * kGrid));
        for (int gx = 0; gx < kGrid; ++gx) {
            const int32_t sx =
                static_cast<int32_t>((2 * gx + 1) * int64_t{image.width()} / (2 * kGrid));
            const size_t at = static_cast<size_t>(sy) * image.stride() + static_cast<size_t>(sx);
            samples[static_cast<size_t>(sampleCount++)] = {image.plane(0)[at], image.plane(1)[at],
                                                           image.plane(2)[at]};
        }
    }
    std::vector<int> hits(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const auto& b = bounds[static_cast<size_t>(i)];
        int count = 0;
        for (int s = 0; s < sampleCount; ++s) {
            const auto& px = samples[static_cast<size_t>(s)];
            count += channelOk(px[0], b[0], b[3]) && channelOk(px[1], b[1], b[4]) &&
                     channelOk(px[2], b[2], b[5]);
        }
        hits[static_cast<size_t>(i)] = count;
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return hits[static_cast<size_t>(a)] < hits[static_cast<size_t>(b)];
    });

    p.offsets.reserve(static_cast<size_t>(n));
    p.bounds.reserve(static_cast<size_t>(n));
    for (int i : order) {
        p.offsets.push_back(offsets[static_cast<size_t>(i)]);
        p.bounds.push_back(bounds[static_cast<size_t>(i)]);
    }
    if (vectors) {
        p.constants.resize(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < 6; ++j)
                std::fill(std::begin(p.constants[static_cast<size_t>(k)].v[j]),
                          std::end(p.constants[static_cast<size_t>(k)].v[j]),
                          p.bounds[static_cast<size_t>(k)][static_cast<size_t>(j)]);
    }
    return p;
}

// One candidate at a time, rarest pixel first, leaving a candidate at its first mismatch beyond
// the allowance.
bool searchPlain(const PlanarImage& image, const PreparedTemplate& p, int allowed, Point& out) {
    const int32_t lastX = image.width() - p.width;
    const int32_t lastY = image.height() - p.height;
    const uint8_t* blue = image.plane(0);
    const size_t plane = image.planeSize();
    const size_t n = p.offsets.size();
    for (int32_t y0 = 0; y0 <= lastY; ++y0) {
        for (int32_t x0 = 0; x0 <= lastX; ++x0) {
            const uint8_t* base = blue + static_cast<size_t>(y0) * image.stride() + x0;
            int mismatches = 0;
            size_t k = 0;
            for (; k < n; ++k) {
                const uint8_t* px = base + p.offsets[k];
                const auto& b = p.bounds[k];
                if (channelOk(px[0], b[0], b[3]) && channelOk(px[plane], b[1], b[4]) &&
                    channelOk(px[2 * plane], b[2], b[5]))
                    continue;
                if (++mismatches > allowed) break;
            }
            if (k == n) {
                out = {x0, y0};
                return true;
            }
        }
    }
    return false;
}

#if KIVRO_X86

// The two vector paths are the same algorithm at two widths; they are written out twice because a
// function compiled for AVX2 cannot share an inline helper with one compiled for SSE2.

#define KIVRO_STEP_256(k)                                                                       \
    do {                                                                                         \
        const uint8_t* px = base + offsets[k];                                                   \
        const PixelConstants& c = constants[k];                                                  \
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px));              \
        const __m256i g = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + plane));      \
        const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + 2 * plane));  \
        const __m256i mb = _mm256_subs_epu8(                                                     \
            _mm256_sub_epi8(b, _mm256_load_si256(reinterpret_cast<const __m256i*>(c.v[0]))),     \
            _mm256_load_si256(reinterpret_cast<const __m256i*>(c.v[3])));                        \
        const __m256i mg = _mm256_subs_epu8(                                                     \
            _mm256_sub_epi8(g, _mm256_load_si256(reinterpret_cast<const __m256i*>(c.v[1]))),     \
            _mm256_load_si256(reinterpret_cast<const __m256i*>(c.v[4])));                        \
        const __m256i mr = _mm256_subs_epu8(                                                     \
            _mm256_sub_epi8(r, _mm256_load_si256(reinterpret_cast<const __m256i*>(c.v[2]))),     \
            _mm256_load_si256(reinterpret_cast<const __m256i*>(c.v[5])));                        \
        const __m256i m = _mm256_or_si256(_mm256_or_si256(mb, mg), mr);                          \
        count = _mm256_adds_epu8(count, _mm256_min_epu8(m, one));                                \
    } while (0)

__attribute__((target("avx2"))) bool searchAvx2(const PlanarImage& image,
                                                 const PreparedTemplate& p, int allowed,
                                                 Point& out) {
    constexpr int kLanes = 32;
    const int32_t lastX = image.width() - p.width;
    const int32_t lastY = image.height() - p.height;
    const uint8_t* blue = image.plane(0);
    const size_t plane = image.planeSize();
    const int32_t* offsets = p.offsets.data();
    const PixelConstants* constants = p.constants.data();
    const int n = static_cast<int>(p.offsets.size());
    const int firstCheck = std::min(n, allowed + 1);
    const __m256i one = _mm256_set1_epi8(1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i allowedV = _mm256_set1_epi8(static_cast<char>(allowed));
    const __m256i laneIndex =
        _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                         21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    for (int32_t y0 = 0; y0 <= lastY; ++y0) {
        const uint8_t* rowBase = blue + static_cast<size_t>(y0) * image.stride();
        for (int32_t x0 = 0; x0 <= lastX; x0 += kLanes) {
            const uint8_t* base = rowBase + x0;
            // Lanes past the last candidate start saturated, so they never survive.
            const int valid = std::min(kLanes, lastX - x0 + 1);
            __m256i count =
                _mm256_cmpgt_epi8(laneIndex, _mm256_set1_epi8(static_cast<char>(valid - 1)));
            int k = 0;
            for (; k < firstCheck; ++k) KIVRO_STEP_256(k);
            bool dead = false;
            while (k < n) {
                const __m256i alive = _mm256_cmpeq_epi8(_mm256_subs_epu8(count, allowedV), zero);
                if (_mm256_movemask_epi8(alive) == 0) {
                    dead = true;
                    break;
                }
                const int end = std::min(n, k + 4);
                for (; k < end; ++k) KIVRO_STEP_256(k);
            }
            if (dead) continue;
            const auto alive = static_cast<uint32_t>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_subs_epu8(count, allowedV), zero)));
            if (alive != 0) {
                out = {x0 + __builtin_ctz(alive), y0};
                return true;
            }
        }
    }
    return false;
}
#undef KIVRO_STEP_256

#define KIVRO_STEP_128(k)                                                                      \
    do {                                                                                        \
        const uint8_t* px = base + offsets[k];                                                  \
        const PixelConstants& c = constants[k];                                                 \
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));                \
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + plane));        \
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 2 * plane));    \
        const __m128i mb = _mm_subs_epu8(                                                      \
            _mm_sub_epi8(b, _mm_load_si128(reinterpret_cast<const __m128i*>(c.v[0]))),          \
            _mm_load_si128(reinterpret_cast<const __m128i*>(c.v[3])));                          \
        const __m128i mg = _mm_subs_epu8(                                                      \
            _mm_sub_epi8(g, _mm_load_si128(reinterpret_cast<const __m128i*>(c.v[1]))),          \
            _mm_load_si128(reinterpret_cast<const __m128i*>(c.v[4])));                          \
        const __m128i mr = _mm_subs_epu8(                                                      \
            _mm_sub_epi8(r, _mm_load_si128(reinterpret_cast<const __m128i*>(c.v[2]))),          \
            _mm_load_si128(reinterpret_cast<const __m128i*>(c.v[5])));                          \
        const __m128i m = _mm_or_si128(_mm_or_si128(mb, mg), mr);                               \
        count = _mm_adds_epu8(count, _mm_min_epu8(m, one));                                     \
    } while (0)

__attribute__((target("sse2"))) bool searchSse2(const PlanarImage& image,
                                                 const PreparedTemplate& p, int allowed,
                                                 Point& out) {
    constexpr int kLanes = 16;
    const int32_t lastX = image.width() - p.width;
    const int32_t lastY = image.height() - p.height;
    const uint8_t* blue = image.plane(0);
    const size_t plane = image.planeSize();
    const int32_t* offsets = p.offsets.data();
    const PixelConstants* constants = p.constants.data();
    const int n = static_cast<int>(p.offsets.size());
    const int firstCheck = std::min(n, allowed + 1);
    const __m128i one = _mm_set1_epi8(1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i allowedV = _mm_set1_epi8(static_cast<char>(allowed));
    const __m128i laneIndex = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int32_t y0 = 0; y0 <= lastY; ++y0) {
        const uint8_t* rowBase = blue + static_cast<size_t>(y0) * image.stride();
        for (int32_t x0 = 0; x0 <= lastX; x0 += kLanes) {
            const uint8_t* base = rowBase + x0;
            const int valid = std::min(kLanes, lastX - x0 + 1);
            __m128i count = _mm_cmpgt_epi8(laneIndex, _mm_set1_epi8(static_cast<char>(valid - 1)));
            int k = 0;
            for (; k < firstCheck; ++k) KIVRO_STEP_128(k);
            bool dead = false;
            while (k < n) {
                const __m128i alive = _mm_cmpeq_epi8(_mm_subs_epu8(count, allowedV), zero);
                if (_mm_movemask_epi8(alive) == 0) {
                    dead = true;
                    break;
                }
                const int end = std::min(n, k + 4);
                for (; k < end; ++k) KIVRO_STEP_128(k);
            }
            if (dead) continue;
            const auto alive = static_cast<uint32_t>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(count, allowedV), zero)));
            if (alive != 0) {
                out = {x0 + __builtin_ctz(alive), y0};
                return true;
            }
        }
    }
    return false;
}
#undef KIVRO_STEP_128

#endif  // KIVRO_X86

}  // namespace

bool searchTemplate(const PlanarImage& image, PixelView templ, int tolerance, int allowed,
                    Point& topLeft, SimdLevel level) {
    if (image.empty() || templ.empty() || templ.width > image.width() ||
        templ.height > image.height() || allowed < 0)
        return false;
    const int64_t n = int64_t{templ.width} * templ.height;
    if (tolerance < 0 || allowed >= n) {
        // Either no pixel can match anywhere or every candidate is within the allowance: the
        // verdict is the same for all candidates, so it is the first one or none.
        if (allowed < n) return false;
        topLeft = {0, 0};
        return true;
    }
    tolerance = std::min(tolerance, 255);
#if KIVRO_X86
    if (level == SimdLevel::kAvx2 && bestSimdLevel() != SimdLevel::kAvx2) level = SimdLevel::kSse2;
    // Byte counters: the allowance must stay below their ceiling of 255.
    const bool vectors = level != SimdLevel::kPlain && allowed < 255 && n <= kMaxVectorPixels;
#else
    level = SimdLevel::kPlain;
    const bool vectors = false;
#endif
    const PreparedTemplate p = prepare(image, templ, tolerance, vectors);
#if KIVRO_X86
    if (vectors && level == SimdLevel::kAvx2) return searchAvx2(image, p, allowed, topLeft);
    if (vectors) return searchSse2(image, p, allowed, topLeft);
#endif
    return searchPlain(image, p, allowed, topLeft);
}

bool searchTemplate(const PlanarImage& image, PixelView templ, int tolerance, int allowed,
                    Point& topLeft) {
    return searchTemplate(image, templ, tolerance, allowed, topLeft, bestSimdLevel());
}

bool searchTemplate(PixelView image, PixelView templ, int tolerance, int allowed, Point& topLeft) {
    if (image.empty() || templ.empty() || templ.width > image.width ||
        templ.height > image.height)
        return false;
    return searchTemplate(PlanarImage(image), templ, tolerance, allowed, topLeft);
}

}  // namespace kivro
