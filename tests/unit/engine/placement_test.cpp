// The placement rule: the ladder of preferences, the styles' reserved columns and the random
// fallbacks, including how many numbers each decision draws.
#include <gtest/gtest.h>

#include <ostream>

#include "board_builder.h"
#include "engine/placement.h"

namespace kivro {
namespace {

using testing::positionOf;

struct Decision {
    int column;
    int draws;  // numbers taken from the generator
    friend bool operator==(const Decision&, const Decision&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Decision& d) {
        return os << "column " << d.column << " after " << d.draws << " draws";
    }
};

// Decides with a generator seeded with `seed` and counts the numbers it took.
Decision decide(const mainType& p, PlayStyle style, int unseen = 40, bool endGame = false,
                uint32_t seed = 1) {
    threadRandom().seed(seed);
    const int column = chooseColumn(p, style, unseen, endGame);
    int draws = 0;
    for (CrtRandom probe(seed); probe.state() != threadRandom().state(); probe.next())
        ++draws;
    return {column, draws};
}

// The careful fallback's draws: up to ten, stopping at the first that lands on `column`.
int drawsUntil(uint32_t seed, int column);

// The n-th number (from 1) a generator seeded with `seed` gives.
int nthNumber(uint32_t seed, int n) {
    CrtRandom rng(seed);
    int r = 0;
    for (int i = 0; i < n; ++i)
        r = rng.next();
    return r;
}

int drawsUntil(uint32_t seed, int column) {
    for (int n = 1; n <= 10; ++n)
        if (nthNumber(seed, n) % 4 == column) return n;
    return 10;
}

TEST(PlacementTest, LadderOfPreferences) {
    const struct {
        const char* name;
        PlayStyle style;
        mainType position;
        int column;
    } cases[] = {
        {"make 21: the last column wins", PlayStyle::Normal,
         positionOf("KH", {{"5S"}, {"5D", "6D"}, {"9C", "2C"}, {}}), 2},
        {"make 11", PlayStyle::Normal, positionOf("5H", {{"6S"}, {"3D"}, {}, {}}), 0},
        {"low card on a lone ten", PlayStyle::Normal,
         positionOf("4H", {{"9S", "9D"}, {"QC"}, {"5D", "3S"}, {"6C", "6H"}}), 1},
        {"ten-card on a lone low card", PlayStyle::Normal,
         positionOf("JH", {{"9S", "9D"}, {"5D", "3S"}, {"6C"}, {"7C", "7H"}}), 2},
        {"open an empty column: the last one", PlayStyle::Normal,
         positionOf("8H", {{"9S", "9D"}, {}, {"7C", "7H"}, {}}), 3},
        {"2-card 21s: a low card only in column 3", PlayStyle::TwoCardTwentyOnes,
         positionOf("6H", {{"5S"}, {}, {"9C"}, {"KD", "5D"}}), 3},
        {"lucky 7s: a 7 makes 21 only in column 0", PlayStyle::LuckySevens,
         positionOf("7H", {{"7S", "7D"}, {"KC", "4D"}, {}, {}}), 0},
        {"lucky 7s: a 7 goes to column 0 before the others' 21", PlayStyle::LuckySevens,
         positionOf("7H", {{"2S"}, {"KC", "4D"}, {}, {}}), 0},
        {"gimmes: a fifth card below 21 in column 0", PlayStyle::FiveCardGimmes,
         positionOf("9H", {{"2S", "3D", "2C", "4H"}, {}, {}, {}}), 0},
        {"gimmes: column 0 keeps its average at most 4", PlayStyle::FiveCardGimmes,
         positionOf("5H", {{"2S", "2D"}, {"TC"}, {}, {}}), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decide(c.position, c.style).column, c.column) << c.name;
}

TEST(PlacementTest, FallbacksDrawAsTheStyleSays) {
    // Two cards in every column and no preference applies.
    const mainType at11 =
        positionOf("5H", {{"5S", "6D"}, {"4C", "7D"}, {"8S", "3H"}, {"9C", "2D"}});
    // Every column is at 11: Normal draws all ten numbers and takes the tenth.
    for (uint32_t seed : {1u, 77u, 4242u}) {
        const Decision d = decide(at11, PlayStyle::Normal, 40, false, seed);
        EXPECT_EQ(d.draws, 10);
        EXPECT_EQ(d.column, nthNumber(seed, 10) % 4);
    }
    // In the end game only one number decides.
    const Decision quick = decide(at11, PlayStyle::Normal, 8, true, 77);
    EXPECT_EQ(quick.draws, 1);
    EXPECT_EQ(quick.column, nthNumber(77, 1) % 4);

    // Column 2 is the only one not at 11: accepted at the first draw that lands on it.
    const mainType one = positionOf("5H", {{"5S", "6D"}, {"4C", "7D"}, {"8S", "4H"}, {"9C", "2D"}});
    for (uint32_t seed = 1; seed < 40; ++seed) {
        const int draws = drawsUntil(seed, 2);
        EXPECT_EQ(decide(one, PlayStyle::Normal, 40, false, seed),
                  (Decision{nthNumber(seed, draws) % 4, draws}))
            << seed;
    }

    // No bust: the card busts every column but column 1, which is taken once drawn.
    const mainType tight =
        positionOf("9H", {{"KS", "8D"}, {"4C", "3D"}, {"QS", "9H"}, {"TC", "7D"}});
    for (uint32_t seed = 1; seed < 40; ++seed) {
        const int draws = drawsUntil(seed, 1);
        EXPECT_EQ(decide(tight, PlayStyle::NoBust, 8, true, seed),
                  (Decision{nthNumber(seed, draws) % 4, draws}))
            << seed;
    }

    const mainType crowded =
        positionOf("6H", {{"KS", "8D"}, {"4C", "3D"}, {"QS", "9H"}, {"TC", "7D"}});
    // 2-card 21s: a low card goes to column 3 without drawing; an ace to one of 0..2.
    EXPECT_EQ(decide(crowded, PlayStyle::TwoCardTwentyOnes), (Decision{3, 0}));
    const mainType aceCrowded =
        positionOf("AH", {{"KS", "8D"}, {"4C", "3D"}, {"QS", "5H"}, {"TC", "7D"}});
    for (uint32_t seed = 1; seed < 20; ++seed) {
        const Decision d = decide(aceCrowded, PlayStyle::TwoCardTwentyOnes, 40, false, seed);
        EXPECT_EQ(d.column, nthNumber(seed, 1) % 3);
        EXPECT_EQ(d.draws, 1);
    }
    // Lucky 7s and gimmes draw a number even where the card's column is fixed.
    EXPECT_EQ(decide(positionOf("7H", {{"KS", "8D"}, {"4C", "3D"}, {"QS", "5H"}, {"TC", "2D"}}),
                     PlayStyle::LuckySevens),
              (Decision{0, 1}));
    EXPECT_EQ(decide(positionOf("3H", {{"KS", "QD"}, {"4C", "3D"}, {"QS", "5H"}, {"TC", "2D"}}),
                     PlayStyle::FiveCardGimmes),
              (Decision{0, 1}));
}

TEST(PlacementTest, GimmesNeverMake21InColumnZero) {
    // The ace would make 21 in column 0; it goes to a random column among 1..3 instead.
    const mainType p =
        positionOf("AH", {{"4S", "3D", "3C"}, {"9S", "8D"}, {"QS", "9H"}, {"TC", "7D"}});
    for (uint32_t seed = 1; seed < 20; ++seed) {
        const Decision d = decide(p, PlayStyle::FiveCardGimmes, 40, false, seed);
        EXPECT_EQ(d.column, 1 + nthNumber(seed, 1) % 3);
        EXPECT_EQ(d.draws, 1);
    }
}

TEST(PlacementTest, EmptyHandIsDecidedLikeAValuelessCard) {
    mainType p = positionOf("5H", {{"KS", "8D"}, {"4C", "3D"}, {}, {"TC", "7D"}});
    p.hand.clear();
    EXPECT_EQ(decide(p, PlayStyle::Normal).column, 2);  // the empty column
}

}  // namespace
}  // namespace kivro
