// The screen reader's figures, on the in-process desktop with a browser window of an 848 x 600
// page (864 x 693 outer) showing simulator frames:
//   - a search pass while the game is not located (the page loading, no anchor anywhere), the
//     window snapshot included; passes rotate through the six areas, so the mean covers all;
//   - a pass once located (the 51 x 51 square around the last anchor), snapshot included;
//   - a whole play-screen reading (pass, state text, hand, board, 21s) of the same frame again,
//     and of a new board each time (one card more); the reading alone is the difference to the
//     located pass.
// Each for the vector widths this processor has. A summary at the end gives the goals.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "imaging/bmp_folder_resources.h"
#include "platform/fake/desktop.h"
#include "screen/game_browser.h"
#include "screen/game_layout.h"
#include "screen/game_screen.h"
#include "screen/reader_setup.h"
#include "sim/sim_driver.h"
#include "sim/simulator.h"

namespace kivro {
namespace {

constexpr Point kPageAt{8, 85};

// A browser window's picture around a page: frame, toolbar, page.
Bitmap windowPicture(const Bitmap& page) {
    Bitmap w(page.width() + 16, page.height() + 93);
    w.fill(rgb(222, 225, 230));
    for (int y = 0; y < page.height(); ++y)
        std::memcpy(w.row(y + kPageAt.y) + 3 * kPageAt.x, page.row(y),
                    3 * static_cast<size_t>(page.width()));
    return w;
}

// Shows one picture, or the other after flip().
class Picture : public fake::WindowHandler {
  public:
    explicit Picture(Bitmap p, Bitmap other = {}) : pictures_{std::move(p), std::move(other)} {}
    void paint(WindowHandle, Bitmap& image) override {
        const Bitmap& picture = pictures_[shown_];
        for (int y = 0; y < picture.height() && y < image.height(); ++y)
            std::memcpy(image.row(y), picture.row(y),
                        3 * static_cast<size_t>(std::min(image.width(), picture.width())));
    }
    void flip() {
        if (!pictures_[1].empty()) shown_ ^= 1;
    }

  private:
    Bitmap pictures_[2];
    size_t shown_ = 0;
};

// The reader over a desktop showing one frame in a browser-classed window.
struct Bench {
    fake::Desktop desktop{1920, 1080};
    BmpFolderResources templates{KIVRO_GAME_TEMPLATES_DIR};
    ReaderSetup reader{desktop, templates};
    ImagingContext& imaging = reader.imaging;
    GameScreen& screen = reader.screen;
    std::unique_ptr<Picture> picture;
    WindowHandle window{};

    Bench(const Bitmap& page, int level, const Bitmap& other = {}) {
        imaging.setSearchLevel(static_cast<SimdLevel>(level));
        picture = std::make_unique<Picture>(windowPicture(page),
                                            other.empty() ? Bitmap() : windowPicture(other));
        fake::WindowSpec spec;
        spec.className = kChromeClass;
        spec.title = "Turbo 21 - Pogo";
        spec.rect = {100, 50, 100 + page.width() + 16, 50 + page.height() + 93};
        window = desktop.createWindow(spec, picture.get());
    }
};

Bitmap loadingFrame() {
    sim::Simulator s(sim::quietOptions(1));
    return s.render();
}

// The board after `cards` cards of a game.
Bitmap boardFrame(int cards = 14) {
    sim::Simulator s(sim::quietOptions(6));
    sim::startGame(s);
    sim::dismissPopups(s);
    for (int i = 0; i < cards; ++i)
        sim::playCard(s, sim::chooseColumn(s.game()));
    return s.render();
}

bool levelRuns(int level) {
    return level <= static_cast<int>(bestSimdLevel());
}

void BM_NotLocatedPass(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    if (!levelRuns(level)) return state.SkipWithError("not on this processor");
    Bench b(loadingFrame(), level);
    for (auto _ : state)
        benchmark::DoNotOptimize(b.screen.findGame());
    if (b.screen.isGameLocated()) state.SkipWithError("located");
}
BENCHMARK(BM_NotLocatedPass)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_Snapshot(benchmark::State& state) {
    Bench b(loadingFrame(), static_cast<int>(bestSimdLevel()));
    for (auto _ : state)
        benchmark::DoNotOptimize(b.imaging.snapshotWindow(b.window));
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMicrosecond);

void BM_LocatedPass(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    if (!levelRuns(level)) return state.SkipWithError("not on this processor");
    Bench b(boardFrame(), level);
    for (int i = 0; i < 8 && !b.screen.isGameLocated(); ++i)
        b.screen.findGame();
    for (auto _ : state)
        benchmark::DoNotOptimize(b.screen.findGame());
    if (b.screen.area().searchPhase() != 7) state.SkipWithError("not located");
}
BENCHMARK(BM_LocatedPass)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_PlayScreenReading(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    if (!levelRuns(level)) return state.SkipWithError("not on this processor");
    Bench b(boardFrame(), level);
    for (int i = 0; i < 8 && !b.screen.isGameLocated(); ++i)
        b.screen.readScreenState();
    for (auto _ : state)
        benchmark::DoNotOptimize(b.screen.readScreenState());
    if (b.screen.screenNumber() != SCREEN_PLAY) state.SkipWithError("not the play screen");
}
BENCHMARK(BM_PlayScreenReading)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// As the game goes on: every reading sees the board after one more card (two boards in turn),
// so the areas that changed are searched again and the others are answered from the last one.
void BM_PlayScreenReadingNewCard(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    if (!levelRuns(level)) return state.SkipWithError("not on this processor");
    Bench b(boardFrame(14), level, boardFrame(15));
    for (int i = 0; i < 8 && !b.screen.isGameLocated(); ++i)
        b.screen.readScreenState();
    for (auto _ : state) {
        b.picture->flip();
        benchmark::DoNotOptimize(b.screen.readScreenState());
    }
    if (b.screen.screenNumber() != SCREEN_PLAY) state.SkipWithError("not the play screen");
}
BENCHMARK(BM_PlayScreenReadingNewCard)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

class Collector : public benchmark::ConsoleReporter {
  public:
    Collector() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> micros;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            const double us =
                r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond  ? 1000.0
                                           : r.time_unit == benchmark::kNanosecond ? 0.001
                                                                                   : 1.0);
            micros[r.run_name.function_name +
                   (r.run_name.args.empty() ? "" : "/" + r.run_name.args)] = us;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void printSummary(const std::map<std::string, double>& t) {
    auto get = [&](const std::string& name) {
        const auto it = t.find(name);
        return it == t.end() ? -1.0 : it->second;
    };
    const char* names[] = {"plain", "sse2", "avx2"};
    std::printf("\nSummary (848 x 600 page, 864 x 693 window)\n");
    std::printf("  snapshot alone: %.0f us\n", get("BM_Snapshot"));
    for (int level = 2; level >= 0; --level) {
        const std::string l = "/" + std::to_string(level);
        const double notLocated = get("BM_NotLocatedPass" + l);
        if (notLocated < 0) continue;
        const double located = get("BM_LocatedPass" + l);
        const double reading = get("BM_PlayScreenReading" + l);
        const double newCard = get("BM_PlayScreenReadingNewCard" + l);
        std::printf(
            "  %-5s not-located pass %.2f ms (goal <= 10 ms with SSE2); located pass %.3f "
            "ms (goal <= 1 ms); play-screen reading after the pass (goal <= 2 ms): same "
            "frame %.3f ms, a new card each time %.3f ms\n",
            names[level], notLocated / 1000.0, located / 1000.0, (reading - located) / 1000.0,
            (newCard - located) / 1000.0);
    }
}

}  // namespace
}  // namespace kivro

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    kivro::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    kivro::printSummary(collector.micros);
    benchmark::Shutdown();
    return 0;
}
