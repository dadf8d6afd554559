#pragma once
// The look-ahead search: many simulated games from the present position to the end of the deck,
// each step placed by the placement rule and each next card drawn from the unseen cards; the
// first move of the best-scoring game, turned into a drop point and checked by the play
// style's verdict rules.

#include <array>
#include <atomic>
#include <cstdint>

#include "base/geometry.h"
#include "engine/placement.h"
#include "engine/unseen_deck.h"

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
    [[gnu::always_inline]] int draw(CrtRandom& rng);

  private:
    uint64_t known_ = 0;
    int size_ = 0;
};

namespace detail {

// Card value of each table entry of a full deck (A, K, Q, J, T, 9..2 in every suit).
inline constexpr std::array<uint8_t, UnseenDeck::kSize> kEntryValues = [] {
    std::array<uint8_t, UnseenDeck::kSize> values{};
    for (int i = 0; i < UnseenDeck::kSize; ++i)
        values[i] = static_cast<uint8_t>(cardValue(rankLetter(14 - i % 13)));
    return values;
}();

// kBitInByte[b][k]: position of the k-th set bit of byte b.
inline constexpr std::array<std::array<uint8_t, 8>, 256> kBitInByte = [] {
    std::array<std::array<uint8_t, 8>, 256> table{};
    for (int b = 0; b < 256; ++b) {
        int k = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (b & (1 << bit)) table[b][k++] = static_cast<uint8_t>(bit);
    }
    return table;
}();

// r mod n for r <= CrtRandom::kMax and 1 <= n <= 52, by multiplying with a rounded-up 2^32 / n
// instead of dividing (exact in that range: the rounding error stays below 1 / n).
inline constexpr std::array<uint32_t, UnseenDeck::kSize + 1> kReciprocals = [] {
    std::array<uint32_t, UnseenDeck::kSize + 1> table{};
    for (uint64_t n = 2; n <= UnseenDeck::kSize; ++n)
        table[n] = static_cast<uint32_t>(((uint64_t{1} << 32) + n - 1) / n);
    return table;
}();
constexpr int modSmall(int r, int n) {
    if (n == 1) return 0;
    const auto q = static_cast<int>((uint64_t{static_cast<uint32_t>(r)} * kReciprocals[n]) >> 32);
    return r - q * n;
}

// Position of the k-th set bit (from 0) of `bits`, which has more than k set bits. Counts bits
// a byte at a time inside one word (no population-count instruction needed, which the oldest
// processors the release runs on lack), finds the byte by comparing all running counts with k
// at once, and looks the bit up inside that byte.
constexpr int selectBit(uint64_t bits, int k) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    uint64_t counts = bits - ((bits >> 1) & 0x5555555555555555u);
    counts = (counts & 0x3333333333333333u) + ((counts >> 2) & 0x3333333333333333u);
    counts = (counts + (counts >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    const uint64_t running = counts * kOnes;  // byte i: set bits in bytes 0..i (at most 64)
    // High bit of byte i set where running_i <= k; those bytes lie before the one wanted.
    const uint64_t before =
        ((uint64_t{static_cast<uint32_t>(k)} * kOnes | kHighs) - running) & kHighs;
    const int byte = static_cast<int>(((before >> 7) * kOnes) >> 56);
    const int skipped = static_cast<int>(((running << 8) >> (8 * byte)) & 0xff);
    return 8 * byte + kBitInByte[(bits >> (8 * byte)) & 0xff][k - skipped];
}

}  // namespace detail

inline int DeckValues::draw(CrtRandom& rng) {
    if (size_ == 0) return -1;
    const int index = detail::selectBit(known_, detail::modSmall(rng.next(), size_));
    known_ &= ~(uint64_t{1} << index);
    --size_;
    return detail::kEntryValues[index];
}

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
