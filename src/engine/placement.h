#pragma once
// The one-card placement rule: which column (0..3) the hand card goes to. A ladder of
// preferences (make 21, make 11, low card on a lone ten, ten on a lone low card, open an empty
// column), each limited to the columns the play style leaves open, then a style's random choice.
//
// The search calls the rule at every step of every simulated game, so the compact form below is
// written for speed: column facts become 4-bit masks and "the last qualifying column wins"
// becomes the highest set bit.

#include <array>
#include <bit>
#include <cstdint>

#include "engine/position.h"
#include "engine/random.h"

namespace kivro {

// A column as the rules see it. `total` and `softAces` follow the ordinary soft-ace rule
// incrementally (the present total, and how many aces in it still count 11); `sum` and `aces`
// (every ace counted 11) serve the gimme column, whose aces follow another rule.
struct ColumnState {
    int sum = 0;
    int aces = 0;
    int cards = 0;
    int total = 0;
    int softAces = 0;

    void add(int value) {
        const int ace = value == 11 ? 1 : 0;
        sum += value;
        aces += ace;
        ++cards;
        total += value;
        softAces += ace;
        while (total > 21 && softAces > 0) {
            total -= 10;
            --softAces;
        }
    }
};
using BoardColumns = std::array<ColumnState, kColumnCount>;

BoardColumns columnsOf(const mainType& p);

// columnTotal() on a column in compact form.
inline int columnTotal(const ColumnState& column, int c, int extra, PlayStyle style) {
    if (acesDropBelow21(c, style))
        return softTotal(column.sum + extra, column.aces + (extra == 11 ? 1 : 0), true);
    // The present total has already lowered every ace it had to; the new card may lower the
    // remaining soft ones (at most two: one in the column, one the card itself).
    return softTotal(column.total + extra, column.softAces + (extra == 11 ? 1 : 0), false);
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
constexpr int highestColumn(unsigned mask) { return std::bit_width(mask) - 1; }
int chooseColumnGimmes(const BoardColumns& columns, int v, CrtRandom& rng);
}  // namespace detail

// The rule on a compact board, for a hand card of value v; draws from `rng`.
inline int chooseColumn(const BoardColumns& columns, int v, PlayStyle s, int n, bool endGame,
                        CrtRandom& rng) {
    if (s == PlayStyle::FiveCardGimmes) return detail::chooseColumnGimmes(columns, v, rng);

    unsigned make21 = 0, make11 = 0, loneTen = 0, loneLow = 0, empty = 0, at11 = 0, busts = 0;
    for (int i = 0; i < kColumnCount; ++i) {
        const int z = columns[i].total;
        const int t = columnTotal(columns[i], i, v, s);
        const bool lone = columns[i].cards == 1;
        make21 |= unsigned{t == 21} << i;
        make11 |= unsigned{t == 11} << i;
        loneTen |= unsigned{lone && z == 10} << i;
        loneLow |= unsigned{lone && z < 10} << i;
        empty |= unsigned{z == 0} << i;
        at11 |= unsigned{z == 11} << i;
        busts |= unsigned{t > 21} << i;
    }
    const unsigned open = openColumns(s, v);

    // Pass 1: make 21.
    if (const unsigned m = open & make21) return detail::highestColumn(m);
    // In the end game the search plays fast games: straight from "make 21" to the fallback.
    const bool deliberate = !endGame || n > 52;
    if (deliberate) {
        if (const unsigned m = open & make11) return detail::highestColumn(m);           // make 11
        if (v < 10)
            if (const unsigned m = open & loneTen) return detail::highestColumn(m);     // low on ten
        if (v == 10)
            if (const unsigned m = open & loneLow) return detail::highestColumn(m);     // ten on low
        if (const unsigned m = open & empty) return detail::highestColumn(m);           // open one
    }

    int a = 0;
    switch (s) {
        case PlayStyle::NoBust:
            for (int draw = 0; draw < 10; ++draw) {
                a = rng.next() % 4;
                if (!(((at11 | busts) >> a) & 1u)) break;
            }
            return a;
        case PlayStyle::TwoCardTwentyOnes:
            return v == 11 ? rng.next() % 3 : 3;
        case PlayStyle::LuckySevens:
            a = 1 + rng.next() % 3;
            return v == 7 ? 0 : a;
        default:  // Normal, PerfectOnly
            if (!deliberate) return rng.next() % 4;
            for (int draw = 0; draw < 10; ++draw) {
                a = rng.next() % 4;
                if (!((at11 >> a) & 1u)) break;
            }
            return a;
    }
}

// The rule on a position (the first hand entry is the card; an empty hand counts as no card),
// drawing from the calling thread's generator.
int chooseColumn(const mainType& p, PlayStyle style, int unseenCount, bool endGame);

}  // namespace kivro
