// The whole assistant playing the simulator (kivro-play), briefly: one game of every style with
// a fault injected into each, and the engine alone on the same decks. Exact figures: the same
// seed gives the same games on every machine.

#include <gtest/gtest.h>

#include "play_run.h"
#include "play_world.h"

namespace kivro::play {
namespace {

struct Expected {
    long twentyOnes;
    long clicks;  // 52 cards placed or discarded, and the screens clicked through
    const char* fault;
    bool stops;  // the fault stops auto-play (the window is lost, the button held)
};

TEST(KivroPlay, OneGameOfEveryStyleWithAFaultEachPassesEveryCheck) {
    const Expected expected[] = {
        {13, 57, "browser covered by another window", false},
        {9, 57, "browser enlarged", false},
        {4, 57, "browser minimised and restored", true},
        {10, 57, "page zoomed to 125 %", false},
        {1, 57, "mouse moved during play", false},
        {8, 57, "browser covered by another window", false},
    };
    for (int style = 0; style < 6; ++style) {
        SCOPED_TRACE(style);
        RunOptions options;
        options.config.style = style;
        options.config.budgetMs = 1;
        options.games = 1;
        options.faults = true;
        options.compare = true;
        const StyleRun run = playStyle(options, {});
        const Expected& e = expected[style];
        EXPECT_EQ(run.games, 1);
        EXPECT_EQ(run.checks.misreads, 0);
        EXPECT_EQ(run.checks.wrongClicks, 0);
        EXPECT_FALSE(run.checks.buttonLeftDown);
        EXPECT_EQ(run.counted, run.finished);
        EXPECT_GT(run.checks.readings, 50);
        EXPECT_EQ(run.twentyOnes, e.twentyOnes);
        EXPECT_EQ(run.checks.clicks, e.clicks);
        ASSERT_FALSE(run.faults.empty());
        EXPECT_EQ(run.faults[0].name, e.fault);
        EXPECT_EQ(run.faults[0].stopped, e.stops);
        EXPECT_EQ(run.faults[0].userRestarted, e.stops);
        EXPECT_EQ(run.faults[0].wrongClicks, 0);
        EXPECT_EQ(run.equalGames, 1) << (run.differences.empty() ? "" : run.differences[0]);
    }
}

// A click on the assistant's own window (Collapse, the title bar) makes it the foreground
// window: the game is brought back within keep-in-front's period and play goes on.
TEST(KivroPlay, AClickOnTheMainWindowDuringAutoPlayHoldsTheGameBackOnlyBriefly) {
    PlayConfig config;
    config.budgetMs = 1;
    config.quiet = true;
    PlayWorld world(config);
    world.start();
    world.run(10'000);
    ASSERT_TRUE(world.flags().autoPlayOn);
    ASSERT_TRUE(world.screen().isGameInForeground());
    world.desktop().setForegroundWindow(world.mainWindow());
    uint32_t behind = 0;
    while (!world.screen().isGameInForeground() && behind < 20'000) {
        world.run(100);
        behind += 100;
    }
    EXPECT_LE(behind, kKeepInFrontMs + kKeepInFrontGraceMs);
    const long clicks = world.checks().clicks;
    world.run(10'000);
    EXPECT_TRUE(world.flags().autoPlayOn);
    EXPECT_GT(world.checks().clicks, clicks);
    EXPECT_EQ(world.checks().wrongClicks, 0);
}

}  // namespace
}  // namespace kivro::play
