#pragma once
// The look-ahead search: many simulated games from the present position to the end of the deck,
// each step placed by the placement rule and each next card drawn from the unseen cards; the
// first move of the best-scoring game, turned into a drop point and checked by the play
// style's verdict rules.

#include <atomic>
#include <cstdint>

#include "engine/placement.h"
#include "engine/unseen_deck.h"
#include "platform/geometry.h"

namespace kivro {

inline constexpr Point kNoPoint{-1, -1};
inline constexpr Point kDeclinePoint{-7, -7};
// With this many unseen cards or fewer the search plays its end-game phase.
inline constexpr int kEndGameCards = 10;

// The known cards of an unseen table as one bit per table entry. An entry's card never changes
// (entries only become empty), so its value follows from its index; drawing the (r mod n)-th
// known card in index order is finding the (r mod n)-th set bit.
class DeckValues {
public:
    DeckValues() = default;
    explicit DeckValues(const UnseenDeck& table);

    int size() const { return size_; }
    // The drawn card's value, or -1 (and no number drawn) when the deck is used up.
    int draw(CrtRandom& rng);

private:
    uint64_t known_ = 0;
    int size_ = 0;
};

struct PlayoutResult {
    int score = 0;       // 21s and five-card clears (five-card clears only under FiveCardGimmes)
    int firstMove = -1;  // the column of the first placement, -1 when no card was placed
    int placements = 0;
};

// One simulated game to the end of the deck. `handValue` is the card in hand, or -1 for none.
// The deck is taken by copy: the caller's stays as it was.
PlayoutResult playOut(const BoardColumns& columns, int handValue, DeckValues deck, PlayStyle style,
                      bool endGame, CrtRandom& rng);
// The same from a position and an unseen table.
PlayoutResult playOut(const mainType& position, const UnseenDeck& unseen, PlayStyle style,
                      bool endGame, CrtRandom& rng);

// How long each phase of a thinking run plays. The product runs 250 ms of wall time; tools and
// tests may count time from the work done instead (virtual time), which makes a run
// reproducible from its seed: every simulated placement then costs `virtualNsPerPlacement`.
struct ThinkBudget {
    uint32_t phaseMs = 250;
    uint32_t virtualNsPerPlacement = 0;  // 0: wall-clock time
};

// What a thinking run reads. The position and table are frozen for the run; the count of 21s
// may change under it and is read when the verdict needs it.
struct ThinkRequest {
    const mainType& position;
    const UnseenDeck& unseen;
    bool bonus = false;
    PlayStyle style = PlayStyle::Normal;
    const std::atomic<int>& game21s;
};

// The run's verdict: a drop point (the centre of the chosen column's first slot), kDeclinePoint,
// or kNoPoint. Draws from `rng`.
Point think(const ThinkRequest& request, const ThinkBudget& budget, CrtRandom& rng);

}  // namespace kivro
