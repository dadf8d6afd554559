/*
 * Plays a game of Turbo 21 and its bonus round from a seeded shuffle, so a seed can be replayed. A
 * game walks through its deck by index: start deals the first hand card, and place and discard use
 * up the hand and deal the next until the deck runs out. The bonus round instead takes cards out
 * of its own deck, row by row. Both judge their cards through cardsTotal.
 */
#include "sim/turbo21_game.h"

#include <algorithm>

#include "engine/position.h"

namespace kivro::sim {

std::vector<card> shuffledDeck(uint32_t seed) {
    // This suit order and the falling ranks below fix the deck before the shuffle, so changing
    // either changes the deal a seed gives.
    static constexpr char kSuits[] = {'H', 'S', 'D', 'C'};
    std::vector<card> deck;
    for (char s : kSuits)
        for (int r = 14; r >= 2; --r)
            deck.emplace_back(s, rankLetter(r));
    CrtRandom random(seed);
    for (int i = kDeckSize - 1; i > 0; --i)
        std::swap(deck[i], deck[random.next() % (i + 1)]);
    return deck;
}

int cardsTotal(const std::vector<card>& cards) {
    int total = 0, aces = 0;
    for (const card& c : cards) {
        total += cardValue(c);
        aces += c.rank == 'A';
    }
    return softTotal(total, aces, false);
}

void Turbo21Game::start(uint32_t deckSeed) {
    start(shuffledDeck(deckSeed));
}

void Turbo21Game::start(std::vector<card> deck) {
    deck_ = std::move(deck);
    next_ = 0;
    for (auto& c : columns_)
        c.clear();
    figures_ = {};
    hand_.reset();
    dealNext();
}

void Turbo21Game::dealNext() {
    if (next_ < static_cast<int>(deck_.size()))
        hand_ = deck_[static_cast<size_t>(next_++)];
    else
        hand_.reset();
}

Outcome Turbo21Game::place(int column) {
    auto& col = columns_[static_cast<size_t>(column)];
    col.push_back(*hand_);
    ++figures_.cardsPlaced;
    const int total = cardsTotal(col);
    Outcome outcome = Outcome::Placed;
    // The total is judged before the number of cards: 2, 3, 4, 5, 7 is five cards but counts as a
    // 21, and a fifth card that goes over 21 is a bust.
    if (total == 21) {
        outcome = Outcome::TwentyOne;
        ++figures_.twentyOnes;
    } else if (total > 21) {
        outcome = Outcome::Bust;
        ++figures_.busts;
    } else if (col.size() == 5) {
        outcome = Outcome::FiveCardClear;
        ++figures_.fiveCardClears;
    }
    if (outcome != Outcome::Placed) col.clear();
    dealNext();
    return outcome;
}

void Turbo21Game::discard() {
    ++figures_.discards;
    dealNext();
}

void BonusRound::deal(uint32_t seed) {
    std::vector<card> deck = shuffledDeck(seed);
    CrtRandom random(seed ^ 0x5bd1e995u);
    const int wanted = 1 + random.next() % 3;
    std::array<bool, kBonusRowCount> twentyOne{};
    // A row drawn twice does not advance n and is drawn again. The loop can end because wanted is
    // at most 3 and there are 4 rows.
    for (int n = 0; n < wanted;) {
        const int r = random.next() % kBonusRowCount;
        if (!twentyOne[static_cast<size_t>(r)]) {
            twentyOne[static_cast<size_t>(r)] = true;
            ++n;
        }
    }
    collected_ = 0;
    for (int r = 0; r < kBonusRowCount; ++r) {
        // Three cards from what is left: the first three that total 21 when the row wants it,
        // otherwise the first three that do not.
        auto& row = rows_[static_cast<size_t>(r)];
        row.clear();
        bool found = false;
        for (size_t a = 0; a < deck.size() && !found; ++a)
            for (size_t b = a + 1; b < deck.size() && !found; ++b)
                for (size_t c = b + 1; c < deck.size() && !found; ++c) {
                    const std::vector<card> tryRow = {deck[a], deck[b], deck[c]};
                    if ((cardsTotal(tryRow) == 21) != twentyOne[static_cast<size_t>(r)]) continue;
                    row = tryRow;
                    // Erased from the highest index down: erasing a first would shift b and c onto
                    // other cards.
                    deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(c));
                    deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(b));
                    deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(a));
                    found = true;
                }
    }
}

bool BonusRound::rowIsTwentyOne(int row) const {
    const auto& r = rows_[static_cast<size_t>(row)];
    return !r.empty() && cardsTotal(r) == 21;
}

bool BonusRound::anyTwentyOneLeft() const {
    for (int r = 0; r < kBonusRowCount; ++r)
        if (rowIsTwentyOne(r)) return true;
    return false;
}

bool BonusRound::collect(int row) {
    if (!rowIsTwentyOne(row)) return false;
    // An empty row is the mark of a collected one, so collecting it again returns false.
    rows_[static_cast<size_t>(row)].clear();
    ++collected_;
    return true;
}

}  // namespace kivro::sim
