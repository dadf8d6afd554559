// The play loop with the engine's real worker threads, as the program runs: the loop polls the
// thinking flag and reads the verdict only once the flag is clear. Run under ThreadSanitizer.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "play_loop_fixture.h"

namespace kivro {
namespace {

using test::LoopWorld;

// Virtual time passes in 20-ms slices while the worker runs in real time.
template <typename Done>
void runUntil(LoopWorld& w, Done done) {
    for (int i = 0; i < 20'000 && !done(); ++i) {
        w.desktop.runFor(20);
        if (w.engine.thinking()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

TEST(PlayLoopThreads, AutoPlayPlaysCardsFromRealWorkers) {
    LoopWorld w(1000, {}, true);
    w.dealOnDrop();
    w.loop.startUp();
    w.loop.toggleAutoPlay();
    runUntil(w, [&] { return w.screen.playedCount(kMoveDropCard) >= 8; });
    EXPECT_GE(w.screen.playedCount(kMoveDropCard), 8);
    w.loop.toggleAutoPlay();
    runUntil(w, [&] { return !w.engine.thinking(); });
    EXPECT_TRUE(w.loop.state().readyForStep || w.engine.thinking());
}

TEST(PlayLoopThreads, ShowHintAndPlayHintWithARealWorker) {
    LoopWorld w(1000, {}, true);
    w.loop.startUp();
    w.settings.alwaysHint = false;
    w.loop.showHint();
    runUntil(w, [&] { return !w.view.hints.empty(); });
    ASSERT_FALSE(w.view.hints.empty());
    EXPECT_EQ(w.view.hints.back(), MoveList{kMoveDropCard});

    w.dealOnDrop();
    w.loop.playHint();
    runUntil(w, [&] { return !w.flags.autoPlayOn; });
    EXPECT_FALSE(w.flags.autoPlayOn);
    EXPECT_EQ(w.screen.playedCount(kMoveDropCard), 1);
}

}  // namespace
}  // namespace kivro
