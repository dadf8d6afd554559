// The simulator's rules, its flow of screens and its event log.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "screen/game_layout.h"
#include "sim/screen_art.h"
#include "sim/sim_driver.h"
#include "sim/simulator.h"
#include "sim/turbo21_game.h"

namespace kivro {
namespace {

using sim::Outcome;
using sim::SimEventKind;
using sim::SimOptions;
using sim::Simulator;
using sim::Stage;

// Tests the simulated game from the inside out: the seeded deck, the rules for columns and bonus
// rows, then the whole simulator with its stages, clicks, event log and zoom. The rule tests drive
// the game objects directly, while the simulator tests send clicks, keys and time and compare the
// event log with the game and the truth the simulator reports. Time passes by explicit advance
// calls, so the order of clicks and advances decides what a click meets. Column cases are written
// as rank strings, which become decks of spades, repeated ranks included.
std::vector<card> cards(const std::string& ranks) {
    std::vector<card> out;
    for (char r : ranks)
        out.emplace_back('S', r);
    return out;
}

TEST(Deck, ShuffleIsAPermutationFixedBySeed) {
    // Two decks from one seed and one from its neighbour: the first pair must match in every
    // position, the other pair must differ in at least one.
    const auto a = sim::shuffledDeck(17), b = sim::shuffledDeck(17), c = sim::shuffledDeck(18);
    ASSERT_EQ(a.size(), 52u);
    std::set<std::string> distinct;
    for (const card& x : a)
        distinct.insert(std::string{x.rank, x.suit});
    EXPECT_EQ(distinct.size(), 52u);
    bool same = true, differs = false;
    for (size_t i = 0; i < a.size(); ++i) {
        same = same && sameCard(a[i], b[i]);
        differs = differs || !sameCard(a[i], c[i]);
    }
    EXPECT_TRUE(same);
    EXPECT_TRUE(differs);
}

TEST(Rules, ColumnOutcomes) {
    // An ace counts 11 or 1: AA9 is 11+1+9=21, and A9K stays as 1+9+10=20. KQ2 makes 22 and busts.
    // Five cards below 21 clear the column, as 23425 does with 16, but 5555A is 21 with five cards
    // and counts as a twenty-one, not as a five-card clear.
    const struct {
        const char* ranks;  // placed on column 0 in this order
        Outcome last;
        size_t left;  // cards left in the column
    } cases[] = {
        {"KA", Outcome::TwentyOne, 0},
        {"AA9", Outcome::TwentyOne, 0},
        {"A55", Outcome::TwentyOne, 0},
        {"5555A", Outcome::TwentyOne, 0},
        {"KQ2", Outcome::Bust, 0},
        {"9A", Outcome::Placed, 2},
        {"A9K", Outcome::Placed, 3},
        {"23425", Outcome::FiveCardClear, 0},
        {"2222A", Outcome::FiveCardClear, 0},
        {"2345", Outcome::Placed, 4},
        {"T9", Outcome::Placed, 2},
        {"AAAA", Outcome::Placed, 4},
    };
    for (const auto& c : cases) {
        // A new game for each case lets the figures start from zero, so they can be compared with
        // 1 or 0 below.
        sim::Turbo21Game g;
        std::vector<card> deck = cards(c.ranks);
        // With this card behind the listed ones, the hand after the last placement must be exactly
        // the two of hearts, which shows that each placement used up one card.
        deck.emplace_back('H', '2');  // one more to stay in hand
        g.start(deck);
        Outcome last = Outcome::Placed;
        // Places one card per rank and stops at the string's terminating zero; only the outcome of
        // the last placement is compared.
        for (size_t i = 0; c.ranks[i]; ++i)
            last = g.place(0);
        EXPECT_EQ(last, c.last) << c.ranks;
        EXPECT_EQ(g.columns()[0].size(), c.left) << c.ranks;
        EXPECT_EQ(g.figures().twentyOnes, c.last == Outcome::TwentyOne ? 1 : 0) << c.ranks;
        EXPECT_EQ(g.figures().busts, c.last == Outcome::Bust ? 1 : 0) << c.ranks;
        ASSERT_TRUE(g.hand().has_value());
        EXPECT_TRUE(sameCard(*g.hand(), card('H', '2'))) << c.ranks;
    }
}

TEST(Rules, TheGameEndsWhenTheDeckIsUsedUp) {
    sim::Turbo21Game g;
    g.start(5u);
    int moves = 0;
    while (!g.over()) {
        // Every third move is a discard and the others go round the columns: moves 0 and 1 place
        // on columns 0 and 1, move 2 discards, move 3 places on column 3. Over 52 moves that makes
        // 17 discards and 35 placements.
        if (moves % 3 == 2)
            g.discard();
        else
            g.place(moves % 4);
        ++moves;
    }
    EXPECT_EQ(moves, 52);
    EXPECT_EQ(g.cardsLeft(), 0);
    EXPECT_EQ(g.figures().cardsPlaced + g.figures().discards, 52);
}

TEST(Rules, BonusRowsAndCollecting) {
    // Forty deals, because the limits below, one to three rows of 21 and no repeated card, have to
    // hold for any seed and not just for a lucky one.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        sim::BonusRound b;
        b.deal(seed);
        int twentyOnes = 0;
        std::set<std::string> distinct;
        for (int r = 0; r < sim::kBonusRowCount; ++r) {
            ASSERT_EQ(b.rows()[static_cast<size_t>(r)].size(), 3u);
            for (const card& c : b.rows()[static_cast<size_t>(r)])
                distinct.insert(std::string{c.rank, c.suit});
            // The bool adds 1 for a row that makes 21; the sum is compared again with the number
            // collected at the end.
            twentyOnes += b.rowIsTwentyOne(r);
        }
        EXPECT_EQ(distinct.size(), 12u);
        EXPECT_GE(twentyOnes, 1);
        EXPECT_LE(twentyOnes, 3);
        for (int r = 0; r < sim::kBonusRowCount; ++r) {
            // Has to be read before collecting, since a successful collect empties the row.
            // Collecting a row that is not 21 returns false and leaves its cards in place.
            const bool was21 = b.rowIsTwentyOne(r);
            EXPECT_EQ(b.collect(r), was21);
            EXPECT_EQ(b.rows()[static_cast<size_t>(r)].empty(), was21);
        }
        EXPECT_EQ(b.collected(), twentyOnes);
        EXPECT_FALSE(b.anyTwentyOneLeft());
    }
}

// Gives all four interruptions a chance, so that a run can meet tips, message boxes, bonus rounds
// and the return overlay. Simulators built with it differ in the seed alone.
SimOptions busy(uint32_t seed) {
    SimOptions o;
    o.seed = seed;
    o.tipChance = 500;
    o.messageChance = 100;
    o.bonusChance = 500;
    o.overlayChance = 500;
    return o;
}

// Plays three games through every screen.
void playThreeGames(Simulator& s) {
    // A failed ASSERT in here returns from this helper only; the calling test goes on. Each round
    // has to end back in the lobby, because the next startGame sets out from there.
    for (int game = 0; game < 3; ++game) {
        ASSERT_TRUE(sim::startGame(s));
        sim::finishGame(s);
        ASSERT_EQ(s.stage(), Stage::Results);
        ASSERT_TRUE(sim::driveResultsToLobby(s));
    }
}

TEST(Simulator, TheSameSeedGivesTheSameGamesAndPictures) {
    Simulator a(busy(21)), b(busy(21)), c(busy(22));
    playThreeGames(a);
    playThreeGames(b);
    playThreeGames(c);
    // Stops the test on a difference, since the loop below uses the indexes of one log for both.
    ASSERT_EQ(a.events().size(), b.events().size());
    for (size_t i = 0; i < a.events().size(); ++i) {
        EXPECT_EQ(a.events()[i].kind, b.events()[i].kind) << i;
        EXPECT_EQ(a.events()[i].timeMs, b.events()[i].timeMs) << i;
        EXPECT_TRUE(sameCard(a.events()[i].which, b.events()[i].which)) << i;
    }
    EXPECT_TRUE(a.render() == b.render());
    EXPECT_FALSE(a.render() == c.render());
}

TEST(Simulator, TheEventLogAddsUpToTheFigures) {
    Simulator s(busy(8));
    playThreeGames(s);
    int placed = 0, discards = 0, twentyOnes = 0, busts = 0, clears = 0, ended = 0;
    // Counts the events of all three games together, then holds the totals against what the rules
    // demand: 3 * 52 = 156 cards, each of them placed or discarded.
    for (const sim::SimEvent& e : s.events()) {
        switch (e.kind) {
            case SimEventKind::CardPlaced:
                ++placed;
                break;
            case SimEventKind::Discard:
                ++discards;
                break;
            case SimEventKind::TwentyOne:
                ++twentyOnes;
                break;
            case SimEventKind::Bust:
                ++busts;
                break;
            case SimEventKind::FiveCardClear:
                ++clears;
                break;
            case SimEventKind::GameEnded:
                ++ended;
                // Each game's figures account for its 52 cards.
                EXPECT_EQ(e.figures.cardsPlaced + e.figures.discards, 52);
                break;
            case SimEventKind::Click:
                // The driver clicks only what the page shows.
                EXPECT_NE(e.target, sim::ClickTarget::Nothing) << "at " << e.timeMs;
                EXPECT_NE(e.target, sim::ClickTarget::Ignored) << "at " << e.timeMs;
                break;
            default:
                break;
        }
    }
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(placed + discards, 3 * 52);
    EXPECT_GT(twentyOnes, 10);
    EXPECT_EQ(s.truth().gamesFinished, 3);
    (void)busts;
    (void)clears;
}

TEST(Simulator, ClicksThatHitNothingOrComeTooEarlyAreLoggedAsSuch) {
    SimOptions o;
    o.seed = 4;
    // Without tips and message boxes nothing lies over the board, so the targets logged below
    // depend on timing and position alone.
    o.tipChance = 0;
    o.messageChance = 0;
    Simulator s(o);
    ASSERT_TRUE(sim::driveToPlayIdle(s));
    sim::clickArt(s, sim::kPlayButton);
    // Still dealing: the card stays in hand.
    sim::clickArt(s, boardSlot(2, 0).rank);
    EXPECT_EQ(s.events().back().target, sim::ClickTarget::Ignored);
    EXPECT_TRUE(s.game().columns()[2].empty());
    EXPECT_FALSE(s.truth().shows(Element::CardPlaceable));
    // Exactly the dealing time is enough: the card becomes placeable at that moment, and the same
    // slot that ignored the earlier click takes the next one.
    s.advance(o.dealMs);
    EXPECT_TRUE(s.truth().shows(Element::CardPlaceable));
    // Between the columns: nothing.
    s.click(sim::artCentre(s, sim::kReadyMark));
    EXPECT_EQ(s.events().back().target, sim::ClickTarget::Nothing);
    // Copied before the click, because placing the card changes the hand; the event is compared
    // with this copy.
    const card hand = *s.game().hand();
    sim::clickArt(s, boardSlot(2, 0).rank);
    const auto& log = s.events();
    // One click can log more than one event, so the newest placement is searched from the end
    // instead of taking the last entry.
    const auto placed = std::find_if(log.rbegin(), log.rend(), [](const sim::SimEvent& e) {
        return e.kind == SimEventKind::CardPlaced;
    });
    ASSERT_NE(placed, log.rend());
    EXPECT_EQ(placed->index, 2);
    EXPECT_TRUE(sameCard(placed->which, hand));
    for (Element e :
         {Element::EmptyBoardMark, Element::CardPlaceable, Element::NewGameA, Element::NewGameB})
        EXPECT_FALSE(s.truth().shows(e)) << "fresh marks gone, dealing: " << index(e);
    // A drag is not a click.
    s.advance(o.dealMs);
    // The press lands on a slot that would accept the card, and the release comes 30 pixels to the
    // right, so the empty column shows that the movement alone prevented the placement.
    const Point p = sim::artCentre(s, boardSlot(1, 0).rank);
    s.mouseDown(p);
    s.mouseUp({p.x + 30, p.y});
    EXPECT_TRUE(s.game().columns()[1].empty());
}

TEST(Simulator, TheFinishedBoardShowsItsCountBeforeTheResultsAndTakesNoClick) {
    const SimOptions o = sim::quietOptions(12);
    Simulator s(o);
    ASSERT_TRUE(sim::startGame(s));
    // The bound lies above the 52 cards of a deck, so a game that fails to end makes the next
    // ASSERT fail instead of looping forever.
    for (int guard = 0; guard < 60 && !s.game().over(); ++guard)
        sim::playCard(s, sim::chooseColumn(s.game()));
    ASSERT_TRUE(s.game().over());
    ASSERT_EQ(s.stage(), Stage::Playing);
    // Taken while the finished board still shows, because after finishMs the results replace it.
    // The count read here must equal the one in the GameEnded event.
    const sim::GroundTruth board = s.truth();
    EXPECT_EQ(board.screen, SCREEN_PLAY);
    EXPECT_FALSE(board.shows(Element::CardPlaceable));
    EXPECT_EQ(board.twentyOnes, s.game().figures().twentyOnes);
    sim::clickArt(s, boardSlot(0, 0).rank);
    EXPECT_EQ(s.events().back().target, sim::ClickTarget::Nothing);

    s.advance(o.finishMs);
    EXPECT_EQ(s.stage(), Stage::Results);
    const auto ended = std::find_if(s.events().rbegin(), s.events().rend(), [](const auto& e) {
        return e.kind == SimEventKind::GameEnded;
    });
    ASSERT_NE(ended, s.events().rend());
    EXPECT_EQ(ended->figures.twentyOnes, board.twentyOnes);
}

// Each chord is sent with Ctrl held. Two steps up give 110 and 125, two steps down from 100 give
// 80, and the main and numpad variants of a key act alike, both zeros returning to 100.
TEST(Simulator, ZoomKeys) {
    Simulator s;
    s.keyDown(sim::kKeyPlus, true);
    EXPECT_EQ(s.zoomPercent(), 110);
    s.keyDown(sim::kKeyAdd, true);
    EXPECT_EQ(s.zoomPercent(), 125);
    s.keyDown(sim::kKeyNumpadZero, true);
    EXPECT_EQ(s.zoomPercent(), 100);
    s.keyDown(sim::kKeySubtract, true);
    s.keyDown(sim::kKeyMinus, true);
    EXPECT_EQ(s.zoomPercent(), 80);
    s.keyDown(sim::kKeyZero, true);
    EXPECT_EQ(s.zoomPercent(), 100);
    // A zoomed page still takes clicks where it shows its buttons.
    s.setZoomPercent(150);
    s.advance(s.options().pageLoadMs);
    // The art centre is in coordinates of the unzoomed page, so it is scaled before the click: 200
    // becomes 300 at 150 percent. Multiplying before dividing keeps the integer arithmetic from
    // losing the factor.
    const Point c = sim::artCentre(s, sim::kContinueButton);
    s.click({c.x * 150 / 100, c.y * 150 / 100});
    EXPECT_EQ(s.stage(), Stage::Title);
}

}  // namespace
}  // namespace kivro
