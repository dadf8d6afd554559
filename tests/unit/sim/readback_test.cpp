// Cards and the count of 21s read back from rendered boards with the text recogniser and the
// glyph table cut from the simulator's pictures, over many seeded games: every rank in both
// faces, black and red, the suits the board shows, empty slots as empty.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "page_window.h"
#include "sim/sim_driver.h"

namespace kivro {
namespace {

using sim::SimOptions;
using sim::Simulator;
using sim::Stage;
using test::PageWindow;

class BoardReader {
  public:
    explicit BoardReader(PageWindow& window)
        : window_(window), recog_(window.imaging(), gameGlyphTable()) {}

    // The first recognised character in the rectangle (relative to the origin), '.' if none.
    char readChar(Point origin, const Rect& r, ColorRef ink, int font) {
        recog_.init(PageWindow::kWindow, origin.x, origin.y, font);
        const Rect w = offsetRect(r, origin);
        for (char c :
             recog_.readText(w.left, w.top, w.right, w.bottom, ink, kCardPaper, kCardInkTolerance))
            if (c != '.') return c;
        return '.';
    }
    // A slot as the screen reader reads it: rank in black, else in red; the suit in that ink.
    card readSlot(Point origin, const SlotRects& slot) {
        ColorRef ink = kBlackCardInk;
        char rank = readChar(origin, slot.rank, ink, kFontCardRank);
        if (rank == '.') {
            ink = kRedCardInk;
            rank = readChar(origin, slot.rank, ink, kFontCardRank);
        }
        if (rank == '.') return card();
        lastInk = ink;
        return card(readChar(origin, slot.suit, ink, kFontCardSuit), rank);
    }
    int read21s(Point origin) {
        recog_.init(PageWindow::kWindow, origin.x, origin.y, kFontCount21s);
        const Rect w = offsetRect(kCount21sRect, origin);
        return TextRecog::toNumber(recog_.readText(w.left, w.top, w.right, w.bottom, kCount21sInk,
                                                   kCardPaper, kCount21sTolerance));
    }
    ColorRef lastInk = 0;

  private:
    PageWindow& window_;
    TextRecog recog_;
};

bool isRed(char suit) {
    return suit == 'H' || suit == 'D';
}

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

TEST(ReadBack, CardsAndCountsOfManyGamesReadAsTheTruth) {
    PageWindow window;
    BoardReader reader(window);
    Coverage coverage;
    int boards = 0, bonusBoards = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SimOptions o;
        o.seed = seed;
        o.bonusChance = 500;
        Simulator s(o);
        ASSERT_TRUE(sim::startGame(s));
        while (s.stage() == Stage::Playing) {
            sim::dismissPopups(s);
            s.advance(o.dealMs);
            if (s.messageShowing() == 0) {
                window.capture(s);
                const sim::GroundTruth t = s.truth();
                const Point origin = test::toWindow(t.origin);
                const card hand = reader.readSlot(origin, kHandSlot);
                const card& trueHand = t.position.hand[0];
                ASSERT_EQ(hand.rank, trueHand.rank) << "seed " << seed << " hand";
                ASSERT_EQ(hand.suit, trueHand.suit) << "seed " << seed << " hand";
                ASSERT_EQ(reader.lastInk, isRed(hand.suit) ? kRedCardInk : kBlackCardInk);
                coverage.note("hand", hand);
                for (int c = 0; c < kColumnCount; ++c) {
                    const auto& column = t.position.columns[static_cast<size_t>(c)];
                    for (int slot = 0; slot < kBoardSlots; ++slot) {
                        const card& truth = column[static_cast<size_t>(slot)];
                        const card read = reader.readSlot(origin, boardSlot(c, slot));
                        ASSERT_EQ(read.rank, truth.rank)
                            << "seed " << seed << " column " << c << " slot " << slot;
                        const bool last = slot + 1 == kBoardSlots ||
                                          !column[static_cast<size_t>(slot + 1)].occupiesSlot();
                        if (truth.occupiesSlot() && last) {
                            ASSERT_EQ(read.suit, truth.suit)
                                << "seed " << seed << " column " << c << " slot " << slot;
                            coverage.note("board", read);
                        }
                    }
                }
                ASSERT_EQ(reader.read21s(origin), t.twentyOnes) << "seed " << seed;
                ++boards;
            }
            sim::playCard(s, sim::chooseColumn(s.game()));
        }
        if (s.stage() == Stage::Bonus) {
            window.capture(s);
            const sim::GroundTruth t = s.truth();
            const Point origin = test::toWindow(t.origin);
            for (int r = 0; r < kBonusRows; ++r)
                for (int i = 0; i < kBonusSlots; ++i) {
                    const card& truth =
                        t.position.columns[static_cast<size_t>(r)][static_cast<size_t>(i)];
                    const card read = reader.readSlot(origin, bonusSlot(r, i));
                    ASSERT_EQ(read.rank, truth.rank) << "bonus row " << r << " card " << i;
                    ASSERT_EQ(read.suit, truth.suit) << "bonus row " << r << " card " << i;
                    coverage.note("bonus", read);
                }
            ++bonusBoards;
        }
    }
    EXPECT_GT(boards, 200);
    EXPECT_GT(bonusBoards, 1);
    EXPECT_TRUE(coverage.complete("hand"));
    EXPECT_TRUE(coverage.complete("board"));
}

TEST(ReadBack, EmptyBoardReadsEmptyAndZero) {
    PageWindow window;
    BoardReader reader(window);
    SimOptions o;
    o.seed = 9;
    Simulator s(o);
    ASSERT_TRUE(sim::driveToPlayIdle(s));
    window.capture(s);
    const Point origin = test::toWindow(s.truth().origin);
    for (int c = 0; c < kColumnCount; ++c)
        for (int slot = 0; slot < kBoardSlots; ++slot)
            EXPECT_FALSE(reader.readSlot(origin, boardSlot(c, slot)).occupiesSlot());
    EXPECT_FALSE(reader.readSlot(origin, kHandSlot).occupiesSlot());
    EXPECT_EQ(reader.read21s(origin), 0);
}

}  // namespace
}  // namespace kivro
