#pragma once
// A game position: the card waiting to be placed and the four columns of the board.

#include <array>
#include <vector>

#include "base/play_style.h"
#include "engine/card.h"

namespace kivro {

inline constexpr int kColumnCount = 4;

class mainType {
  public:
    mainType() = default;
    mainType(const mainType&) = default;
    mainType& operator=(const mainType&) = default;
    virtual ~mainType() = default;

    void clear();

    // On the play board exactly one entry (the recognised card, or an empty card carrying the
    // slot centre); empty on the bonus board. Only the first entry is ever looked at.
    std::vector<card> hand;
    // Slots in screen order; free slots are empty cards with their centres. The first entry's
    // centre is where a card is dropped onto the column.
    std::array<std::vector<card>, kColumnCount> columns;
};

// Same list lengths and the same cards at every index (centres are ignored).
bool samePosition(const mainType& a, const mainType& b);
// Entries of column c that occupy a slot.
int columnCardCount(const mainType& p, int c);
// Entries of column c that occupy a slot and have card value v.
int columnValueCount(const mainType& p, int c, int v);
// Total of column c as it would be with a card of value `extra` added (0: the present total),
// aces counting 11 and dropping to 1 one at a time while the column would be over 21. Under
// FiveCardGimmes column 0's aces also drop while the total is below 21.
int columnTotal(const mainType& p, int c, int extra, PlayStyle style);

// The soft-ace rule on a raw total (every ace counted 11) holding `aces` aces.
constexpr int softTotal(int total, int aces, bool acesDropBelow21) {
    while (aces > 0 && (total > 21 || (acesDropBelow21 && total < 21))) {
        total -= 10;
        --aces;
    }
    return total;
}

// True where column c's aces follow the five-card-gimme rule of dropping below 21.
constexpr bool acesDropBelow21(int c, PlayStyle style) {
    return c == 0 && style == PlayStyle::FiveCardGimmes;
}

}  // namespace kivro
