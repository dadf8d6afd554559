// Cards and the count of 21s read back from rendered boards by the screen reader, with the
// glyph table cut from the simulator's pictures, over many seeded games: every rank in both
// faces, black and red, the suits the board shows, empty slots as empty, and each game's finished
// board with its last 21 counted.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "imaging/glyph_table.h"
#include "sim/sim_driver.h"
#include "sim_screen.h"

namespace kivro {
namespace {

using sim::SimOptions;
using sim::Simulator;
using sim::Stage;
using test::SimScreen;

// The page read by the screen reader; the cards it read.
const mainType& readPosition(SimScreen& window, const Simulator& s) {
    // The capture has to come first, because the screen reader works on the picture the window
    // last took. The result is a reference into the window's inputs, not a copy, so finish with it
    // before the next read.
    window.capture(s);
    // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that
    // returns void. A wrong screen is recorded as a failure and the caller still gets a position.
    EXPECT_EQ(window.readScreen().screen, SCREEN_PLAY);
    return window.inputs().currentPosition;
}

// The ink of the rank the reader finds in a slot: black, red, or none.
ColorRef rankInk(SimScreen& window, const SlotRects& slot) {
    // Slot rectangles are relative to the layout's origin, which comes from the screen reader, so
    // call this only after readPosition has read the same board.
    const Rect r = offsetRect(slot.rank, window.screen().getOrigin());
    for (ColorRef ink : {kBlackCardInk, kRedCardInk})
        if (window.screen().readCardChar(r, ink, kCardInkTolerance, kFontCardRank) != '.')
            return ink;
    return 0;
}

// Any other character counts as black, including one that is no suit at all.
bool isRed(char suit) {
    return suit == 'H' || suit == 'D';
}

// Ranks are noted with their colour and suits separately, so a place is complete with 13 x 2 + 4 =
// 30 keys rather than all 52 cards. A queen of hearts in hand adds "handQr" and "handsuitH".
struct Coverage {
    std::set<std::string> seen;  // "<where><rank><colour>" and "<where>suit<suit>"
    void note(const std::string& where, const card& c) {
        seen.insert(where + c.rank + (isRed(c.suit) ? 'r' : 'b'));
        seen.insert(where + "suit" + c.suit);
    }
    bool complete(const std::string& where) const {
        for (char r : std::string("AKQJT98765432"))
            for (char colour : {'r', 'b'})
                if (!seen.count(where + r + colour)) return false;
        for (char s : std::string("SCHD"))
            if (!seen.count(where + "suit" + s)) return false;
        return true;
    }
};

// Plays each seeded game to its end and compares every board free of messages with the simulator's
// truth. The coverage and the counts at the end show that enough was compared.
TEST(ReadBack, CardsAndCountsOfManyGamesReadAsTheTruth) {
    SimScreen window;
    Coverage coverage;
    int boards = 0, bonusBoards = 0, finishedBoards = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SimOptions o;
        o.seed = seed;
        o.bonusChance = 500;
        Simulator s(o);
        ASSERT_TRUE(sim::startGame(s));
        while (s.stage() == Stage::Playing) {
            sim::dismissPopups(s);
            s.advance(o.dealMs);
            const bool finished = s.game().over();  // the finished board: no card in hand
            // A board with a message showing is not compared, but the game still moves on below,
            // so the loop makes progress.
            if (s.messageShowing() == 0) {
                const mainType& read = readPosition(window, s);
                const sim::GroundTruth t = s.truth();
                ASSERT_EQ(read.hand.size(), 1u);
                const card hand = read.hand[0];
                const card& trueHand = t.position.hand[0];
                ASSERT_EQ(hand.rank, trueHand.rank) << "seed " << seed << " hand";
                ASSERT_EQ(hand.suit, trueHand.suit) << "seed " << seed << " hand";
                // A finished board has no card in hand, so there is no ink to find and nothing to
                // add to the coverage.
                if (!finished) {
                    ASSERT_EQ(rankInk(window, kHandSlot),
                              isRed(hand.suit) ? kRedCardInk : kBlackCardInk);
                    coverage.note("hand", hand);
                }
                for (int c = 0; c < kColumnCount; ++c) {
                    const auto& column = t.position.columns[static_cast<size_t>(c)];
                    for (int slot = 0; slot < kBoardSlots; ++slot) {
                        const card& truth = column[static_cast<size_t>(slot)];
                        const card slotRead =
                            read.columns[static_cast<size_t>(c)][static_cast<size_t>(slot)];
                        ASSERT_EQ(slotRead.rank, truth.rank)
                            << "seed " << seed << " column " << c << " slot " << slot;
                        // The bottom slot is last by position, and testing that first keeps slot +
                        // 1 inside the column. With cards in slots 0 to 2, slot 2 is last because
                        // slot 3 is empty.
                        const bool last = slot + 1 == kBoardSlots ||
                                          !column[static_cast<size_t>(slot + 1)].occupiesSlot();
                        // Ranks are compared in every slot, empty ones included, but suits only on
                        // a column's last card.
                        if (truth.occupiesSlot() && last) {
                            ASSERT_EQ(slotRead.suit, truth.suit)
                                << "seed " << seed << " column " << c << " slot " << slot;
                            coverage.note("board", slotRead);
                        }
                    }
                }
                ASSERT_EQ(window.inputs().game21s.load(), t.twentyOnes) << "seed " << seed;
                ++boards;
                finishedBoards += finished;
            }
            if (finished)
                s.advance(o.finishMs);
            else
                sim::playCard(s, sim::chooseColumn(s.game()));
        }
        if (s.stage() == Stage::Bonus) {
            const mainType& read = readPosition(window, s);
            const sim::GroundTruth t = s.truth();
            ASSERT_TRUE(read.hand.empty());
            for (int r = 0; r < kBonusRows; ++r)
                for (int i = 0; i < kBonusSlots; ++i) {
                    // On the bonus screen the position's columns hold rows: the first index is the
                    // row, the second the card in it.
                    const card& truth =
                        t.position.columns[static_cast<size_t>(r)][static_cast<size_t>(i)];
                    const card slotRead =
                        read.columns[static_cast<size_t>(r)][static_cast<size_t>(i)];
                    ASSERT_EQ(slotRead.rank, truth.rank) << "bonus row " << r << " card " << i;
                    ASSERT_EQ(slotRead.suit, truth.suit) << "bonus row " << r << " card " << i;
                    coverage.note("bonus", slotRead);
                }
            ++bonusBoards;
        }
    }
    // Without these lower bounds, a run that skipped its boards would pass with little compared.
    EXPECT_GT(boards, 200);
    EXPECT_GT(bonusBoards, 1);
    EXPECT_EQ(finishedBoards, 6);  // each game's last board, its last 21 counted
    EXPECT_TRUE(coverage.complete("hand"));
    EXPECT_TRUE(coverage.complete("board"));
}

TEST(ReadBack, EmptyBoardReadsEmptyAndZero) {
    SimScreen window;
    SimOptions o;
    o.seed = 9;
    Simulator s(o);
    ASSERT_TRUE(sim::driveToPlayIdle(s));
    const mainType& read = readPosition(window, s);
    for (const auto& column : read.columns) {
        // An empty column still has all its slots, each holding a card that occupies none.
        ASSERT_EQ(column.size(), static_cast<size_t>(kBoardSlots));
        for (const card& c : column)
            EXPECT_FALSE(c.occupiesSlot());
    }
    // Before a card is dealt the hand still has one entry, an unoccupied one, unlike the bonus
    // screen, where the hand has no entries.
    ASSERT_EQ(read.hand.size(), 1u);
    EXPECT_FALSE(read.hand[0].occupiesSlot());
    EXPECT_EQ(window.inputs().game21s.load(), 0);
}

}  // namespace
}  // namespace kivro
