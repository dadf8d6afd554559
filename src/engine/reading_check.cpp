#include "engine/reading_check.h"

#include <cstring>

namespace kivro {

namespace {

constexpr char kSuits[] = "HSDC";
constexpr char kRanks[] = "AKQJT98765432";
constexpr int kRankCount = 13;
constexpr int kSuitCount = 4;
constexpr int kCardsOfARank = 4;
constexpr int kCardsOfASuit = 13;

int suitIndex(char suit) {
    const char* p = suit ? std::strchr(kSuits, suit) : nullptr;
    return p ? static_cast<int>(p - kSuits) : -1;
}

int rankIndex(char rank) {
    const char* p = rank ? std::strchr(kRanks, rank) : nullptr;
    return p ? static_cast<int>(p - kRanks) : -1;
}

// A card whose suit can be read where it lies, and where that is.
struct Seen {
    card which;
    int column = -1;  // -1: the hand
    int slot = -1;
};

// The slot of the last card of a column (-1 when the column is empty).
int lastCardSlot(const std::vector<card>& column) {
    int last = -1;
    for (size_t s = 0; s < column.size(); ++s)
        if (column[s].occupiesSlot()) last = static_cast<int>(s);
    return last;
}

// The cards of the reading whose suits show: the hand card and the last card of each column on
// the play board; every card on the bonus board.
std::vector<Seen> cardsWithSuits(const mainType& reading, bool bonus) {
    std::vector<Seen> seen;
    if (!bonus && !reading.hand.empty()) {
        const card& hand = reading.hand.front();
        if (DealRecord::indexOf(hand.rank, hand.suit) >= 0) seen.push_back({hand, -1, -1});
    }
    for (int c = 0; c < kColumnCount; ++c) {
        const auto& column = reading.columns[static_cast<size_t>(c)];
        const int last = lastCardSlot(column);
        for (int s = 0; s <= last; ++s) {
            const card& k = column[static_cast<size_t>(s)];
            if ((bonus || s == last) && DealRecord::indexOf(k.rank, k.suit) >= 0)
                seen.push_back({k, c, s});
        }
    }
    return seen;
}

// Whether a card last seen as `before` may be seen at (column, slot) now.
bool mayBeAt(const DealRecord::Entry& before, int column, int slot) {
    switch (before.place) {
        case DealRecord::Place::NotShown:
            return true;
        case DealRecord::Place::Hand:
            return true;  // still in hand, or placed on a column
        case DealRecord::Place::Column:
            return column == before.column && slot == before.slot;
        case DealRecord::Place::Gone:
            return false;
    }
    return false;
}

// The game's own column total: aces 11, dropping to 1 one at a time while over 21.
int standingTotal(const std::vector<card>& column) {
    int total = 0, aces = 0;
    for (const card& k : column) {
        total += cardValue(k);
        aces += k.rank == 'A';
    }
    return softTotal(total, aces, false);
}

// How many cards of each rank and suit the reading shows: every rank read, every suit read
// where it is the card's own (a suit read without its rank counts: a rank was lost there).
struct Tally {
    std::array<int, kRankCount> ranks{};
    std::array<int, kSuitCount> suits{};
};

Tally tallyOf(const mainType& reading, bool bonus) {
    Tally t;
    if (!bonus)
        for (const card& k : reading.hand)
            if (const int r = rankIndex(k.rank); r >= 0) ++t.ranks[static_cast<size_t>(r)];
    for (const auto& column : reading.columns)
        for (const card& k : column) {
            if (const int r = rankIndex(k.rank); r >= 0) ++t.ranks[static_cast<size_t>(r)];
            if (const int su = suitIndex(k.suit); !k.occupiesSlot() && su >= 0)
                ++t.suits[static_cast<size_t>(su)];
        }
    for (const Seen& s : cardsWithSuits(reading, bonus))
        ++t.suits[static_cast<size_t>(suitIndex(s.which.suit))];
    return t;
}

}  // namespace

int DealRecord::indexOf(char rank, char suit) {
    const int r = rankIndex(rank), s = suitIndex(suit);
    return r < 0 || s < 0 ? -1 : s * kRankCount + r;
}

void DealRecord::note(const mainType& reading) {
    const std::vector<Seen> seen = cardsWithSuits(reading, false);
    // The hand has moved on when another card than the one in hand before shows there.
    const int handIndex =
        reading.hand.empty() ? -1 : indexOf(reading.hand.front().rank, reading.hand.front().suit);
    bool handMovedOn = false;
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i)
        if (entries_[static_cast<size_t>(i)].place == Place::Hand && handIndex >= 0 &&
            i != handIndex)
            handMovedOn = true;

    int formerHand = -1;
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        Entry& e = entries_[static_cast<size_t>(i)];
        if (e.place == Place::Hand && handMovedOn) {
            e.place = Place::Gone;  // unless it shows on a column (below)
            formerHand = i;
        } else if (e.place == Place::Column) {
            const auto& column = reading.columns[static_cast<size_t>(e.column)];
            const bool slotRead = e.slot < static_cast<int>(column.size());
            const char rank = slotRead ? column[static_cast<size_t>(e.slot)].rank : '.';
            // Another rank in its slot: the column was emptied and filled again. An empty slot
            // counts as emptied only once a card has been placed since (the hand moved on); a
            // slot merely misread keeps its card.
            if (rank != '.' ? rank != kRanks[i % kRankCount] : handMovedOn) e = {Place::Gone};
        }
    }
    for (const Seen& s : seen) {
        Entry& e = entries_[static_cast<size_t>(indexOf(s.which.rank, s.which.suit))];
        e.place = s.column < 0 ? Place::Hand : Place::Column;
        e.column = s.column;
        e.slot = s.slot;
    }
    if (formerHand >= 0 && entries_[static_cast<size_t>(formerHand)].place == Place::Gone)
        placeCovered(reading, formerHand);
}

// A reading may be missed (a busy machine, a covered window, the user playing between two
// readings): the card that was in hand may have been placed and covered by the next card since,
// so that only its rank shows. A slot showing its rank that no card of the record accounts for
// is where it lies; struck off as gone as well, it would be counted twice.
void DealRecord::placeCovered(const mainType& reading, int index) {
    const char rank = kRanks[index % kRankCount];
    auto claimed = [&](int column, int slot) {
        for (const Entry& e : entries_)
            if (e.place == Place::Column && e.column == column && e.slot == slot) return true;
        return false;
    };
    for (int c = 0; c < kColumnCount; ++c) {
        const auto& column = reading.columns[static_cast<size_t>(c)];
        for (int s = 0; s < static_cast<int>(column.size()); ++s)
            if (column[static_cast<size_t>(s)].rank == rank && !claimed(c, s)) {
                entries_[static_cast<size_t>(index)] = {Place::Column, c, s};
                return;
            }
    }
}

void DealRecord::yieldTo(const mainType& reading) {
    for (const Seen& s : cardsWithSuits(reading, false)) {
        Entry& e = entries_[static_cast<size_t>(indexOf(s.which.rank, s.which.suit))];
        if (!mayBeAt(e, s.column, s.slot)) e = Entry{};
    }
    auto [ranks, suits] = tallyOf(reading, false);
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i)
        if (entries_[static_cast<size_t>(i)].place == Place::Gone) {
            ++ranks[static_cast<size_t>(i % kRankCount)];
            ++suits[static_cast<size_t>(i / kRankCount)];
        }
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        Entry& e = entries_[static_cast<size_t>(i)];
        int& rank = ranks[static_cast<size_t>(i % kRankCount)];
        int& suit = suits[static_cast<size_t>(i / kRankCount)];
        if (e.place == Place::Gone && (rank > kCardsOfARank || suit > kCardsOfASuit)) {
            e = Entry{};
            --rank;
            --suit;
        }
    }
}

std::vector<Contradiction> checkReading(const mainType& reading, const DealRecord& shown,
                                        bool bonus) {
    std::vector<Contradiction> found;
    auto [ranks, suits] = tallyOf(reading, bonus);

    for (int c = 0; c < kColumnCount; ++c) {
        const auto& column = reading.columns[static_cast<size_t>(c)];
        bool freeAbove = false, gap = false;
        for (const card& k : column) {
            if (k.occupiesSlot() ? freeAbove : k.suit != '.') gap = true;
            if (!k.occupiesSlot()) freeAbove = true;
        }
        if (gap) found.push_back({ContradictionKind::ColumnGap, card(), c});
        if (!bonus && standingTotal(column) > kHighestStandingTotal)
            found.push_back({ContradictionKind::ColumnOverTotal, card(), c});
    }

    const std::vector<Seen> seen = cardsWithSuits(reading, bonus);
    std::array<bool, 52> inReading{}, flagged{};
    for (const Seen& s : seen) {
        const auto i = static_cast<size_t>(DealRecord::indexOf(s.which.rank, s.which.suit));
        const bool twice = inReading[i];
        inReading[i] = true;
        if (!flagged[i] &&
            (twice || (!bonus && !mayBeAt(shown.entry(static_cast<int>(i)), s.column, s.slot)))) {
            flagged[i] = true;
            found.push_back(
                {ContradictionKind::ShownElsewhere, card(s.which.suit, s.which.rank), s.column});
        }
    }

    // Cards that have left the board in this deal count with the ones that show (a card read
    // again after it has gone counts twice: it has been shown more often than the deck holds it).
    if (!bonus)
        for (int i = 0; i < 52; ++i)
            if (shown.entry(i).place == DealRecord::Place::Gone) {
                ++ranks[static_cast<size_t>(i % kRankCount)];
                ++suits[static_cast<size_t>(i / kRankCount)];
            }
    for (int r = 0; r < kRankCount; ++r)
        if (ranks[static_cast<size_t>(r)] > kCardsOfARank)
            found.push_back({ContradictionKind::TooManyOfRank, card('.', kRanks[r])});
    for (int s = 0; s < kSuitCount; ++s)
        if (suits[static_cast<size_t>(s)] > kCardsOfASuit)
            found.push_back({ContradictionKind::TooManyOfSuit, card(kSuits[s], '.')});
    return found;
}

std::string describe(const Contradiction& c) {
    const std::string column = std::to_string(c.column + 1);
    switch (c.kind) {
        case ContradictionKind::ShownElsewhere:
            return std::string{c.which.rank, c.which.suit} + " shown before";
        case ContradictionKind::TooManyOfRank:
            return std::string("more than four ") + c.which.rank + "s";
        case ContradictionKind::TooManyOfSuit:
            return std::string("more than 13 ") + c.which.suit;
        case ContradictionKind::ColumnGap:
            return "a gap in column " + column;
        case ContradictionKind::ColumnOverTotal:
            return "column " + column + " over " + std::to_string(kHighestStandingTotal);
    }
    return {};
}

}  // namespace kivro
