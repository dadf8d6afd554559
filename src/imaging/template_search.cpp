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

namespace {

// Splits `count` blue-green-red pixels into three planes, XOR kBias.
void splitRowPlain(const uint8_t* src, uint8_t* b, uint8_t* g, uint8_t* r, int32_t count) {
    for (int32_t x = 0; x < count; ++x) {
        b[x] = static_cast<uint8_t>(src[3 * x] ^ PlanarImage::kBias);
        g[x] = static_cast<uint8_t>(src[3 * x + 1] ^ PlanarImage::kBias);
        r[x] = static_cast<uint8_t>(src[3 * x + 2] ^ PlanarImage::kBias);
    }
}

#if KIVRO_X86
// 16 pixels (48 bytes) at a time with byte shuffles: each plane gathers its bytes from the three
// loaded vectors.
__attribute__((target("ssse3"))) void splitRowSsse3(const uint8_t* src, uint8_t* b, uint8_t* g,
                                                    uint8_t* r, int32_t count) {
    const __m128i bias = _mm_set1_epi8(static_cast<char>(PlanarImage::kBias));
    const __m128i b0 = _mm_setr_epi8(0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i b1 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 5, 8, 11, 14, -1, -1, -1, -1, -1);
    const __m128i b2 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 4, 7, 10, 13);
    const __m128i g0 = _mm_setr_epi8(1, 4, 7, 10, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i g1 = _mm_setr_epi8(-1, -1, -1, -1, -1, 0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1);
    const __m128i g2 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 5, 8, 11, 14);
    const __m128i r0 = _mm_setr_epi8(2, 5, 8, 11, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i r1 = _mm_setr_epi8(-1, -1, -1, -1, -1, 1, 4, 7, 10, 13, -1, -1, -1, -1, -1, -1);
    const __m128i r2 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 3, 6, 9, 12, 15);
#define KIVRO_GATHER(m0, m1, m2)                                                                 \
    _mm_xor_si128(_mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a0, m0), _mm_shuffle_epi8(a1, m1)), \
                               _mm_shuffle_epi8(a2, m2)),                                        \
                  bias)
    int32_t x = 0;
    for (; x + 16 <= count; x += 16) {
        const uint8_t* p = src + 3 * x;
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i a2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b + x), KIVRO_GATHER(b0, b1, b2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(g + x), KIVRO_GATHER(g0, g1, g2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(r + x), KIVRO_GATHER(r0, r1, r2));
    }
#undef KIVRO_GATHER
    splitRowPlain(src + 3 * x, b + x, g + x, r + x, count - x);
}

bool haveSsse3() {
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return have;
}
#endif

}  // namespace

void PlanarImage::assign(PixelView source) {
    width_ = height_ = 0;
    stride_ = 0;
    data_.clear();
    if (source.empty()) return;
    const size_t stride = static_cast<size_t>(source.width) + kRowPadding;
    const size_t plane = stride * static_cast<size_t>(source.height);
    try {
        data_.assign(3 * plane, kBias);
    } catch (const std::bad_alloc&) {
        return;
    }
    width_ = source.width;
    height_ = source.height;
    stride_ = stride;
#if KIVRO_X86
    const bool shuffle = haveSsse3();
#endif
    for (int32_t y = 0; y < height_; ++y) {
        uint8_t* b = data_.data() + static_cast<size_t>(y) * stride;
#if KIVRO_X86
        if (shuffle) {
            splitRowSsse3(source.row(y), b, b + plane, b + 2 * plane, width_);
            continue;
        }
#endif
        splitRowPlain(source.row(y), b, b + plane, b + 2 * plane, width_);
    }
}

int allowedMismatches(int mismatchPercent, int64_t pixels) {
    // Single precision on purpose: that is the rounding the acceptance rule is defined with
    // (11 % of 91 pixels is 10.01 -> 10).
    const float allowed =
        (static_cast<float>(mismatchPercent) / 100.0f) * static_cast<float>(pixels);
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

// A channel value v matches the template's c within t when (v - lo) mod 256 <= range, with
// lo = max(c - t, 0) and range = min(c + t, 255) - lo (if v < lo the difference wraps to at
// least 256 - lo > range). The planes hold v ^ 0x80, so (p - lo) read as a signed byte is
// ((v - lo) mod 256) - 128, and v is off exactly when that exceeds bias = range - 128.
struct ChannelTest {
    uint8_t lo;
    uint8_t bias;
};

bool channelOff(uint8_t planeByte, ChannelTest t) {
    return static_cast<int8_t>(static_cast<uint8_t>(planeByte - t.lo)) >
           static_cast<int8_t>(t.bias);
}

// The rejection test of one template pixel as two broadcast vectors.
struct alignas(32) KeyConstants {
    uint8_t lo[32];
    uint8_t bias[32];
};

// Templates above this many pixels take the plain path (the constant tables would be large).
constexpr int kMaxVectorPixels = 1 << 15;

struct PreparedTemplate {
    int32_t width = 0;
    int32_t height = 0;
    // Pixels rarest first. offsets: the pixel's offset from a candidate's corner in plane 0;
    // tests: its three channel tests; keyOffsets and keys: the one channel used for rejection
    // (offset into the planes including the plane, and its test as vectors).
    std::vector<int32_t> offsets;
    std::vector<std::array<ChannelTest, 3>> tests;
    std::vector<std::ptrdiff_t> keyOffsets;
    std::vector<KeyConstants> keys;
};

PreparedTemplate prepare(const PlanarImage& image, PixelView templ, int tolerance, bool vectors) {
    PreparedTemplate p;
    p.width = templ.width;
    p.height = templ.height;
    const int n = templ.width * templ.height;
    std::vector<std::array<ChannelTest, 3>> tests(static_cast<size_t>(n));
    std::vector<int32_t> offsets(static_cast<size_t>(n));
    for (int32_t y = 0; y < templ.height; ++y) {
        const uint8_t* row = templ.row(y);
        for (int32_t x = 0; x < templ.width; ++x) {
            const size_t i = static_cast<size_t>(y * templ.width + x);
            for (int c = 0; c < 3; ++c) {
                const int v = row[3 * x + c];
                const int lo = std::max(v - tolerance, 0);
                const int hi = std::min(v + tolerance, 255);
                tests[i][static_cast<size_t>(c)] = {static_cast<uint8_t>(lo),
                                                    static_cast<uint8_t>(hi - lo - 128)};
            }
            offsets[i] = static_cast<int32_t>(static_cast<size_t>(y) * image.stride() + x);
        }
    }

    // Rarity: how many of a spread sample of image pixels pass each channel test, read off
    // cumulative histograms of the sample's channel values. The rejection channel of a pixel is
    // its rarest one, and pixels are taken rarest first. This order only affects speed; ties
    // keep raster order so the work is reproducible.
    constexpr int kGrid = 32;
    std::array<std::array<int, 257>, 3> below{};  // below[c][v]: samples with channel c < v
    for (int gy = 0; gy < kGrid; ++gy) {
        const auto sy = static_cast<int32_t>((2 * gy + 1) * int64_t{image.height()} / (2 * kGrid));
        for (int gx = 0; gx < kGrid; ++gx) {
            const auto sx =
                static_cast<int32_t>((2 * gx + 1) * int64_t{image.width()} / (2 * kGrid));
            const size_t at = static_cast<size_t>(sy) * image.stride() + static_cast<size_t>(sx);
            for (int c = 0; c < 3; ++c)
                ++below[static_cast<size_t>(c)][(image.plane(c)[at] ^ PlanarImage::kBias) + 1u];
        }
    }
    for (auto& counts : below)
        for (size_t v = 1; v < counts.size(); ++v)
            counts[v] += counts[v - 1];
    std::vector<int> hits(static_cast<size_t>(n));
    std::vector<int> keyChannel(static_cast<size_t>(n));
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        int best = kGrid * kGrid + 1;
        for (size_t c = 0; c < 3; ++c) {
            const ChannelTest t = tests[i][c];
            const int hi = t.lo + (static_cast<int8_t>(t.bias) + 128);
            const int count = below[c][static_cast<size_t>(hi) + 1] - below[c][t.lo];
            if (count < best) {
                best = count;
                keyChannel[i] = static_cast<int>(c);
            }
        }
        hits[i] = best;
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return hits[static_cast<size_t>(a)] < hits[static_cast<size_t>(b)];
    });

    p.offsets.reserve(static_cast<size_t>(n));
    p.tests.reserve(static_cast<size_t>(n));
    for (int i : order) {
        p.offsets.push_back(offsets[static_cast<size_t>(i)]);
        p.tests.push_back(tests[static_cast<size_t>(i)]);
    }
    if (vectors) {
        p.keyOffsets.reserve(static_cast<size_t>(n));
        p.keys.resize(static_cast<size_t>(n));
        for (size_t k = 0; k < static_cast<size_t>(n); ++k) {
            const auto c = static_cast<size_t>(keyChannel[static_cast<size_t>(order[k])]);
            p.keyOffsets.push_back(p.offsets[k] +
                                   static_cast<std::ptrdiff_t>(c * image.planeSize()));
            std::fill(std::begin(p.keys[k].lo), std::end(p.keys[k].lo), p.tests[k][c].lo);
            std::fill(std::begin(p.keys[k].bias), std::end(p.keys[k].bias), p.tests[k][c].bias);
        }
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
                const auto& t = p.tests[k];
                if (!channelOff(px[0], t[0]) && !channelOff(px[plane], t[1]) &&
                    !channelOff(px[2 * plane], t[2]))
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

// The vector paths. Each lane of a counter vector is one candidate; counters are signed bytes
// that start at -128 and count mismatches upwards with signed saturation (so up to 255
// mismatches are told apart), and a candidate is out once its counter exceeds allowed - 128.
// Lanes past the last candidate of a row start at 127, out from the start.
//
// Candidates go in pairs of blocks (2 x 16 with SSE2, 2 x 32 with AVX2) that share the loads of
// the template's constants.
// Phase 1: one channel per pixel, rarest pixel first, until every lane of both blocks is out.
// Phase 2 (a block with a lane left after all pixels): all three channels, to decide exactly;
// the left block is decided first, so the first accepted lane is the first in raster order.
//
// The SSE2 and AVX2 paths are one body with two sets of intrinsics: a function compiled for AVX2
// cannot share an inline helper with one compiled for SSE2, so the body is a macro.

#define KIVRO_VECTOR_SEARCH(V, L, ALL, LOADU, LOAD, SET1, SUB, CMPGT, OR, XOR, SUBS, MOVEMASK)    \
    const int32_t lastX = image.width() - p.width;                                                \
    const int32_t lastY = image.height() - p.height;                                              \
    const size_t plane = image.planeSize();                                                       \
    const int32_t* offsets = p.offsets.data();                                                    \
    const auto* tests = p.tests.data();                                                           \
    const std::ptrdiff_t* keyOffsets = p.keyOffsets.data();                                       \
    const KeyConstants* keys = p.keys.data();                                                     \
    const int n = static_cast<int>(p.offsets.size());                                             \
    const int firstCheck = std::min(n, allowed + 1);                                              \
    const V start = SET1(static_cast<char>(0x80));                                                \
    const V limit = SET1(static_cast<char>(allowed - 128));                                       \
    for (int32_t y0 = 0; y0 <= lastY; ++y0) {                                                     \
        const uint8_t* row = image.plane(0) + static_cast<size_t>(y0) * image.stride();           \
        for (int32_t x0 = 0; x0 <= lastX; x0 += 2 * L) {                                          \
            const uint8_t* base = row + x0;                                                       \
            const int validA = std::min(L, lastX - x0 + 1);                                       \
            const int validB = std::clamp(lastX - x0 - L + 1, 0, L);                              \
            const V initA = XOR(start, CMPGT(laneIndex, SET1(static_cast<char>(validA - 1))));    \
            const V initB = XOR(start, CMPGT(laneIndex, SET1(static_cast<char>(validB - 1))));    \
            V a = initA, b = initB;                                                               \
            int k = 0;                                                                            \
            bool allOut = false;                                                                  \
            for (int end = firstCheck;;) {                                                        \
                for (; k < end; ++k) {                                                            \
                    const V lo = LOAD(reinterpret_cast<const V*>(keys[k].lo));                    \
                    const V bias = LOAD(reinterpret_cast<const V*>(keys[k].bias));                \
                    const uint8_t* px = base + keyOffsets[k];                                     \
                    a = SUBS(a, CMPGT(SUB(LOADU(reinterpret_cast<const V*>(px)), lo), bias));     \
                    b = SUBS(b, CMPGT(SUB(LOADU(reinterpret_cast<const V*>(px + L)), lo), bias)); \
                }                                                                                 \
                if ((static_cast<uint32_t>(MOVEMASK(CMPGT(a, limit))) &                           \
                     static_cast<uint32_t>(MOVEMASK(CMPGT(b, limit)))) == ALL) {                  \
                    allOut = true;                                                                \
                    break;                                                                        \
                }                                                                                 \
                if (k == n) break;                                                                \
                end = std::min(n, k + 4);                                                         \
            }                                                                                     \
            if (allOut) continue;                                                                 \
            for (int half = 0; half < 2; ++half) {                                                \
                if (static_cast<uint32_t>(MOVEMASK(CMPGT(half ? b : a, limit))) == ALL) continue; \
                const uint8_t* hb = base + half * L;                                              \
                V count = half ? initB : initA;                                                   \
                for (k = 0; k < n; ++k) {                                                         \
                    const uint8_t* px = hb + offsets[k];                                          \
                    const auto& t = tests[k];                                                     \
                    V off = CMPGT(SUB(LOADU(reinterpret_cast<const V*>(px)),                      \
                                      SET1(static_cast<char>(t[0].lo))),                          \
                                  SET1(static_cast<char>(t[0].bias)));                            \
                    off = OR(off, CMPGT(SUB(LOADU(reinterpret_cast<const V*>(px + plane)),        \
                                            SET1(static_cast<char>(t[1].lo))),                    \
                                        SET1(static_cast<char>(t[1].bias))));                     \
                    off = OR(off, CMPGT(SUB(LOADU(reinterpret_cast<const V*>(px + 2 * plane)),    \
                                            SET1(static_cast<char>(t[2].lo))),                    \
                                        SET1(static_cast<char>(t[2].bias))));                     \
                    count = SUBS(count, off);                                                     \
                    if ((k & 7) == 7 &&                                                           \
                        static_cast<uint32_t>(MOVEMASK(CMPGT(count, limit))) == ALL)              \
                        break;                                                                    \
                }                                                                                 \
                const uint32_t in = ~static_cast<uint32_t>(MOVEMASK(CMPGT(count, limit))) & ALL;  \
                if (in != 0) {                                                                    \
                    out = {x0 + half * L + __builtin_ctz(in), y0};                                \
                    return true;                                                                  \
                }                                                                                 \
            }                                                                                     \
        }                                                                                         \
    }                                                                                             \
    return false;

__attribute__((target("avx2"))) bool searchAvx2(const PlanarImage& image, const PreparedTemplate& p,
                                                int allowed, Point& out) {
    const __m256i laneIndex =
        _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                         21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    KIVRO_VECTOR_SEARCH(__m256i, 32, 0xffffffffu, _mm256_loadu_si256, _mm256_load_si256,
                        _mm256_set1_epi8, _mm256_sub_epi8, _mm256_cmpgt_epi8, _mm256_or_si256,
                        _mm256_xor_si256, _mm256_subs_epi8, _mm256_movemask_epi8)
}

__attribute__((target("sse2"))) bool searchSse2(const PlanarImage& image, const PreparedTemplate& p,
                                                int allowed, Point& out) {
    const __m128i laneIndex = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    KIVRO_VECTOR_SEARCH(__m128i, 16, 0xffffu, _mm_loadu_si128, _mm_load_si128, _mm_set1_epi8,
                        _mm_sub_epi8, _mm_cmpgt_epi8, _mm_or_si128, _mm_xor_si128, _mm_subs_epi8,
                        _mm_movemask_epi8)
}

#undef KIVRO_VECTOR_SEARCH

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
    // Never wider than the processor runs.
    if (static_cast<int>(level) > static_cast<int>(bestSimdLevel())) level = bestSimdLevel();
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
    if (image.empty() || templ.empty() || templ.width > image.width || templ.height > image.height)
        return false;
    return searchTemplate(PlanarImage(image), templ, tolerance, allowed, topLeft);
}

}  // namespace kivro
