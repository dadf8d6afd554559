#include "engine/placement.h"

namespace kivro {

BoardColumns columnsOf(const mainType& p) {
    BoardColumns columns;
    for (int c = 0; c < kColumnCount; ++c)
        for (const card& entry : p.columns[c])
            if (entry.occupiesSlot()) columns.add(c, cardValue(entry));
    return columns;
}

namespace detail {

// FiveCardGimmes reserves column 0 for low cards and aces, lets a 5..10 card in when it keeps
// the column's average at most 4 or is its fifth card below 21, and never makes 21 there.
int chooseColumnGimmes(const BoardColumns& columns, int v, CrtRandom& rng) {
    constexpr PlayStyle s = PlayStyle::FiveCardGimmes;
    int t[kColumnCount], z[kColumnCount], k[kColumnCount];
    for (int i = 0; i < kColumnCount; ++i) {
        t[i] = columnTotal(columns, i, v, s);
        z[i] = columnTotal(columns, i, 0, s);
        k[i] = columns.cards[i];
    }
    const unsigned open = openColumns(s, v);
    const auto isOpen = [open](int i) { return ((open >> i) & 1u) != 0; };

    int a = -1;
    for (int i = 0; i < kColumnCount; ++i) {
        const bool lowEnough =
            i == 0 && v >= 5 && v <= 10 && ((k[0] == 4 && t[0] < 21) || t[0] <= 4 * (k[0] + 1));
        if (!isOpen(i) && !lowEnough) continue;
        if (k[i] == 4 && t[i] < 21) a = i;
        if (t[i] <= 4 * (k[i] + 1)) a = i;
        if (t[i] == 21) {
            if (i == 0)
                a = 1 + rng.next() % 3;
            else if (a == -1)
                a = i;
        }
    }
    if (a != -1) return a;

    // The gimme style deliberates to the end of the deck, end game or not.
    for (int i = 0; i < kColumnCount; ++i)
        if (isOpen(i) && t[i] == 11) a = i;
    if (a != -1) return a;
    for (int i = 0; i < kColumnCount; ++i)
        if (isOpen(i) && z[i] == 10 && k[i] == 1 && v < 10) a = i;
    if (a != -1) return a;
    for (int i = 0; i < kColumnCount; ++i)
        if (isOpen(i) && z[i] < 10 && k[i] == 1 && v == 10) a = i;
    if (a != -1) return a;
    for (int i = 0; i < kColumnCount; ++i)
        if (isOpen(i) && z[i] == 0) a = i;
    if (a != -1) return a;

    a = 1 + rng.next() % 3;
    return v <= 4 || v == 11 ? 0 : a;
}

}  // namespace detail

int chooseColumn(const mainType& p, PlayStyle style, int unseenCount, bool endGame) {
    const int v = p.hand.empty() ? 0 : cardValue(p.hand.front());
    return chooseColumn(columnsOf(p), v, style, unseenCount, endGame, threadRandom());
}

}  // namespace kivro
