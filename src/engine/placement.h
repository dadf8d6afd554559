#pragma once
// The one-card placement rule: which column (0..3) the hand card goes to. A ladder of
// preferences (make 21, make 11, low card on a lone ten, ten on a lone low card, open an empty
// column), each limited to the columns the play style leaves open, then a style's random choice.
//
// The search calls the rule at every step of every simulated game, so the compact form below is
// written for speed: column facts come from a table, a fact becomes a 4-bit column mask, and
// "the last qualifying column wins" becomes the highest set bit.

#include <array>
#include <bit>
#include <cstdint>

#include "base/random.h"
#include "engine/position.h"

namespace kivro {

// The four columns as the rules see them, one array per fact. `total` and `softAces` follow
// the ordinary soft-ace rule incrementally (the present total, and how many of its aces still
// count 11); `sum` and `aces` (every ace counted 11) serve the gimme column, whose aces follow
// another rule.
struct BoardColumns {
    std::array<int, kColumnCount> total{};
    std::array<int, kColumnCount> softAces{};
    std::array<int, kColumnCount> cards{};
    std::array<int, kColumnCount> sum{};
    std::array<int, kColumnCount> aces{};
    // What the ordinary rule needs to know of a column, packed: the present total (capped at
    // 31, above which every fact is the same), whether an ace in it still counts 11 (at most
    // one can while the total is at most 21), and whether it holds exactly one card.
    std::array<uint8_t, kColumnCount> key{};

    void add(int c, int value) {
        const int ace = value == 11 ? 1 : 0;
        sum[c] += value;
        aces[c] += ace;
        ++cards[c];
        total[c] += value;
        softAces[c] += ace;
        while (total[c] > 21 && softAces[c] > 0) {
            total[c] -= 10;
            --softAces[c];
        }
        key[c] = static_cast<uint8_t>((total[c] < 31 ? total[c] : 31) | (softAces[c] > 0 ? 32 : 0) |
                                      (cards[c] == 1 ? 64 : 0));
    }
    void empty(int c) {
        total[c] = softAces[c] = cards[c] = sum[c] = aces[c] = 0;
        key[c] = 0;
    }
};

BoardColumns columnsOf(const mainType& p);

// columnTotal() on the compact board.
inline int columnTotal(const BoardColumns& b, int c, int extra, PlayStyle style) {
    const int ace = extra == 11 ? 1 : 0;
    if (acesDropBelow21(c, style)) return softTotal(b.sum[c] + extra, b.aces[c] + ace, true);
    // The present total has already lowered every ace it had to; the new card may lower the
    // remaining soft ones.
    return softTotal(b.total[c] + extra, b.softAces[c] + ace, false);
}

// The columns (bit i for column i) the style lets take a card of value v.
constexpr unsigned openColumns(PlayStyle style, int v) {
    switch (style) {
        case PlayStyle::TwoCardTwentyOnes:
            return (v >= 10 ? 0b0111u : 0u) | (v != 11 ? 0b1000u : 0u);
        case PlayStyle::LuckySevens:
            return v == 7 ? 0b0001u : 0b1110u;
        case PlayStyle::FiveCardGimmes:
            return (v <= 4 || v == 11 ? 0b0001u : 0u) | (v >= 5 && v <= 10 ? 0b1110u : 0u);
        default:
            return 0b1111u;
    }
}
constexpr bool isColumnOpen(PlayStyle style, int c, int v) {
    return (openColumns(style, v) >> c) & 1u;
}

namespace detail {

constexpr int highestColumn(unsigned mask) {
    return std::bit_width(mask) - 1;
}

// Facts of a column under the ordinary soft-ace rule, for a card of value v, by column key.
enum ColumnFact : unsigned {
    kMakes21 = 0,  // the card makes exactly 21
    kMakes11,      // the card makes exactly 11
    kBusts,        // the card takes it over 21
    kEmpty,        // present total 0
    kAt11,         // present total 11
    kLoneTen,      // one card, present total 10
    kLoneLow,      // one card, present total below 10
};
inline constexpr std::array<std::array<uint8_t, 128>, 12> kColumnFacts = [] {
    std::array<std::array<uint8_t, 128>, 12> table{};
    for (int v = 0; v < 12; ++v)
        for (int key = 0; key < 128; ++key) {
            const int z = key & 31;
            const bool lone = (key & 64) != 0;
            const int t = softTotal(z + v, ((key & 32) ? 1 : 0) + (v == 11 ? 1 : 0), false);
            const auto bit = [](bool on, ColumnFact fact) { return on ? 1u << fact : 0u; };
            table[v][key] = static_cast<uint8_t>(
                bit(t == 21, kMakes21) | bit(t == 11, kMakes11) | bit(t > 21, kBusts) |
                bit(z == 0, kEmpty) | bit(z == 11, kAt11) | bit(lone && z == 10, kLoneTen) |
                bit(lone && z < 10, kLoneLow));
        }
    return table;
}();

// Bit `fact` of each of the four bytes of `facts`, as a column mask: the multiplication moves
// bits 0, 8, 16 and 24 to bits 28 to 31 without any two products overlapping.
constexpr unsigned factMask(uint32_t facts, ColumnFact fact) {
    return (((facts >> fact) & 0x01010101u) * 0x10204080u) >> 28;
}

int chooseColumnGimmes(const BoardColumns& columns, int v, CrtRandom& rng);

}  // namespace detail

// The rule on a compact board, for a hand card of value v (0..11); draws from `rng`.
[[gnu::always_inline]] inline int chooseColumn(const BoardColumns& columns, int v, PlayStyle s,
                                               int n, bool endGame, CrtRandom& rng) {
    if (s == PlayStyle::FiveCardGimmes) return detail::chooseColumnGimmes(columns, v, rng);

    using namespace detail;
    const auto& facts = kColumnFacts[v];
    const uint32_t all = facts[columns.key[0]] | uint32_t{facts[columns.key[1]]} << 8 |
                         uint32_t{facts[columns.key[2]]} << 16 |
                         uint32_t{facts[columns.key[3]]} << 24;
    const unsigned open = openColumns(s, v);

    // Pass 1: make 21.
    if (const unsigned m = open & factMask(all, kMakes21)) return highestColumn(m);
    // In the end game the search plays fast games: straight from "make 21" to the fallback.
    const bool deliberate = !endGame || n > 52;
    if (deliberate) {
        // Pass 2: make 11.
        if (const unsigned m = open & factMask(all, kMakes11)) return highestColumn(m);
        // Pass 3: a low card on a lone ten.
        if (v < 10)
            if (const unsigned m = open & factMask(all, kLoneTen)) return highestColumn(m);
        // Pass 4: a ten-card on a lone low card.
        if (v == 10)
            if (const unsigned m = open & factMask(all, kLoneLow)) return highestColumn(m);
        // Pass 5: open an empty column.
        if (const unsigned m = open & factMask(all, kEmpty)) return highestColumn(m);
    }

    int a = 0;
    switch (s) {
        case PlayStyle::NoBust: {
            // Up to ten draws for a column not at 11 that the card does not bust.
            const unsigned avoid = factMask(all, kAt11) | factMask(all, kBusts);
            for (int draw = 0; draw < 10; ++draw) {
                a = rng.next() % 4;
                if (!((avoid >> a) & 1u)) break;
            }
            return a;
        }
        case PlayStyle::TwoCardTwentyOnes:
            return v == 11 ? rng.next() % 3 : 3;
        case PlayStyle::LuckySevens:
            a = 1 + rng.next() % 3;
            return v == 7 ? 0 : a;
        default: {  // Normal, PerfectOnly
            if (!deliberate) return rng.next() % 4;
            // Up to ten draws for a column whose present total is not 11.
            const unsigned avoid = factMask(all, kAt11);
            for (int draw = 0; draw < 10; ++draw) {
                a = rng.next() % 4;
                if (!((avoid >> a) & 1u)) break;
            }
            return a;
        }
    }
}

// The rule on a position (the first hand entry is the card; an empty hand counts as no card),
// drawing from the calling thread's generator.
int chooseColumn(const mainType& p, PlayStyle style, int unseenCount, bool endGame);

}  // namespace kivro
