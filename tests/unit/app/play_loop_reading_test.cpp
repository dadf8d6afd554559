// The play loop and a reading that contradicts the game: no click, nothing learnt, the next step
// reads again; a contradiction that holds three steps shows in the status, one that clears costs
// a step. All on the virtual clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play_loop_fixture.h"

namespace kivro {
namespace {

using test::kPlayText;
using test::LoopWorld;

constexpr uint32_t kFirstStep = 500;  // after switching on
constexpr uint32_t kThinkAndPoll = 260;

// The hand card 5H while column 1 already shows 5H: a card shown twice.
void showTwice(LoopWorld& w) {
    w.setHand('5');
    w.inputs.currentPosition.columns[0][0] = card('H', '5', 100, 200);
}

bool statusEverSaid(const LoopWorld& w, const std::string& text) {
    const auto it = w.view.history.find(PANE_STATUS);
    if (it == w.view.history.end()) return false;
    for (const std::string& s : it->second)
        if (s == text) return true;
    return false;
}

TEST(PlayLoopReading, AContradictionIsNeverActedOnAndShowsAfterThreeSteps) {
    LoopWorld w;
    w.loop.startUp();
    showTwice(w);
    w.loop.toggleAutoPlay();
    const uint32_t stepMs = static_cast<uint32_t>(w.settings.playSpeed) * kPlaySpeedStepMs;

    // Two steps: nothing played, nothing learnt, no run, nothing shown yet.
    w.desktop.runFor(kFirstStep + stepMs);
    EXPECT_EQ(w.loop.state().unsureSteps, 2);
    EXPECT_FALSE(statusEverSaid(w, "Reading unsure: 5H shown before"));
    // The third shows it, and the status keeps it while the contradiction holds.
    w.desktop.runFor(stepMs);
    EXPECT_EQ(w.loop.state().unsureSteps, 3);
    EXPECT_EQ(w.view.panes[PANE_STATUS], "Reading unsure: 5H shown before");
    w.desktop.runFor(10 * stepMs);
    EXPECT_EQ(w.view.panes[PANE_STATUS], "Reading unsure: 5H shown before");
    EXPECT_EQ(w.screen.playedCount(kMoveDropCard), 0);
    for (const auto& p : w.screen.played)
        EXPECT_TRUE(p.moves.empty());
    EXPECT_FALSE(w.engine.thinking());
    EXPECT_EQ(w.engine.unseen().unseenCount(), UnseenDeck::kSize);
    EXPECT_EQ(w.engine.dealRecord().entry(card('H', '5')).place, DealRecord::Place::NotShown);

    // Read right at last: the card is played, and the status goes back to playing.
    w.setHand('5');
    w.desktop.runFor(stepMs + kThinkAndPoll);
    EXPECT_EQ(w.screen.playedCount(kMoveDropCard), 1);
    EXPECT_EQ(w.loop.state().unsureSteps, 0);
    w.desktop.runFor(kMonitorMs);
    EXPECT_NE(w.view.panes[PANE_STATUS].rfind(kTextReadingUnsure, 0), 0u);
    EXPECT_EQ(w.engine.unseen().unseenCount(), UnseenDeck::kSize - 1);
}

TEST(PlayLoopReading, AContradictionThatClearsCostsOneStep) {
    // The same game twice, once with a first reading that contradicts (a card animating in).
    auto firstDrop = [](bool contradictFirst) {
        LoopWorld w;
        w.loop.startUp();
        if (contradictFirst) showTwice(w);
        std::vector<uint32_t> drops;
        // The step after the first reads right.
        w.screen.onPlay = [&](const MoveList& m) {
            if (!m.empty() && m.front() == kMoveDropCard) drops.push_back(w.now());
            if (contradictFirst) w.setHand('5');
        };
        const uint32_t on = w.now();
        w.loop.toggleAutoPlay();
        w.desktop.runFor(5000);
        EXPECT_FALSE(statusEverSaid(w, "Reading unsure: 5H shown before"));
        return drops.empty() ? 0u : drops.front() - on;
    };
    const uint32_t clean = firstDrop(false);
    const uint32_t unsure = firstDrop(true);
    LoopWorld w;
    const uint32_t stepMs = static_cast<uint32_t>(w.settings.playSpeed) * kPlaySpeedStepMs;
    EXPECT_EQ(clean, kFirstStep + kThinkAndPoll);
    EXPECT_EQ(unsure, clean + stepMs);
}

TEST(PlayLoopReading, AContradictionAtTheResultDropsNothingUntilTheNextStep) {
    LoopWorld w;
    w.loop.startUp();
    std::vector<uint32_t> drops;
    w.screen.onPlay = [&](const MoveList& m) {
        if (!m.empty() && m.front() == kMoveDropCard) drops.push_back(w.now());
    };
    const uint32_t on = w.now();
    w.loop.toggleAutoPlay();
    w.desktop.runFor(kFirstStep);
    ASSERT_TRUE(w.engine.thinking());
    // While the engine thinks the reading goes wrong: a column over what may stand.
    w.inputs.currentPosition.columns[2] = {card('S', 'K', 260, 200), card('D', 'Q', 260, 230),
                                           card('C', '2', 260, 260)};
    w.desktop.runFor(kThinkAndPoll);
    EXPECT_FALSE(w.engine.thinking());
    EXPECT_TRUE(drops.empty());
    EXPECT_EQ(w.loop.state().unsureSteps, 1);
    // Read right again: the next step drops the card the run chose, without thinking again.
    w.setHand('5');
    const uint32_t stepMs = static_cast<uint32_t>(w.settings.playSpeed) * kPlaySpeedStepMs;
    w.desktop.runFor(stepMs);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops.front() - on, kFirstStep + kThinkAndPoll + stepMs);
    EXPECT_EQ(w.loop.state().unsureSteps, 0);
}

TEST(PlayLoopReading, HintsShowNothingForAContradiction) {
    LoopWorld w;
    w.loop.startUp();
    w.settings.alwaysHint = false;
    // A column with a gap: a rank lost between two read ones.
    w.inputs.currentPosition.columns[1] = {card('S', '6', 180, 200), card('.', '.', 180, 230),
                                           card('D', '3', 180, 260)};
    for (int i = 0; i < 3; ++i) {
        w.loop.showHint();
        w.desktop.runFor(kThinkAndPoll);
    }
    EXPECT_FALSE(w.engine.thinking());
    for (const MoveList& h : w.view.hints)
        EXPECT_TRUE(h.empty());
    EXPECT_EQ(w.engine.unseen().unseenCount(), UnseenDeck::kSize);
    EXPECT_EQ(w.view.panes[PANE_STATUS], "Reading unsure: a gap in column 2");
    EXPECT_TRUE(w.screen.played.empty());
}

TEST(PlayLoopReading, TheDealsRecordFollowsAGamePlayedByHand) {
    AppSettings file;
    file.alwaysHint = false;
    LoopWorld w(1000, file);
    w.dealOnDrop();
    w.loop.startUp();
    w.loop.toggleAutoPlay();
    w.desktop.runFor(3000);  // 5H, 6H, ... played and gone
    ASSERT_GE(w.screen.playedCount(kMoveDropCard), 2);
    w.loop.toggleAutoPlay();
    const int drops = w.screen.playedCount(kMoveDropCard);

    // The user plays a new game by hand, the monitor watching: a new deck, 5H first again.
    w.screen.text = test::stateText({Element::NewGameA, Element::NewGameB, Element::CardPlaceable});
    w.setHand('5');
    w.desktop.runFor(kMonitorMs);
    w.screen.text = kPlayText;
    w.setHand('6');
    w.inputs.currentPosition.columns[0][0] = card('H', '5', 100, 200);
    w.desktop.runFor(kMonitorMs);
    EXPECT_EQ(w.view.panes[PANE_STATUS], kTextMonitoring);

    // Auto-play again: 6H is this deal's card, not one shown before.
    w.loop.toggleAutoPlay();
    w.desktop.runFor(kFirstStep + kThinkAndPoll);
    EXPECT_EQ(w.screen.playedCount(kMoveDropCard), drops + 1);
    EXPECT_EQ(w.loop.state().unsureSteps, 0);
}

TEST(PlayLoopReading, TheMonitorShowsAContradictionWhileTheUserPlays) {
    AppSettings file;
    file.alwaysHint = false;
    LoopWorld w(1000, file);
    w.loop.startUp();
    showTwice(w);
    w.desktop.runFor(2 * kMonitorMs);
    EXPECT_EQ(w.view.panes[PANE_STATUS], kTextMonitoring);
    w.desktop.runFor(kMonitorMs);
    EXPECT_EQ(w.view.panes[PANE_STATUS], "Reading unsure: 5H shown before");
    w.setHand('5');
    w.desktop.runFor(kMonitorMs);
    EXPECT_EQ(w.view.panes[PANE_STATUS], kTextMonitoring);
    EXPECT_TRUE(w.screen.played.empty());
}

}  // namespace
}  // namespace kivro
