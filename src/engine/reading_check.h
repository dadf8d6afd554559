#pragma once
// The reading check: a reading of the board that the game itself rules out is never acted on.
// One deck of 52 cards is dealt once per game, so every card shows once, stays where it was put
// and never comes back after its column has gone; the board keeps no column the rules would
// have emptied. A reading that breaks one of these is a misread (a glyph read as another, a glyph
// lost), whatever the engine would make of it.
//
// The rules used, and why each holds on the screen:
// - Each card of the deck once: the deal is one shuffled deck of 52 (4 suits of 13 ranks); the
//   bonus round deals its twelve cards from a fresh deck, so the same holds within its board.
// - Where a card may be next: a card in hand is placed on a column or discarded, a card on a
//   column stays in its slot until the column is emptied (a 21, a five-card clear, a bust), and
//   an emptied column's cards and a discarded card never show again. So a card seen before may
//   show again only in the hand it was in, on a column if it was the hand card, or in the slot
//   it was in.
// - No gaps: a column fills from its top slot down, one card per placement, and is emptied
//   whole. An occupied slot below a free one is a lost rank; a suit read in a slot without a
//   rank is a rank lost where a card lies.
// - What may stand: a column whose total reaches exactly 21 is emptied (a 21) and one above 21
//   is emptied (a bust), aces counting 11 and dropping to 1 one at a time while the column
//   would be over 21. A column that stands therefore totals at most 20. This is the game's rule,
//   the same in every play style (the five-card-gimme style changes only how the engine counts
//   column 0's aces). The bonus board's rows are dealt, not built, and may total anything.
// - Which suits can be read: the slots of a column are 30 pixels apart and a card's rank and
//   suit rectangles 22 pixels tall each, so a card's suit lies under the next card's rank. Only
//   the last card of a column (and the hand card, and every card of the bonus board) shows its
//   suit; the suit read in a covered slot is not the card's and is never used.
//
// The check costs a pass over the 17 (or 12) slots and a table of 52 entries: well under a
// microsecond against the milliseconds of the reading.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/position.h"

namespace kivro {

enum class ContradictionKind : uint8_t {
    ShownElsewhere,   // the card: already shown in this deal where it cannot have come from
    TooManyOfRank,    // the card's rank: more than the deck's four
    TooManyOfSuit,    // the card's suit: more than the deck's thirteen
    ColumnGap,        // the column: a free slot above a card, or a suit without a rank
    ColumnOverTotal,  // the column: totals more than a standing column can
};

struct Contradiction {
    ContradictionKind kind = ContradictionKind::ShownElsewhere;
    card which;       // the card, or the rank or suit (the other letter '.')
    int column = -1;  // 0..3 for the column kinds and for a card on a column; -1 for the hand
};

// "8H shown before", "more than four 3s", "a gap in column 2", ... (columns counted from 1).
std::string describe(const Contradiction& c);

// The highest total a column may show standing on the board.
inline constexpr int kHighestStandingTotal = 20;

// What the game has shown in the current deal: where each card of the deck was last seen.
class DealRecord {
  public:
    enum class Place : uint8_t { NotShown, Hand, Column, Gone };
    struct Entry {
        Place place = Place::NotShown;
        // Whole ints: a column read through the programming interface may be of any length.
        int column = -1;
        int slot = -1;
    };

    // A new deal: nothing shown.
    void reset() { entries_.fill(Entry{}); }
    // Takes in a play-board reading that has passed the check.
    void note(const mainType& reading);
    // Gives way to a play-board reading that is possible by itself but contradicts what the
    // record holds (the record, built from earlier readings, took in a misread): the cards the
    // reading shows are forgotten where the record has them elsewhere, and cards struck off as
    // gone are forgotten while the reading and they together hold more of a rank or a suit than
    // the deck. The reading then passes the check.
    void yieldTo(const mainType& reading);

    // -1 when the letters are not a card of the deck.
    static int indexOf(char rank, char suit);
    const Entry& entry(int index) const { return entries_[static_cast<size_t>(index)]; }
    const Entry& entry(const card& c) const { return entry(indexOf(c.rank, c.suit)); }

  private:
    void placeCovered(const mainType& reading, int index);

    std::array<Entry, 52> entries_{};
};

// The contradictions of a reading with the game: the play board (`bonus` false) against what
// the deal has shown, or the bonus board by itself. Empty when the reading may be right.
std::vector<Contradiction> checkReading(const mainType& reading, const DealRecord& shown,
                                        bool bonus);

}  // namespace kivro
