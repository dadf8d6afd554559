// The imaging figures that matter for play:
//   - one game search pass while the game is not yet located: the home icon in a 61 x 306 strip
//     and nine 19 x 19 anchors in a quarter (640 x 512) of a 1280 x 1024 window, every template
//     absent, tolerances 25 to 45, mismatch allowances 7 to 15 %; on a game-like picture (large
//     flat blue areas, gradients, some noise), for each vector width;
//   - one anchor search alone, next to OpenCV's matchTemplate (TM_SQDIFF, colour, one thread) on
//     the same region and template, and the naive row-by-row scan;
//   - reading a card rank and the count of 21s.
// The figures beside the times are counters, so every output format carries them
// (--benchmark_format=json): a pass's milliseconds, checks and goal; for each anchor search the
// time of OpenCV's matchTemplate on the same region and ours over it (built with OpenCV only:
// `scripts/setup.sh --bench` installs it).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "fakes.h"
#include "imaging/capture.h"
#include "imaging/glyph_table.h"
#include "imaging/imaging_context.h"
#include "imaging/matching.h"
#include "imaging/text_recog.h"
#include "oracle.h"
#include "screen/template_id.h"

#ifdef KIVRO_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace kivro {
namespace {

// Deterministic noise without a generator object: a hash of the position.
uint32_t hash(uint32_t x, uint32_t y, uint32_t salt = 0) {
    uint32_t h = x * 374761393u + y * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

int clamp255(int v) {
    return std::clamp(v, 0, 255);
}

constexpr ColorRef kPageBlue = rgb(28, 86, 178);
constexpr ColorRef kBrowserGrey = rgb(60, 62, 66);

// A 1280 x 1024 browser window showing the game page: grey browser chrome on the left with the
// home icon's strip, a gradient sky, large flat blue panels, darker frames, lighter boards, a
// band of noisy texture, and white text-like specks.
Bitmap gamePicture() {
    Bitmap b(1400, 1100);  // the screen; the window sits at (40, 30)
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            int r, g, bl;
            if (x < 110) {  // browser chrome
                const int n = static_cast<int>(hash(x, y) % 7) - 3;
                r = 60 + n, g = 62 + n, bl = 66 + n;
            } else if (y < 160) {  // gradient sky
                r = 20 + y / 16, g = 60 + y / 6, bl = 150 + y / 5;
            } else if ((x / 160 + y / 180) % 3 == 0) {  // darker frames with a slow gradient
                r = 10, g = 30 + (x % 160) / 8, bl = 90 + (y % 180) / 6;
            } else if ((x / 160 + y / 180) % 5 == 1) {  // noisy texture
                const int n = static_cast<int>(hash(x, y, 1) % 25) - 12;
                r = 40 + n, g = 100 + n, bl = 190 + n;
            } else {  // flat blue panels
                r = redOf(kPageBlue), g = greenOf(kPageBlue), bl = blueOf(kPageBlue);
            }
            if (hash(x, y, 2) % 997 == 0) r = g = bl = 250;  // specks
            b.setPixel(x, y, rgb(clamp255(r), clamp255(g), clamp255(bl)));
        }
    }
    return b;
}

ColorRef blend(ColorRef a, ColorRef b, double t) {
    auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return rgb(mix(redOf(a), redOf(b)), mix(greenOf(a), greenOf(b)), mix(blueOf(a), blueOf(b)));
}

// A 19 x 19 anchor: a shape in `ink` on the page's flat blue, with soft edges. Shapes: 0 star,
// 1 ring, 2 cross, 3 panel corner, 4 bar edge.
Bitmap anchor(int shape, ColorRef ink, ColorRef back = kPageBlue) {
    Bitmap b(19, 19);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 19; ++x) {
            const double dx = x - 9, dy = y - 9, r = std::sqrt(dx * dx + dy * dy);
            double cover = 0;
            switch (shape) {
                case 0: {
                    const double a = std::atan2(dy, dx);
                    cover = std::clamp(4.5 + 3.5 * std::cos(5 * a) - r + 1.0, 0.0, 1.0);
                    break;
                }
                case 1:
                    cover = std::clamp(2.0 - std::abs(r - 6.5), 0.0, 1.0);
                    break;
                case 2:
                    cover =
                        std::clamp(2.5 - std::min(std::abs(dx - dy), std::abs(dx + dy)), 0.0, 1.0);
                    break;
                case 3:
                    cover = (x < 5 || y < 5) ? 1.0 : (x < 6 || y < 6) ? 0.5 : 0.0;
                    break;
                default:
                    cover = std::clamp((x - 6.0) / 4.0, 0.0, 1.0);
                    break;
            }
            b.setPixel(x, y, blend(back, ink, cover));
        }
    return b;
}

// The home icon: a white house on dark grey, 23 x 23.
Bitmap homeIcon() {
    Bitmap b(23, 23);
    b.fill(rgb(70, 70, 70));
    for (int y = 4; y < 19; ++y)
        for (int x = 4; x < 19; ++x) {
            const bool roof = y < 11 && std::abs(x - 11) <= y - 4;
            const bool body = y >= 11 && x >= 6 && x <= 16 && !(x >= 10 && x <= 12 && y >= 14);
            if (roof || body) b.setPixel(x, y, rgb(245, 245, 245));
        }
    return b;
}

struct Check {
    int id;
    Rect region;  // window coordinates, inclusive
    int tolerance;
    int percent;
};

// The checks of one pass, in the order the game search makes them: the home icon, then nine
// made-up anchors (resource ids 1 to 9) none of which the picture shows.
const std::vector<Check> kPass = {
    {resourceId(TemplateId::HomeIcon), {10, 150, 70, 455}, 35, 10},  // strip, 61 x 306
    {1, {0, 0, 639, 511}, 25, 7},
    {2, {0, 0, 639, 511}, 30, 10},
    {3, {0, 0, 639, 511}, 45, 15},
    {4, {0, 0, 639, 511}, 35, 12},
    {5, {0, 0, 639, 511}, 40, 15},
    {6, {0, 0, 639, 511}, 25, 8},
    {7, {0, 0, 639, 511}, 45, 10},
    {8, {0, 0, 639, 511}, 30, 15},
    {9, {0, 0, 639, 511}, 35, 13},
};

struct Scene {
    test::FakeScreen screen{gamePicture()};
    test::MemoryResources resources;
    ImagingContext imaging{screen, resources};
    WindowHandle game = screen.addWindow(40, 30, 1280, 1024);

    Scene() {
        resources.add(kPass[0].id, homeIcon());
        resources.add(kPass[1].id, anchor(0, rgb(240, 200, 40)));
        resources.add(kPass[2].id, anchor(0, rgb(250, 170, 30)));
        resources.add(kPass[3].id, anchor(0, rgb(230, 215, 90)));
        resources.add(kPass[4].id, anchor(1, rgb(60, 200, 80)));
        resources.add(kPass[5].id, anchor(2, rgb(220, 40, 40)));
        resources.add(kPass[6].id, anchor(3, rgb(250, 250, 250)));
        resources.add(kPass[7].id, anchor(4, rgb(250, 140, 20)));
        resources.add(kPass[8].id, anchor(1, rgb(160, 60, 200)));
        resources.add(kPass[9].id, anchor(3, rgb(255, 230, 0), rgb(10, 30, 90)));
        imaging.snapshotWindow(game);
    }

    // One pass; the number of templates found (0 on this picture).
    int pass() {
        imaging.snapshotWindow(game);
        int found = 0;
        for (const Check& c : kPass) {
            ColorToleranceScope scope(imaging, c.tolerance);
            Point at;
            found += imaging.findResourceInRegionFuzzy(game, c.id, at, c.region.left, c.region.top,
                                                       c.region.right, c.region.bottom, c.percent);
        }
        return found;
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_SearchPass(benchmark::State& state) {
    Scene& s = scene();
    s.imaging.setSearchLevel(static_cast<SimdLevel>(state.range(0)));
    int found = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        found = s.pass();
    s.imaging.setSearchLevel(bestSimdLevel());
    if (found != 0) state.SkipWithError("a template was found on the picture");
    state.SetLabel(state.range(0) == 2 ? "avx2" : state.range(0) == 1 ? "sse2" : "plain");
    // Wall-clock milliseconds per pass, the figure the goal is stated in.
    state.counters["ms_per_pass"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["checks"] = static_cast<double>(kPass.size());
    state.counters["goal_ms"] = 10;
}
BENCHMARK(BM_SearchPass)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The snapshot alone (a copy of the fake screen), part of the pass above.
void BM_Snapshot(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.imaging.snapshotWindow(s.game));
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond);

#ifdef KIVRO_BENCH_OPENCV
// OpenCV's matchTemplate (TM_SQDIFF, colour, one thread) over the same region and template.
struct OpenCvSearch {
    cv::Mat image, templ, result;
    OpenCvSearch(const Bitmap& region, const Bitmap& t)
        // Same pixel bytes, no copy: Bitmap rows are top-down BGR like a CV_8UC3 matrix.
        : image(region.height(), region.width(), CV_8UC3, const_cast<uint8_t*>(region.data()),
                region.rowStride()),
          templ(t.height(), t.width(), CV_8UC3, const_cast<uint8_t*>(t.data()), t.rowStride()) {
        cv::setNumThreads(1);
    }
    void run() {
        cv::matchTemplate(image, templ, result, cv::TM_SQDIFF);
        benchmark::DoNotOptimize(result.data);
    }
};
#endif

// One anchor in the quarter, as a standalone search on a captured region (colour planes made on
// every call), to set beside OpenCV on the same region.
void BM_AnchorSearch(benchmark::State& state) {
    Scene& s = scene();
    const Check& c = kPass[static_cast<size_t>(state.range(0))];
    const Bitmap region = s.imaging.captureRegion(s.game, c.region.left, c.region.top,
                                                  c.region.right, c.region.bottom);
    const Bitmap templ = s.imaging.loadTemplate(c.id);
    auto ours = [&] {
        Point at;
        benchmark::DoNotOptimize(findTemplateFuzzy(region, templ, at, c.percent, c.tolerance));
    };
    for (auto _ : state)
        ours();
#ifdef KIVRO_BENCH_OPENCV
    // Both timed in alternating rounds after the loop, for the ratio.
    using Clock = std::chrono::steady_clock;
    OpenCvSearch cv(region, templ);
    Clock::duration oursTime{}, cvTime{};
    for (int round = 0; round < 20; ++round) {
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        cv.run();
        oursTime += t1 - t0;
        cvTime += Clock::now() - t1;
    }
    state.counters["opencv_us"] = std::chrono::duration<double, std::micro>(cvTime).count() / 20;
    state.counters["ours_over_opencv"] =
        std::chrono::duration<double>(oursTime) / std::chrono::duration<double>(cvTime);
#endif
}
BENCHMARK(BM_AnchorSearch)->DenseRange(1, 9)->Unit(benchmark::kMicrosecond);

// The rule read row by row, one candidate after another (the plain reading, as in the tests).
void BM_NaiveAnchorSearch(benchmark::State& state) {
    Scene& s = scene();
    const Check& c = kPass[1];
    const Bitmap region = s.imaging.captureRegion(s.game, c.region.left, c.region.top,
                                                  c.region.right, c.region.bottom);
    const Bitmap templ = s.imaging.loadTemplate(c.id);
    for (auto _ : state) {
        Point at;
        benchmark::DoNotOptimize(
            test::oracleFindTemplate(region, templ, at, c.tolerance, c.percent));
    }
}
BENCHMARK(BM_NaiveAnchorSearch)->Unit(benchmark::kMillisecond);

#ifdef KIVRO_BENCH_OPENCV
void BM_OpenCvMatchTemplate(benchmark::State& state) {
    Scene& s = scene();
    const Check& c = kPass[static_cast<size_t>(state.range(0))];
    const Bitmap region = s.imaging.captureRegion(s.game, c.region.left, c.region.top,
                                                  c.region.right, c.region.bottom);
    const Bitmap templ = s.imaging.loadTemplate(c.id);
    OpenCvSearch cv(region, templ);
    for (auto _ : state)
        cv.run();
}
BENCHMARK(BM_OpenCvMatchTemplate)->DenseRange(1, 9)->Unit(benchmark::kMicrosecond);
#endif

// --- text reading -----------------------------------------------------------------------------

// A glyph of a made-up font: w x h with a blank border column each side, strokes chosen by the
// glyph's number, and a bar so that no inner column is blank.
std::vector<std::string> madeUpGlyph(int number, int w, int h) {
    std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
    const int bar = 1 + static_cast<int>(hash(number, 1) % static_cast<uint32_t>(h - 2));
    for (int y = 0; y < h; ++y)
        for (int x = 1; x < w - 1; ++x) {
            const bool left = x <= 2 && (hash(number, 2) & 1);
            const bool right = x >= w - 3 && (hash(number, 3) & 1);
            const bool top = y <= 1 && (hash(number, 4) & 1);
            const bool diagonal =
                std::abs((x - 1) * (h - 1) - y * (w - 3)) < h && (hash(number, 5) & 1);
            if (y == bar || left || right || top || diagonal || hash(x, y, number) % 9 == 0)
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
        }
    return rows;
}

Bitmap draw(const std::vector<std::string>& rows, ColorRef ink, ColorRef paper) {
    Bitmap b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            b.setPixel(x, y,
                       rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#' ? ink : paper);
    return b;
}

constexpr ColorRef kWhite = rgb(255, 255, 255);
constexpr ColorRef kCardInk = rgb(0x11, 0x13, 0x1F);   // COLORREF 0x1F1311
constexpr ColorRef kCountInk = rgb(0x3F, 0x2F, 0x26);  // COLORREF 0x262F3F
const char kRanks[] = "JT9AQ3552K4K6724237QK89";       // the card rank section's 23 glyphs

struct TextScene {
    test::FakeScreen screen{Bitmap(400, 200)};
    test::MemoryResources resources;
    ImagingContext imaging{screen, resources};
    std::vector<int32_t> table = buildTable();
    TextRecog recog{imaging, table};
    WindowHandle game = screen.addWindow(0, 0, 300, 150);

    static std::vector<int32_t> buildTable() {
        GlyphTableBuilder builder;
        builder.beginFont(kFontCardRank);
        for (int i = 0; i < 23; ++i)
            builder.addGlyph(draw(madeUpGlyph(i, 9 + i % 11, 17 + i % 2), kCardInk, kWhite), kWhite,
                             kRanks[i]);
        builder.endFont().beginFont(kFontCount21s);
        for (int d = 0; d < 10; ++d)
            builder.addGlyph(draw(madeUpGlyph(100 + d, 6 + d % 7, 13 + d % 2), kCountInk, kWhite),
                             kWhite, static_cast<char>('0' + d));
        builder.endFont();
        return builder.table();
    }

    TextScene() {
        screen.screen().fill(kWhite);
        // A queen at (20, 20); "12" at (100, 40).
        paste(madeUpGlyph(4, 9 + 4 % 11, 17), kCardInk, 20, 20);
        paste(madeUpGlyph(101, 6 + 1 % 7, 14), kCountInk, 100, 40);
        paste(madeUpGlyph(102, 6 + 2 % 7, 13), kCountInk, 100 + 6, 40);
        imaging.snapshotWindow(game);
    }
    void paste(const std::vector<std::string>& rows, ColorRef ink, int x0, int y0) {
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                if (rows[y][x] == '#')
                    screen.screen().setPixel(x0 + static_cast<int>(x), y0 + static_cast<int>(y),
                                             ink);
    }
};

void BM_ReadCardRank(benchmark::State& state) {
    static TextScene s;
    std::string text;
    for (auto _ : state) {
        s.recog.init(s.game, 0, 0, kFontCardRank);
        text = s.recog.readText(12, 14, 45, 40, kCardInk, kWhite, 25);
    }
    if (text != "Q") state.SkipWithError(("read '" + text + "'").c_str());
}
BENCHMARK(BM_ReadCardRank)->Unit(benchmark::kMicrosecond);

void BM_ReadCount21s(benchmark::State& state) {
    static TextScene s;
    std::string text;
    for (auto _ : state) {
        s.recog.init(s.game, 0, 0, kFontCount21s);
        text = s.recog.readText(92, 36, 140, 58, kCountInk, kWhite, 50);
    }
    if (TextRecog::toNumber(text) != 12) state.SkipWithError(("read '" + text + "'").c_str());
}
BENCHMARK(BM_ReadCount21s)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kivro

BENCHMARK_MAIN();
