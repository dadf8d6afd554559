// Simulated games per 250-ms thinking phase: the product's search against a plain recursive
// reference written straight from the rules, from a fixed mid-game position (39 unseen cards)
// and an end-game position (8 unseen), both in the Normal style. The figures are counters, so
// every output format of Google Benchmark carries them (--benchmark_format=json):
//   games_per_250ms              BM_Product and BM_Reference, simulated games per phase
//   product_over_reference       BM_Ratio, the product's rate over the reference's, measured
//                                in alternating batches of the same games
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "board_builder.h"
#include "engine/search.h"
#include "reference_playout.h"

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
    // One simulated game per iteration; the rate per second scaled to a 250-ms phase.
    state.counters["games_per_250ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 0.25, benchmark::Counter::kIsRate);
}

// One game of each kind, from the fixture, with their own generators.
struct Players {
    const Fixture& f;
    BoardColumns columns = columnsOf(f.position);
    DeckValues deck{f.unseen};
    int hand = cardValue(f.position.hand.front());
    CrtRandom rng{12345};
    std::vector<int> moves;

    explicit Players(const Fixture& fixture) : f(fixture) {
        threadRandom().seed(12345);
        moves.reserve(64);
    }
    void product() {
        PlayoutResult r = playOut(columns, hand, deck, PlayStyle::Normal, f.endGame, rng);
        benchmark::DoNotOptimize(r);
    }
    void reference() {
        UnseenDeck working = f.unseen;
        int score = 0;
        moves.clear();
        reference::playOut(f.position, working, score, moves, PlayStyle::Normal, f.endGame);
        benchmark::DoNotOptimize(score);
    }
};

void BM_Product(benchmark::State& state, const Fixture& (*fixture)()) {
    Players p(fixture());
    for (auto _ : state)
        p.product();
    setRate(state);
}

void BM_Reference(benchmark::State& state, const Fixture& (*fixture)()) {
    Players p(fixture());
    for (auto _ : state)
        p.reference();
    setRate(state);
}

// The product's rate over the reference's: each iteration times a batch of games of each.
void BM_Ratio(benchmark::State& state, const Fixture& (*fixture)()) {
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 32;
    Players p(fixture());
    Clock::duration product{}, reference{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            p.product();
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            p.reference();
        product += t1 - t0;
        reference += Clock::now() - t1;
    }
    if (product.count() > 0)
        state.counters["product_over_reference"] =
            std::chrono::duration<double>(reference) / std::chrono::duration<double>(product);
}

BENCHMARK_CAPTURE(BM_Product, mid_game_39, midGame);
BENCHMARK_CAPTURE(BM_Reference, mid_game_39, midGame);
BENCHMARK_CAPTURE(BM_Ratio, mid_game_39, midGame);
BENCHMARK_CAPTURE(BM_Product, end_game_8, endGame);
BENCHMARK_CAPTURE(BM_Reference, end_game_8, endGame);
BENCHMARK_CAPTURE(BM_Ratio, end_game_8, endGame);

}  // namespace

BENCHMARK_MAIN();
