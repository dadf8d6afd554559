// The search: the fast simulated game against the plain reference, and the verdict rules that
// turn the best game's first move into a drop point or a decline.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "board_builder.h"
#include "engine/placement.h"
#include "engine/search.h"
#include "reference_playout.h"

namespace kivro {
namespace {

using testing::cardOf;
using testing::dropPointOf;
using testing::positionOf;

constexpr PlayStyle kAllStyles[] = {
    PlayStyle::Normal,      PlayStyle::NoBust,         PlayStyle::TwoCardTwentyOnes,
    PlayStyle::LuckySevens, PlayStyle::FiveCardGimmes, PlayStyle::PerfectOnly};

struct Deal {
    mainType position;
    UnseenDeck unseen;
};

// A random position as the screen could show it: columns of 0 to 5 cards (some already at 21,
// over it or holding five), free slots after them, a hand card or none, and an unseen table
// without the cards on the board and without a random number of cards gone before.
Deal randomDeal(CrtRandom& rng) {
    const UnseenDeck full;
    std::vector<card> deck(full.entries().begin(), full.entries().end());
    for (int i = static_cast<int>(deck.size()) - 1; i > 0; --i)
        std::swap(deck[i], deck[rng.next() % (i + 1)]);
    size_t next = 0;
    Deal d;
    for (int c = 0; c < kColumnCount; ++c) {
        const int cards = rng.next() % 6;
        for (int j = 0; j < 5; ++j)
            d.position.columns[c].push_back(
                j < cards ? deck[next++] : card('.', '.', dropPointOf(c).x, 200 + 30 * j));
        d.position.columns[c][0].x = dropPointOf(c).x;
        d.position.columns[c][0].y = dropPointOf(c).y;
    }
    d.position.hand.push_back(rng.next() % 20 == 0 ? card() : deck[next++]);
    for (size_t i = 0; i < next; ++i)
        d.unseen.markSeen(deck[i]);
    const int gone = rng.next() % 48;
    for (int i = 0; i < gone && next < deck.size(); ++i)
        d.unseen.markSeen(deck[next++]);
    return d;
}

TEST(PlayoutEquivalenceTest, SameDecisionsAndScoresAsTheReference) {
    CrtRandom dealer(20261212);
    int scored = 0;
    for (int game = 0; game < 2000; ++game) {
        const Deal d = randomDeal(dealer);
        for (PlayStyle style : kAllStyles) {
            for (bool endGame : {false, true}) {
                const uint32_t seed = static_cast<uint32_t>(dealer.next() * 32768 + dealer.next());

                threadRandom().seed(seed);
                const int refChoice =
                    reference::chooseColumn(d.position, style, d.unseen.unseenCount(), endGame);
                const uint32_t refChoiceState = threadRandom().state();
                threadRandom().seed(seed);
                ASSERT_EQ(chooseColumn(d.position, style, d.unseen.unseenCount(), endGame),
                          refChoice)
                    << "deal " << game << " style " << static_cast<int>(style);
                ASSERT_EQ(threadRandom().state(), refChoiceState);

                threadRandom().seed(seed);
                UnseenDeck working = d.unseen;
                int refScore = 0;
                std::vector<int> refMoves;
                reference::playOut(d.position, working, refScore, refMoves, style, endGame);

                CrtRandom rng(seed);
                const PlayoutResult fast = playOut(d.position, d.unseen, style, endGame, rng);
                ASSERT_EQ(fast.score, refScore)
                    << "deal " << game << " style " << static_cast<int>(style);
                ASSERT_EQ(fast.firstMove, refMoves.empty() ? -1 : refMoves.front());
                ASSERT_EQ(fast.placements, static_cast<int>(refMoves.size()));
                ASSERT_EQ(rng.state(), threadRandom().state()) << "numbers drawn differ";
                scored += refScore > 0;
            }
        }
    }
    EXPECT_GT(scored, 10000);  // the comparison covered games that score, not only empty ones
}

// Positions given as present totals built from cards: each entry is a column's cards.
struct VerdictCase {
    const char* name;
    PlayStyle style;
    const char* hand;
    std::initializer_list<testing::ColumnCards> columns;
    int game21s;
    // Cards left unseen: everything but the board and these (nullptr: every other card).
    std::initializer_list<std::string_view> alsoSeen;
    int keepUnseen;  // if > 0, leave only this many unseen cards (the lowest-index ones)
    Point expected;
};

Point runThink(const mainType& position, const UnseenDeck& unseen, PlayStyle style, int game21s,
               uint32_t seed = 7, bool bonus = false) {
    std::atomic<int> made{game21s};
    const ThinkRequest request{position, unseen, bonus, style, made};
    CrtRandom rng(seed);
    return think(request, ThinkBudget{250, 20'000}, rng);
}

UnseenDeck unseenFor(const mainType& position, std::initializer_list<std::string_view> alsoSeen,
                     int keepUnseen) {
    UnseenDeck unseen;
    unseen.markSeen(position.hand.front());
    for (const auto& column : position.columns)
        for (const card& c : column)
            unseen.markSeen(c);
    for (std::string_view text : alsoSeen)
        unseen.markSeen(cardOf(text));
    if (keepUnseen > 0) {
        int kept = 0;
        for (int i = 0; i < UnseenDeck::kSize; ++i)
            if (const card c = unseen.entry(i); c.isKnown() && kept++ >= keepUnseen)
                unseen.markSeen(c);
    }
    return unseen;
}

TEST(ThinkTest, NoScoringGameFallsBackOnTotals) {
    // With nothing left to draw no simulated game can score unless the card itself makes 21.
    struct Case {
        const char* hand;
        std::initializer_list<testing::ColumnCards> columns;
        int column;
    } cases[] = {
        // Hand K, totals 11, 11, 3, 0: the last column the card makes 21 in.
        {"KH", {{"5S", "6D"}, {"9C", "2S"}, {"3H"}, {}}, 1},
        // Hand 5, totals 18, 17, 12, 20: the first column that stays below 21.
        {"5H", {{"9S", "9D"}, {"TC", "7S"}, {"8H", "4D"}, {"QS", "TD"}}, 2},
        // Hand K, totals 12, 15, 20, 19: every column busts; the highest total.
        {"KH", {{"7S", "5D"}, {"8C", "7D"}, {"QS", "TD"}, {"9H", "TS"}}, 2},
        // All four columns empty: column 0.
        {"KH", {}, 0},
    };
    for (const auto& c : cases) {
        const mainType p = positionOf(c.hand, c.columns);
        const UnseenDeck none = testing::noneUnseen();
        // The K makes 21 in the first case: the simulated game scores there, and the search
        // agrees with the fallback, so both paths give the same column.
        EXPECT_EQ(runThink(p, none, PlayStyle::Normal, 0), dropPointOf(c.column)) << c.hand;
    }
}

TEST(ThinkTest, StyleVerdicts) {
    const auto positionAndDeck = [](const char* hand,
                                    std::initializer_list<testing::ColumnCards> columns) {
        const mainType p = positionOf(hand, columns);
        return std::pair{p, unseenFor(p, {}, 0)};
    };

    {  // NoBust, hand 9, totals 20, 19, 18, 13: every column busts and nothing below 21 is left.
        auto [p, unseen] =
            positionAndDeck("9H", {{"QS", "TD"}, {"9C", "TS"}, {"8H", "KD"}, {"7S", "6D"}});
        EXPECT_EQ(runThink(p, unseen, PlayStyle::NoBust, 0), kDeclinePoint);
        // With totals 20, 19, 18, 11 the card is safe only in column 3.
        auto [q, unseen2] =
            positionAndDeck("9H", {{"QS", "TD"}, {"9C", "TS"}, {"8H", "KD"}, {"7S", "4D"}});
        for (uint32_t seed : {1u, 2u, 3u})
            EXPECT_EQ(runThink(q, unseen2, PlayStyle::NoBust, 0, seed), dropPointOf(3));
    }
    {  // PerfectOnly: 10 made, 15 unseen: 18 is out of reach; with 16 unseen it is not judged.
        const mainType p = positionOf("5H", {{"9S"}, {"8D"}, {"2C"}, {}});
        EXPECT_EQ(runThink(p, unseenFor(p, {}, 15), PlayStyle::PerfectOnly, 10), kDeclinePoint);
        const Point p16 = runThink(p, unseenFor(p, {}, 16), PlayStyle::PerfectOnly, 10);
        EXPECT_NE(p16, kDeclinePoint);
        EXPECT_NE(p16, kNoPoint);
    }
    {  // TwoCardTwentyOnes with every ace seen: decline a Q, not an A.
        const mainType q = positionOf("QH", {{"9S"}, {}, {}, {"5D"}});
        const UnseenDeck noAces = unseenFor(q, {"AH", "AS", "AD", "AC"}, 0);
        EXPECT_EQ(runThink(q, noAces, PlayStyle::TwoCardTwentyOnes, 0), kDeclinePoint);
        const mainType a = positionOf("AH", {{"9S"}, {}, {}, {"5D"}});
        EXPECT_NE(runThink(a, unseenFor(a, {"AS", "AD", "AC"}, 0), PlayStyle::TwoCardTwentyOnes, 0),
                  kDeclinePoint);
    }
    {  // LuckySevens with one 7 unseen: a 7 is placed, an 8 declined.
        const mainType seven = positionOf("7H", {{}, {"9S"}, {"5D"}, {}});
        EXPECT_NE(runThink(seven, unseenFor(seven, {"7S", "7D"}, 0), PlayStyle::LuckySevens, 0),
                  kDeclinePoint);
        const mainType eight = positionOf("8H", {{}, {"9S"}, {"5D"}, {}});
        EXPECT_EQ(
            runThink(eight, unseenFor(eight, {"7H", "7S", "7D"}, 0), PlayStyle::LuckySevens, 0),
            kDeclinePoint);
    }
    {  // FiveCardGimmes declines when no simulated game made a five-card clear.
        const mainType p =
            positionOf("9H", {{"KS", "QD"}, {"TC", "JD"}, {"KH", "QH"}, {"TS", "JS"}});
        const UnseenDeck none = testing::noneUnseen();
        EXPECT_EQ(runThink(p, none, PlayStyle::FiveCardGimmes, 0), kDeclinePoint);
    }
}

TEST(ThinkTest, BonusBoardTakesTheLastColumnAt21) {
    mainType board =
        positionOf("2H", {{"AH", "KS"}, {"9C", "4D"}, {"7H", "7S", "7D"}, {"TH", "QS"}}, 3);
    board.hand.clear();
    EXPECT_EQ(runThink(board, UnseenDeck(), PlayStyle::Normal, 0, 7, true), dropPointOf(2));
    board.columns[0].clear();
    board.columns[2][0].rank = '6';
    EXPECT_EQ(runThink(board, UnseenDeck(), PlayStyle::Normal, 0, 7, true), kNoPoint);
}

TEST(ThinkTest, SameSeedSameVerdict) {
    CrtRandom dealer(99);
    for (int i = 0; i < 200; ++i) {
        Deal d = randomDeal(dealer);
        if (!d.position.hand.front().occupiesSlot()) continue;
        for (PlayStyle style : kAllStyles) {
            const Point a = runThink(d.position, d.unseen, style, 3, 1000 + i);
            const Point b = runThink(d.position, d.unseen, style, 3, 1000 + i);
            ASSERT_EQ(a, b);
        }
    }
}

}  // namespace
}  // namespace kivro
