// The game model: card values, soft aces, the unseen table, position equality, the generator.
#include <gtest/gtest.h>

#include <thread>

#include "base/random.h"
#include "board_builder.h"
#include "engine/position.h"
#include "engine/unseen_deck.h"

namespace kivro {
namespace {

using testing::cardOf;
using testing::positionOf;

TEST(CardTest, ValuesAndRankLetters) {
    EXPECT_EQ(cardValue(card()), 0);
    // Tens are written T, so '1' is worth nothing, and ranks are case-sensitive, so 'a' is not an
    // ace. An ace starts at 11 here; lowering it to 1 is left to columnTotal.
    const struct {
        char rank;
        int value;
    } values[] = {{'2', 2},  {'9', 9}, {'T', 10}, {'J', 10}, {'Q', 10}, {'K', 10},
                  {'A', 11}, {'.', 0}, {'1', 0},  {'X', 0},  {'a', 0}};
    for (const auto& c : values)
        EXPECT_EQ(cardValue(card('H', c.rank)), c.value) << c.rank;

    // The index is the rank number: 2 to 9 stand for themselves, 10 gives T and 14 gives A.
    // Numbers outside 2 to 14 give '.'.
    const char letters[] = "..23456789TJQKA.";
    for (int n = 0; n <= 15; ++n)
        EXPECT_EQ(rankLetter(n), letters[n]) << n;
    EXPECT_EQ(rankLetter(-3), '.');
}

TEST(CardTest, EmptyKnownAndSame) {
    const card empty;
    EXPECT_EQ(empty.suit, '.');
    EXPECT_EQ(empty.rank, '.');
    EXPECT_EQ(empty.x, -1);
    EXPECT_EQ(empty.y, -1);
    EXPECT_FALSE(empty.occupiesSlot());
    // A rank alone is enough to fill a slot, but a card is known only when its suit is there too.
    EXPECT_TRUE(card('.', 'K').occupiesSlot());
    EXPECT_FALSE(card('.', 'K').isKnown());
    EXPECT_TRUE(card('S', 'K').isKnown());
    EXPECT_TRUE(sameCard(card('S', 'K', 1, 2), card('S', 'K', 300, 400)));
    EXPECT_FALSE(sameCard(card('S', 'K'), card('C', 'K')));
}

// Aces count 11 and drop to 1 one at a time while the total is over 21: AH, AS, 9D plus 2 is 33,
// then 23, then 13. Under FiveCardGimmes, column 0 gives up the 11 even at 20, so AH, 9S is 10
// there but 20 in column 1; an exact 21 still stands.
TEST(ColumnTotalTest, SoftAces) {
    const struct {
        testing::ColumnCards cards;
        int extra;
        PlayStyle style;
        int column;
        int total;
    } cases[] = {
        {{}, 11, PlayStyle::Normal, 0, 11},
        {{}, 0, PlayStyle::Normal, 0, 0},
        {{"AH", "KS"}, 0, PlayStyle::Normal, 0, 21},
        {{"AH", "KS"}, 5, PlayStyle::Normal, 0, 16},
        {{"AH", "AS", "9D"}, 0, PlayStyle::Normal, 0, 21},
        {{"AH", "AS", "9D"}, 2, PlayStyle::Normal, 0, 13},
        {{"AH", "AS"}, 11, PlayStyle::Normal, 0, 13},
        {{"AH", "9S"}, 0, PlayStyle::FiveCardGimmes, 0, 10},
        {{"AH", "9S"}, 0, PlayStyle::FiveCardGimmes, 1, 20},
        {{"AH", "KS"}, 0, PlayStyle::FiveCardGimmes, 0, 21},
        {{"KH", "QS", "5D"}, 0, PlayStyle::Normal, 0, 25},
        {{"4H", "3S", "3D"}, 11, PlayStyle::FiveCardGimmes, 0, 21},
    };
    // The 2H in hand must not enter the total: an empty column with extra 11 gives 11, not 13.
    for (const auto& c : cases) {
        mainType p;
        if (c.column == 0)
            p = positionOf("2H", {c.cards});
        else
            p = positionOf("2H", {{}, c.cards});
        EXPECT_EQ(columnTotal(p, c.column, c.extra, c.style), c.total)
            << "column " << c.column << " extra " << c.extra;
    }
}

TEST(PositionTest, CountsAndEquality) {
    const mainType p = positionOf("5D", {{"AH", "KS"}, {"7C"}, {}, {"AS", "AD", "9H"}});
    EXPECT_EQ(columnCardCount(p, 0), 2);
    EXPECT_EQ(columnCardCount(p, 2), 0);
    EXPECT_EQ(columnValueCount(p, 3, 11), 2);
    EXPECT_EQ(columnValueCount(p, 3, 9), 1);
    EXPECT_EQ(columnValueCount(p, 2, 0), 0);  // free slots are not cards

    // Only screen coordinates change here, so the same cards read at shifted places still compare
    // equal.
    mainType moved = p;
    for (auto& column : moved.columns)
        for (card& c : column)
            c.x += 7;
    EXPECT_TRUE(samePosition(p, moved));

    // The added slot holds no card, yet the positions differ: slots are compared as well as cards.
    mainType extraSlot = p;
    extraSlot.columns[1].push_back(card());
    EXPECT_FALSE(samePosition(p, extraSlot));

    // The rank stays 5, so only the suit can tell the hands apart.
    mainType otherHand = p;
    otherHand.hand[0] = cardOf("5H");
    EXPECT_FALSE(samePosition(p, otherHand));

    mainType cleared = p;
    cleared.clear();
    EXPECT_TRUE(cleared.hand.empty());
    for (const auto& column : cleared.columns)
        EXPECT_TRUE(column.empty());
}

// The table runs in blocks of 13 per suit, ace first and 2 last, so AS is at 13 and 2C at 3 * 13 +
// 12 = 51.
TEST(UnseenDeckTest, ResetOrderAndCounts) {
    UnseenDeck deck;
    EXPECT_TRUE(sameCard(deck.entry(0), cardOf("AH")));
    EXPECT_TRUE(sameCard(deck.entry(12), cardOf("2H")));
    EXPECT_TRUE(sameCard(deck.entry(13), cardOf("AS")));
    EXPECT_TRUE(sameCard(deck.entry(51), cardOf("2C")));
    EXPECT_EQ(deck.unseenCount(), 52);
    // T, J, Q and K all count 10, in four suits each.
    EXPECT_EQ(deck.unseenOfValue(10), 16);
    EXPECT_EQ(deck.unseenOfValue(11), 4);
    EXPECT_EQ(deck.unseenOfValue(0), 0);
    EXPECT_EQ(deck.unseenOfValue(12), 0);

    deck.markSeen(card('.', 'A'));  // no suit: not a card of the deck
    EXPECT_EQ(deck.unseenCount(), 52);
    deck.markSeen(cardOf("AS", 10, 10));
    EXPECT_EQ(deck.unseenCount(), 51);
    EXPECT_EQ(deck.unseenOfValue(11), 3);
    // A seen card leaves a blank at its index and the later cards do not move up; otherwise KS
    // would now be known here.
    EXPECT_FALSE(deck.entry(13).isKnown());
    deck.reset();
    EXPECT_EQ(deck.unseenCount(), 52);
}

TEST(UnseenDeckTest, DrawRandom) {
    UnseenDeck deck;
    const UnseenDeck full;
    for (const card& c : full.entries())
        if (!sameCard(c, cardOf("7D"))) deck.markSeen(c);
    ASSERT_EQ(deck.unseenCount(), 1);
    // With one card left, any number mod 1 is 0, so the seed cannot matter.
    for (uint32_t seed : {1u, 2u, 12345u}) {
        CrtRandom rng(seed);
        EXPECT_TRUE(sameCard(deck.drawRandom(rng), cardOf("7D")));
    }

    deck.markSeen(cardOf("7D"));
    CrtRandom rng(99);
    EXPECT_FALSE(deck.drawRandom(rng).occupiesSlot());
    EXPECT_EQ(rng.state(), 99u);  // nothing drawn

    // The (r mod n)-th known card in index order, and the table is left as it was.
    CrtRandom a(7), b(7);
    // The twin generator reveals the number drawRandom will take: seed 7 gives 61, and 61 mod 52
    // picks entry 9.
    const int r = b.next();
    EXPECT_TRUE(sameCard(full.drawRandom(a), full.entry(r % 52)));
    EXPECT_EQ(full.unseenCount(), 52);
}

TEST(RandomTest, WindowsRuntimeSequence) {
    // The first numbers rand() gives on Windows without srand (or after srand(1)).
    CrtRandom one(1);
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478})
        EXPECT_EQ(one.next(), expected);

    // Each thread has its own generator, starting as if seeded with 1.
    threadRandom().seed(5);
    int other = -1;
    // The join makes reading the result safe. A generator shared with this thread would continue
    // from seed 5 and give 54 instead of 41.
    std::thread([&] { other = threadRandom().next(); }).join();
    EXPECT_EQ(other, 41);
}

}  // namespace
}  // namespace kivro
