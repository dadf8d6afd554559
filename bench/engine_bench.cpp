// Simulated games per 250-ms thinking phase: the product's search against a plain recursive
// reference written straight from the rules, from a fixed mid-game position (39 unseen cards)
// and an end-game position (8 unseen), both in the Normal style. Prints both rates and their
// ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "../tests/unit/engine/board_builder.h"
#include "../tests/unit/engine/reference_playout.h"
#include "engine/search.h"

namespace {

using namespace kivro;

struct Fixture {
    mainType position;
    UnseenDeck unseen;
    bool endGame;
};

// Marks seen every card named in `seen` and every card on the board.
Fixture makeFixture(std::string_view hand, std::initializer_list<testing::ColumnCards> columns,
                    std::initializer_list<std::string_view> seen) {
    Fixture f{testing::positionOf(hand, columns), UnseenDeck(), false};
    f.unseen.markSeen(f.position.hand.front());
    for (const auto& column : f.position.columns)
        for (const card& c : column)
            f.unseen.markSeen(c);
    for (std::string_view text : seen)
        f.unseen.markSeen(testing::cardOf(text));
    f.endGame = f.unseen.unseenCount() <= kEndGameCards;
    return f;
}

const Fixture& midGame() {
    // 13 cards out: 4 on the board, the hand, 8 gone in cleared columns.
    static const Fixture f = makeFixture("7H", {{"KS", "5D"}, {"9C"}, {}, {"AH"}},
                                         {"2H", "3S", "TD", "JC", "4H", "6S", "8D", "QC"});
    return f;
}

const Fixture& endGame() {
    static const Fixture f = [] {
        Fixture g = makeFixture("7H", {{"KS", "5D"}, {"9C"}, {}, {"AH"}}, {});
        // Leave exactly eight cards unseen: the 2s, 6s and two of the queens.
        int keep = 8;
        const UnseenDeck full;
        for (const card& c : full.entries()) {
            if (keep > 0 && g.unseen.entry(&c - &full.entry(0)).isKnown() &&
                (c.rank == '2' || c.rank == '6' || c.rank == 'Q')) {
                --keep;
                continue;
            }
            g.unseen.markSeen(c);
        }
        g.endGame = true;
        return g;
    }();
    return f;
}

void setRate(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations());  // one simulated game per iteration
}

void BM_Product(benchmark::State& state, const Fixture& (*fixture)()) {
    const Fixture& f = fixture();
    const BoardColumns columns = columnsOf(f.position);
    const DeckValues deck(f.unseen);
    const int hand = cardValue(f.position.hand.front());
    CrtRandom rng(12345);
    for (auto _ : state) {
        PlayoutResult r = playOut(columns, hand, deck, PlayStyle::Normal, f.endGame, rng);
        benchmark::DoNotOptimize(r);
    }
    setRate(state);
}

void BM_Reference(benchmark::State& state, const Fixture& (*fixture)()) {
    const Fixture& f = fixture();
    threadRandom().seed(12345);
    std::vector<int> moves;
    moves.reserve(64);
    for (auto _ : state) {
        UnseenDeck working = f.unseen;
        int score = 0;
        moves.clear();
        reference::playOut(f.position, working, score, moves, PlayStyle::Normal, f.endGame);
        benchmark::DoNotOptimize(score);
    }
    setRate(state);
}

BENCHMARK_CAPTURE(BM_Product, mid_game_39, midGame);
BENCHMARK_CAPTURE(BM_Reference, mid_game_39, midGame);
BENCHMARK_CAPTURE(BM_Product, end_game_8, endGame);
BENCHMARK_CAPTURE(BM_Reference, end_game_8, endGame);

// Collects each benchmark's rate so the ratio can be printed after the table.
// With repetitions, the median stands for the benchmark.
class RateReporter : public benchmark::ConsoleReporter {
  public:
    RateReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            auto it = run.counters.find("items_per_second");
            if (it != run.counters.end()) rates[run.run_name.str()] = it->second.value / 4;
        }
    }
    std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("unseen cards: mid-game %d, end-game %d\n", midGame().unseen.unseenCount(),
                endGame().unseen.unseenCount());
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"mid_game_39", "end_game_8"}) {
        const double product = reporter.rates["BM_Product/" + std::string(name)];
        const double reference = reporter.rates["BM_Reference/" + std::string(name)];
        if (product > 0 && reference > 0)
            std::printf(
                "%-12s product %10.0f games/250ms  reference %8.0f games/250ms  ratio %.1fx\n",
                name, product, reference, product / reference);
    }
    benchmark::Shutdown();
    return 0;
}
