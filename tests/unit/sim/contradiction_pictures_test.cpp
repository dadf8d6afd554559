// Board pictures the reader gets wrong, and the reading check catching each: simulator frames of
// real deals, one glyph altered as a colour shift or a blur alters it (strokes of a rank gone, a
// rank gone with its suit left, a glyph taken for another), read by the screen reader, answered
// by the engine. Each is caught as the contradiction it makes, and the engine answers nothing:
// no click follows and its tables learn nothing.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "sim/sim_driver.h"
#include "sim_screen.h"

namespace kivro {
namespace {

using sim::Simulator;
using sim::Stage;
using test::SimScreen;

// A rank rectangle of the page (page coordinates).
Rect pageRect(const sim::GroundTruth& t, const Rect& gameRect) {
    return offsetRect(gameRect, t.origin);
}

bool isInk(ColorRef c) {
    return redOf(c) + greenOf(c) + blueOf(c) < 3 * 200;
}

// The ink's bounding box inside `r`; empty (right < left) when there is none.
Rect inkBox(const Bitmap& page, const Rect& r) {
    Rect box{r.right, r.bottom, r.left - 1, r.top - 1};
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            if (isInk(page.pixel(x, y))) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// Strokes gone: the ink of the glyph's left `percent` painted over with the card's paper.
void eraseLeftOf(Bitmap& page, const Rect& r, int percent) {
    const Rect box = inkBox(page, r);
    const int upTo = box.left + (box.right - box.left + 1) * percent / 100;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x < upTo; ++x)
            page.setPixel(x, y, kCardPaper);
}

// An 8 whose left strokes are gone (the strokes a colour shift takes first): the cells of its
// left side between the top and bottom bows, and the left end of its waist. What is left is
// the shape of a 3.
void eraseLeftStrokesOfEight(Bitmap& page, const Rect& r) {
    const Rect box = inkBox(page, r);
    const int scale = (box.right - box.left + 1) / 6;  // the glyph is six cells wide
    for (const Point cell : {Point{0, 2}, Point{0, 3}, Point{1, 4}, Point{0, 5}, Point{0, 6}})
        for (int y = 0; y < scale; ++y)
            for (int x = 0; x < scale; ++x)
                page.setPixel(box.left + cell.x * scale + x, box.top + cell.y * scale + y,
                              kCardPaper);
}

// A glyph gone whole.
void erase(Bitmap& page, const Rect& r) {
    eraseLeftOf(page, r, 100);
}

// One glyph taken for another: the pixels of `from` over those of `to` (the same size).
void copyGlyph(Bitmap& page, const Rect& from, const Rect& to) {
    const Bitmap source = page.clone();
    for (int y = 0; y <= from.bottom - from.top; ++y)
        for (int x = 0; x <= from.right - from.left; ++x)
            page.setPixel(to.left + x, to.top + y, source.pixel(from.left + x, from.top + y));
}

int lastCard(const std::vector<card>& column) {
    int last = -1;
    for (size_t s = 0; s < column.size(); ++s)
        if (column[s].occupiesSlot()) last = static_cast<int>(s);
    return last;
}

int standing(const std::vector<card>& column) {
    int total = 0, aces = 0;
    for (const card& k : column) {
        total += cardValue(k);
        aces += k.rank == 'A';
    }
    return softTotal(total, aces, false);
}

// A picture: when the deal shows what it needs (given the truth and what the engine has seen),
// the alteration of the rendered page; otherwise nothing.
struct Picture {
    const char* name;
    std::function<std::optional<std::function<void(Bitmap&)>>(const sim::GroundTruth&,
                                                              const Engine&)>
        alteration;
    ContradictionKind expected;
};

const Picture kPictures[] = {
    {"HandEightWithoutItsLeftStrokesReadsAThreeShownBefore",
     [](const sim::GroundTruth& t, const Engine& e) -> std::optional<std::function<void(Bitmap&)>> {
         const card& hand = t.position.hand.front();
         if (hand.rank != '8' ||
             e.dealRecord().entry(card(hand.suit, '3')).place == DealRecord::Place::NotShown)
             return std::nullopt;
         const Rect r = pageRect(t, kHandSlot.rank);
         return [r](Bitmap& page) { eraseLeftStrokesOfEight(page, r); };
     },
     ContradictionKind::ShownElsewhere},
    {"ARankLostInTheMiddleOfAColumn",
     [](const sim::GroundTruth& t, const Engine&) -> std::optional<std::function<void(Bitmap&)>> {
         for (int c = 0; c < kColumnCount; ++c)
             if (lastCard(t.position.columns[static_cast<size_t>(c)]) >= 1) {
                 const Rect r = pageRect(t, boardSlot(c, 0).rank);
                 return [r](Bitmap& page) { erase(page, r); };
             }
         return std::nullopt;
     },
     ContradictionKind::ColumnGap},
    {"TheLastRankOfAColumnLostItsSuitLeft",
     [](const sim::GroundTruth& t, const Engine&) -> std::optional<std::function<void(Bitmap&)>> {
         for (int c = 0; c < kColumnCount; ++c)
             if (const int last = lastCard(t.position.columns[static_cast<size_t>(c)]); last >= 0) {
                 const Rect r = pageRect(t, boardSlot(c, last).rank);
                 return [r](Bitmap& page) { erase(page, r); };
             }
         return std::nullopt;
     },
     ContradictionKind::ColumnGap},
    {"AColumnsLastRankReadAsTheHandsHigherOne",
     [](const sim::GroundTruth& t, const Engine&) -> std::optional<std::function<void(Bitmap&)>> {
         const card& hand = t.position.hand.front();
         for (int c = 0; c < kColumnCount; ++c) {
             const auto& column = t.position.columns[static_cast<size_t>(c)];
             const int last = lastCard(column);
             if (last < 1) continue;
             std::vector<card> read = column;
             read[static_cast<size_t>(last)].rank = hand.rank;
             if (standing(read) <= kHighestStandingTotal) continue;
             const Rect from = pageRect(t, kHandSlot.rank);
             const Rect to = pageRect(t, boardSlot(c, last).rank);
             return [from, to](Bitmap& page) { copyGlyph(page, from, to); };
         }
         return std::nullopt;
     },
     ContradictionKind::ColumnOverTotal},
    {"AFifthOfARank",
     [](const sim::GroundTruth& t, const Engine& e) -> std::optional<std::function<void(Bitmap&)>> {
         // The hand is the last of its rank the deck holds; a column's last card read as it.
         const card& hand = t.position.hand.front();
         int shown = 0;
         for (char s : std::string("HSDC"))
             shown += s != hand.suit &&
                      e.dealRecord().entry(card(s, hand.rank)).place == DealRecord::Place::Gone;
         if (shown != 3) return std::nullopt;
         for (int c = 0; c < kColumnCount; ++c) {
             const auto& column = t.position.columns[static_cast<size_t>(c)];
             const int last = lastCard(column);
             if (last < 0 || column[static_cast<size_t>(last)].rank == hand.rank) continue;
             std::vector<card> read = column;
             read[static_cast<size_t>(last)].rank = hand.rank;
             if (standing(read) > kHighestStandingTotal) continue;  // one contradiction only
             const Rect from = pageRect(t, kHandSlot.rank);
             const Rect to = pageRect(t, boardSlot(c, last).rank);
             return [from, to](Bitmap& page) { copyGlyph(page, from, to); };
         }
         return std::nullopt;
     },
     ContradictionKind::TooManyOfRank},
};

class ContradictionPictures : public ::testing::TestWithParam<Picture> {};

void PrintTo(const Picture& p, std::ostream* os) {
    *os << p.name;
}

std::string listed(const std::vector<Contradiction>& found) {
    std::string s;
    for (const Contradiction& c : found)
        s += (s.empty() ? "" : "; ") + describe(c);
    return s;
}

// Deals played by a simple player, the engine reading every board as the assistant does
// (without thinking: the placeable mark is hidden from it), until the picture's deal shows up.
TEST_P(ContradictionPictures, IsCaughtAndAnsweredWithNothing) {
    const Picture& picture = GetParam();
    SimScreen window;
    EngineOptions options;
    options.inlineThinking = true;
    options.budget = ThinkBudget{1, 30};
    options.seedSource = [] { return 1u; };
    Engine engine(window.inputs(), options);
    int boards = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        Simulator s(sim::quietOptions(seed));
        ASSERT_TRUE(sim::startGame(s));
        while (s.stage() == Stage::Playing && !s.game().over()) {
            const sim::GroundTruth t = s.truth();
            if (const auto alter = picture.alteration(t, engine)) {
                Bitmap page = s.render();
                (*alter)(page);
                window.capture(s, std::move(page));
                const test::Reading r = window.readScreen();
                ASSERT_EQ(r.screen, SCREEN_PLAY);
                ASSERT_EQ(r.text[slot(Element::CardPlaceable)], 'X');
                const int unseen = engine.unseen().unseenCount();
                const std::vector<Contradiction> found = engine.checkReading(r.text);
                bool caught = false;
                for (const Contradiction& c : found)
                    caught = caught || c.kind == picture.expected;
                EXPECT_TRUE(caught) << "seed " << seed << ": " << listed(found) << " hand read "
                                    << window.inputs().currentPosition.hand.front().rank
                                    << window.inputs().currentPosition.hand.front().suit;
                EXPECT_EQ(engine.nextMoves(r.text), MoveList{}) << "seed " << seed;
                EXPECT_FALSE(engine.thinking());
                EXPECT_EQ(engine.unseen().unseenCount(), unseen);
                return;
            }
            window.capture(s);
            test::Reading r = window.readScreen();
            ASSERT_EQ(r.screen, SCREEN_PLAY);
            r.text[slot(Element::CardPlaceable)] = '.';
            engine.nextMoves(r.text);
            ASSERT_TRUE(engine.contradictions().empty())
                << "a clean board flagged: " << listed(engine.contradictions());
            ++boards;
            sim::playCard(s, sim::chooseColumn(s.game()));
        }
    }
    FAIL() << "no deal of the first eight showed the picture's board (" << boards << " boards)";
}

std::string pictureName(const ::testing::TestParamInfo<Picture>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Boards, ContradictionPictures, ::testing::ValuesIn(kPictures),
                         pictureName);

}  // namespace
}  // namespace kivro
