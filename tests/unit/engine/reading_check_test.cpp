// The reading check: each kind of contradiction found where the game rules the reading out, and
// the readings a game really shows (placements, clears, discards, covered suits) left alone.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "board_builder.h"
#include "engine/reading_check.h"

namespace kivro {
namespace {

using testing::ColumnCards;
using testing::positionOf;

// A play-board reading: the hand card and four slots per column.
mainType board(std::string_view hand, std::initializer_list<ColumnCards> columns) {
    return positionOf(hand, columns, 4);
}

// A bonus-board reading: no hand, four rows of three.
mainType bonusBoard(std::initializer_list<ColumnCards> rows) {
    mainType p = positionOf("", rows, 3);
    p.hand.clear();
    return p;
}

std::string found(const std::vector<Contradiction>& list) {
    std::string s;
    for (const Contradiction& c : list)
        s += (s.empty() ? "" : "; ") + describe(c);
    return s;
}

struct Case {
    const char* name;
    std::vector<mainType> before;  // readings of this deal that passed, oldest first
    mainType reading;
    bool bonus;
    const char* expected;  // the contradictions, described; "" for none
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ReadingCheck : public ::testing::TestWithParam<Case> {};

TEST_P(ReadingCheck, FindsWhatTheGameRulesOut) {
    const Case& c = GetParam();
    DealRecord shown;
    for (const mainType& r : c.before) {
        ASSERT_EQ(found(checkReading(r, shown, false)), "") << "a reading of the history";
        shown.note(r);
    }
    EXPECT_EQ(found(checkReading(c.reading, shown, c.bonus)), c.expected);
}

mainType withSuitInSlot(mainType p, int column, int slot, char suit) {
    p.columns[static_cast<size_t>(column)][static_cast<size_t>(slot)].suit = suit;
    return p;
}

// Twelve hearts, each in hand and then gone (discarded).
std::vector<mainType> twelveHeartsGone() {
    std::vector<mainType> boards;
    for (char rank : std::string("AKQJT98765432"))
        boards.push_back(board(std::string{rank, 'H'}, {}));
    boards.push_back(board("5S", {}));
    boards.erase(boards.begin() + 12);  // the 2H stays unshown
    return boards;
}

const Case kCases[] = {
    // What the game shows: never flagged.
    {"FreshDeal", {}, board("8H", {}), false, ""},
    {"HandPlacedOnAColumn", {board("8H", {})}, board("3S", {{}, {"8H"}}), false, ""},
    {"HandReadAgain", {board("8H", {{"TS"}})}, board("8H", {{"TS"}}), false, ""},
    {"CoveredSuitsAreNotTheCards",
     {board("6C", {{"6D", "TS"}})},
     board("2C", {{"6C", "TS"}, {"6C"}}),
     false,
     ""},
    {"AColumnAtTwenty",
     {},
     board("2C", {{"KS", "QD"}, {"AS", "9D"}, {"AH", "AC", "8D"}}),
     false,
     ""},
    {"ACardBackAfterItsColumnWasMisreadEmptyOnce",
     {board("7H", {{"TS"}}), board("7H", {})},
     board("7H", {{"TS"}}),
     false,
     ""},
    // A reading missed between two: the 8H in hand was placed and covered by the next card.
    // It lies on column 1 by its rank, not gone as well: with the other three 8s gone, the
    // board holds four 8s, not five.
    {"AHandCardPlacedAndCoveredUnseen",
     {board("8S", {}), board("8D", {}), board("8C", {}), board("8H", {}),
      board("5D", {{"8H", "KS"}})},
     board("5D", {{"8H", "KS"}}),
     false,
     ""},
    {"TheBonusBoardTotalsAnything",
     {},
     bonusBoard({{"KS", "KD", "KH"}, {"7S", "7D", "7H"}}),
     true,
     ""},

    // A card the deal has shown elsewhere.
    {"HandShownBeforeAndGone",
     {board("8H", {}), board("3S", {})},
     board("8H", {}),
     false,
     "8H shown before"},
    {"HandStillOnAColumn",
     {board("8H", {}), board("3S", {{"8H"}})},
     board("8H", {{"8H"}}),
     false,
     "8H shown before"},
    {"ACardOnAnotherColumn",
     {board("8H", {}), board("3S", {{"8H"}})},
     board("3S", {{}, {"8H"}}),
     false,
     "8H shown before"},
    {"ACardOfAnEmptiedColumn",
     {board("KS", {{"AH"}}), board("2D", {}), board("4D", {{"2D"}})},
     board("5C", {{"2D", "AH"}}),
     false,
     "AH shown before"},
    {"TheSameCardTwiceOnTheBonusBoard",
     {},
     bonusBoard({{"KS", "5D", "6H"}, {"KS"}}),
     true,
     "KS shown before"},

    // More of a rank or a suit than a deck holds.
    {"FiveOfARankOnTheBoard",
     {},
     board("3H", {{"3S", "3D"}, {"3C", "3."}}),
     false,
     "more than four 3s"},
    {"ARankWithTheGoneOnes",
     {board("3H", {}), board("3S", {}), board("3D", {}), board("3C", {}), board("5D", {{"3C"}})},
     board("3.", {{"3C"}}),
     false,
     "more than four 3s"},

    {"AFifthOfTheRankBesideTheCoveredOne",
     {board("8S", {}), board("8D", {}), board("8C", {}), board("8H", {}),
      board("5D", {{"8H", "KS"}})},
     board("5D", {{"8H", "KS"}, {"8."}}),
     false,
     "more than four 8s"},

    {"MoreOfASuit", twelveHeartsGone(), board("2H", {{"3S", "AH"}}), false,
     "AH shown before; more than 13 H"},

    // A column with a gap.
    {"AFreeSlotAboveACard", {}, board("5H", {{"6S", ".", "3D"}}), false, "a gap in column 1"},
    {"ASuitWithoutItsRank",
     {},
     withSuitInSlot(board("5H", {{}, {"6S", "TD"}}), 1, 2, 'D'),
     false,
     "a gap in column 2"},
    {"ASuitInAnEmptyColumn",
     {},
     withSuitInSlot(board("5H", {}), 3, 0, 'C'),
     false,
     "a gap in column 4"},
    {"ABonusRowWithAGap", {}, bonusBoard({{"KS", ".", "6H"}}), true, "a gap in column 1"},

    // A column the rules would have emptied.
    {"ATwentyOneStanding", {}, board("5H", {{}, {}, {"AS", "KD"}}), false, "column 3 over 20"},
    {"ABustStanding", {}, board("5H", {{"6S", "TD", "8C"}}), false, "column 1 over 20"},
};

std::string caseName(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadingCheck, ::testing::ValuesIn(kCases), caseName);

TEST(DealRecordTest, FollowsTheCardsOfAPlacementAClearAndADiscard) {
    DealRecord shown;
    shown.note(board("8H", {}));
    EXPECT_EQ(shown.entry(card('H', '8')).place, DealRecord::Place::Hand);
    shown.note(board("KS", {{}, {"8H"}}));
    EXPECT_EQ(shown.entry(card('H', '8')).place, DealRecord::Place::Column);
    EXPECT_EQ(shown.entry(card('H', '8')).column, 1);
    EXPECT_EQ(shown.entry(card('H', '8')).slot, 0);
    // KS covers 8H's suit: 8H is still known to lie there by its rank.
    shown.note(board("5D", {{}, {"8H", "KS"}}));
    EXPECT_EQ(shown.entry(card('H', '8')).place, DealRecord::Place::Column);
    EXPECT_EQ(shown.entry(card('S', 'K')).slot, 1);
    // 5D makes 18 + 5: the column busts and is emptied.
    shown.note(board("4C", {}));
    EXPECT_EQ(shown.entry(card('H', '8')).place, DealRecord::Place::Gone);
    EXPECT_EQ(shown.entry(card('S', 'K')).place, DealRecord::Place::Gone);
    EXPECT_EQ(shown.entry(card('D', '5')).place, DealRecord::Place::Gone);
    // A hand not read keeps the card in hand.
    shown.note(board("", {}));
    EXPECT_EQ(shown.entry(card('C', '4')).place, DealRecord::Place::Hand);
    shown.reset();
    EXPECT_EQ(shown.entry(card('H', '8')).place, DealRecord::Place::NotShown);
}

// The board has a few slots a column, but the programming interface takes a column of any
// length: a card far down one is kept at its own slot, and the reading taken again agrees.
TEST(DealRecordTest, KeepsTheSlotsOfAColumnLongerThanTheBoards) {
    for (const int length : {127, 128, 200, 300}) {
        SCOPED_TRACE(length);
        mainType p = board("8H", {});
        auto& column = p.columns[2];
        column.assign(static_cast<size_t>(length), card('S', '2'));
        column.back() = card('D', 'K');
        DealRecord shown;
        shown.note(p);
        EXPECT_EQ(shown.entry(card('D', 'K')).place, DealRecord::Place::Column);
        EXPECT_EQ(shown.entry(card('D', 'K')).slot, length - 1);
        EXPECT_EQ(found(checkReading(p, shown, false)).find("shown before"), std::string::npos);
        shown.note(p);
        EXPECT_EQ(shown.entry(card('D', 'K')).slot, length - 1);
    }
}

}  // namespace
}  // namespace kivro
