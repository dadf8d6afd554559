#pragma once
// The cards not yet seen in the current game: one entry per card of the deck, in a fixed order
// (suits H, S, D, C; ranks A, K, Q, ..., 2 inside each). A seen card's entry becomes the empty
// card; entries never move.

#include <array>

#include "base/random.h"
#include "engine/card.h"

namespace kivro {

class UnseenDeck {
  public:
    static constexpr int kSize = 52;

    UnseenDeck() { reset(); }

    void reset();
    // Every entry that is the same card as `c` becomes the empty card.
    void markSeen(const card& c);
    int unseenCount() const;
    // Known cards of value v (1..11); any other v gives 0.
    int unseenOfValue(int v) const;
    // A copy of the (r mod n)-th known card in index order, r from `rng`; the empty card (and no
    // number drawn) when nothing is left. The table itself does not change.
    card drawRandom(CrtRandom& rng) const;
    card drawRandom() const { return drawRandom(threadRandom()); }

    const card& entry(int i) const { return entries_[i]; }
    const std::array<card, kSize>& entries() const { return entries_; }

  private:
    std::array<card, kSize> entries_;
};

}  // namespace kivro
