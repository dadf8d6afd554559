#pragma once
// The rules of Turbo 21 as the simulator plays them: a shuffled deck of 52 cards, the next card
// in hand, four columns. A card placed on a column that reaches exactly 21 clears it and counts
// a 21; a fifth card below 21 clears it; a total above 21 busts it. Aces count 11 and drop to 1
// one at a time while the column would be over 21. The game ends when the deck is used up; 18
// 21s is a perfect game. The hand card may also be discarded.
//
// The bonus round: four rows of three cards from a fresh deck, at least one of them totalling
// 21; a row totalling 21 can be collected.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/random.h"
#include "engine/card.h"

namespace kivro::sim {

inline constexpr int kDeckSize = 52;
inline constexpr int kColumns = 4;
inline constexpr int kPerfectTwentyOnes = 18;

// The 52 cards shuffled with the C runtime's generator seeded with `seed` (Fisher-Yates from the
// last card down).
std::vector<card> shuffledDeck(uint32_t seed);
// Total of the cards with soft aces.
int cardsTotal(const std::vector<card>& cards);

enum class Outcome { Placed, TwentyOne, FiveCardClear, Bust };

struct GameFigures {
    int twentyOnes = 0;
    int fiveCardClears = 0;
    int busts = 0;
    int discards = 0;
    int cardsPlaced = 0;
};

class Turbo21Game {
  public:
    void start(uint32_t deckSeed);
    // A game over a given deck, dealt from its front.
    void start(std::vector<card> deck);

    bool over() const { return !hand_.has_value(); }
    const std::optional<card>& hand() const { return hand_; }
    const std::array<std::vector<card>, kColumns>& columns() const { return columns_; }
    const GameFigures& figures() const { return figures_; }
    // Cards not yet dealt (the hand card not counted).
    int cardsLeft() const { return static_cast<int>(deck_.size()) - next_; }
    const std::vector<card>& deck() const { return deck_; }

    // The hand card onto column c; the column's end if it came; then the next card in hand.
    // Precondition: !over().
    Outcome place(int column);
    // The hand card away, the next one in hand. Precondition: !over().
    void discard();

  private:
    void dealNext();

    std::vector<card> deck_;
    int next_ = 0;
    std::optional<card> hand_;
    std::array<std::vector<card>, kColumns> columns_;
    GameFigures figures_;
};

inline constexpr int kBonusRowCount = 4;
inline constexpr int kBonusRowCards = 3;

class BonusRound {
  public:
    // Rows from a fresh deck shuffled with `seed`; between one and three of them total 21.
    void deal(uint32_t seed);
    // The row's cards; empty once collected.
    const std::array<std::vector<card>, kBonusRowCount>& rows() const { return rows_; }
    bool rowIsTwentyOne(int row) const;
    bool anyTwentyOneLeft() const;
    // Collects a row that totals 21 (true); a row that does not stays (false).
    bool collect(int row);
    int collected() const { return collected_; }

  private:
    std::array<std::vector<card>, kBonusRowCount> rows_;
    int collected_ = 0;
};

}  // namespace kivro::sim
