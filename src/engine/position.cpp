/*
 * Empties, compares and measures positions by walking the slot lists afresh on each call; a
 * column's total starts as a raw sum with aces at 11, which softTotal then lowers.
 */
#include "engine/position.h"

#include <cassert>

namespace kivro {

// Removes the slot entries themselves, centres included, so no column has a first entry
// afterwards.
void mainType::clear() {
    hand.clear();
    for (auto& column : columns)
        column.clear();
}

bool samePosition(const mainType& a, const mainType& b) {
    auto sameList = [](const std::vector<card>& x, const std::vector<card>& y) {
        // Equal lengths also keep y[i] in range below.
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!sameCard(x[i], y[i])) return false;
        return true;
    };
    if (!sameList(a.hand, b.hand)) return false;
    for (int c = 0; c < kColumnCount; ++c)
        if (!sameList(a.columns[c], b.columns[c])) return false;
    return true;
}

int columnCardCount(const mainType& p, int c) {
    assert(c >= 0 && c < kColumnCount);
    int count = 0;
    for (const card& entry : p.columns[c])
        if (entry.occupiesSlot()) ++count;
    return count;
}

int columnValueCount(const mainType& p, int c, int v) {
    assert(c >= 0 && c < kColumnCount);
    int count = 0;
    for (const card& entry : p.columns[c])
        if (entry.occupiesSlot() && cardValue(entry) == v) ++count;
    return count;
}

int columnTotal(const mainType& p, int c, int extra, PlayStyle style) {
    assert(c >= 0 && c < kColumnCount);
    int total = extra;
    for (const card& entry : p.columns[c])
        total += cardValue(entry);
    // An added ace must be counted too, or softTotal could not lower it: 10 and 5 plus an ace make
    // 26, then 16.
    const int aces = columnValueCount(p, c, 11) + (extra == 11 ? 1 : 0);
    return softTotal(total, aces, acesDropBelow21(c, style));
}

}  // namespace kivro
