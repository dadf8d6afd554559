#pragma once
// A card as the game shows it: rank and suit letters and the centre of the slot it sits in.

#include <cstdint>

namespace kivro {

class card {
  public:
    card() = default;
    card(char suitLetter, char rankLetter, int32_t centreX = -1, int32_t centreY = -1)
        : suit(suitLetter), rank(rankLetter), x(centreX), y(centreY) {}
    card(const card&) = default;
    card& operator=(const card&) = default;
    virtual ~card() = default;

    // Rank is set: the card fills a slot of its column.
    bool occupiesSlot() const { return rank != '.'; }
    // Rank and suit are both set: a card of the deck.
    bool isKnown() const { return rank != '.' && suit != '.'; }

    char suit = '.';  // 'H', 'S', 'D', 'C' or '.'
    char rank = '.';  // '2'..'9', 'T', 'J', 'Q', 'K', 'A' or '.'
    int32_t x = -1;   // slot centre in window coordinates, -1 when not set
    int32_t y = -1;
};

// Same rank and suit letters; centres do not matter.
inline bool sameCard(const card& a, const card& b) {
    return a.rank == b.rank && a.suit == b.suit;
}

// '2'..'9' their digit, 'T' 'J' 'Q' 'K' 10, 'A' 11, anything else 0.
constexpr int cardValue(char rank) {
    if (rank >= '2' && rank <= '9') return rank - '0';
    switch (rank) {
        case 'T':
        case 'J':
        case 'Q':
        case 'K':
            return 10;
        case 'A':
            return 11;
        default:
            return 0;
    }
}
inline int cardValue(const card& c) {
    return cardValue(c.rank);
}

// 2..9 -> '2'..'9', 10 'T', 11 'J', 12 'Q', 13 'K', 14 'A', anything else '.'.
constexpr char rankLetter(int n) {
    if (n >= 2 && n <= 9) return static_cast<char>('0' + n);
    switch (n) {
        case 10:
            return 'T';
        case 11:
            return 'J';
        case 12:
            return 'Q';
        case 13:
            return 'K';
        case 14:
            return 'A';
        default:
            return '.';
    }
}

}  // namespace kivro
