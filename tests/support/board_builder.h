#pragma once
// Small builders for positions in tests: cards from two-letter texts ("AH", "TS"; "." for a free
// slot), columns laid out on a fixed grid so every slot has its own centre.

#include <initializer_list>
#include <string_view>

#include "base/geometry.h"
#include "engine/position.h"
#include "engine/unseen_deck.h"

namespace kivro::testing {

inline card cardOf(std::string_view text, int x = -1, int y = -1) {
    if (text.size() < 2) return card('.', '.', x, y);
    return card(text[1], text[0], x, y);
}

// Where the first slot of column c is: the point a card is dropped on.
inline Point dropPointOf(int c) {
    return {100 + 100 * c, 200};
}

using ColumnCards = std::initializer_list<std::string_view>;

// Columns hold their cards followed by free slots up to `slots` entries.
inline mainType positionOf(std::string_view hand, std::initializer_list<ColumnCards> columns,
                           int slots = 5) {
    mainType p;
    p.hand.push_back(cardOf(hand, 500, 400));
    int c = 0;
    for (const ColumnCards& cards : columns) {
        int j = 0;
        for (std::string_view text : cards) {
            p.columns[c].push_back(cardOf(text, dropPointOf(c).x, dropPointOf(c).y + 30 * j));
            ++j;
        }
        for (; j < slots; ++j)
            p.columns[c].push_back(card('.', '.', dropPointOf(c).x, dropPointOf(c).y + 30 * j));
        ++c;
    }
    for (; c < kColumnCount; ++c)
        for (int j = 0; j < slots; ++j)
            p.columns[c].push_back(card('.', '.', dropPointOf(c).x, dropPointOf(c).y + 30 * j));
    return p;
}

// A table with every card seen.
inline UnseenDeck noneUnseen() {
    UnseenDeck deck;
    const UnseenDeck full;
    for (const card& c : full.entries())
        deck.markSeen(c);
    return deck;
}

}  // namespace kivro::testing
