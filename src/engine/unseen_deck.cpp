/*
 * Blanks entries in place rather than removing them, so counts and draws walk the whole array and
 * skip the blanks.
 */
#include "engine/unseen_deck.h"

namespace kivro {

namespace {
constexpr char kSuitOrder[4] = {'H', 'S', 'D', 'C'};
}

void UnseenDeck::reset() {
    // Entry 15, for example, has suit index 15 / 13 = 1 (S) and rank 14 - 2 = 12, the queen.
    for (int i = 0; i < kSize; ++i)
        entries_[i] = card(kSuitOrder[i / 13], rankLetter(14 - i % 13));
}

void UnseenDeck::markSeen(const card& c) {
    for (card& entry : entries_)
        if (sameCard(entry, c)) entry = card();
}

int UnseenDeck::unseenCount() const {
    int n = 0;
    for (const card& entry : entries_)
        if (entry.isKnown()) ++n;
    return n;
}

int UnseenDeck::unseenOfValue(int v) const {
    if (v < 1 || v > 11) return 0;
    int n = 0;
    for (const card& entry : entries_)
        if (entry.isKnown() && cardValue(entry) == v) ++n;
    return n;
}

card UnseenDeck::drawRandom(CrtRandom& rng) const {
    const int n = unseenCount();
    if (n == 0) return card();
    int k = rng.next() % n;
    for (const card& entry : entries_) {
        if (!entry.isKnown()) continue;
        // k counts down over known entries only.
        if (k-- == 0) return entry;
    }
    return card();  // not reached: k < n
}

}  // namespace kivro
