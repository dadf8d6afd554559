// The play loop with the engine's real worker threads, as the program runs: the loop polls the
// thinking flag and reads the verdict only once the flag is clear. Run under ThreadSanitizer.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "play_loop_fixture.h"

namespace kivro {
namespace {

using test::LoopWorld;

// How long a real worker may take to publish one verdict: far beyond any machine's need, so
// only a run that never ends reaches it.
constexpr auto kWorkerPatience = std::chrono::seconds(60);
// Virtual time a test may take to reach its goal.
constexpr uint32_t kVirtualLimitMs = 60'000;

// Waits in real time until no worker is thinking; false when one still is after the patience.
bool waitForWorker(const Engine& engine) {
    const auto deadline = std::chrono::steady_clock::now() + kWorkerPatience;
    while (engine.thinking()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Virtual time passes in slices of one result poll, but never while a worker thinks: the loop
// runs on the virtual clock and the worker in real time, and pacing the one by the other with
// short sleeps ties the outcome to the machine (a sub-millisecond sleep returns at once on some
// runtimes, and the virtual clock then ran hundreds of seconds ahead of the first verdict).
// A run starts inside a slice, its first poll falls in the next slice, so every poll finds the
// verdict published: the same timeline on every machine.
template <typename Done>
testing::AssertionResult runUntil(LoopWorld& w, Done done) {
    const uint32_t start = w.now();
    while (!done()) {
        if (!waitForWorker(w.engine))
            return testing::AssertionFailure()
                   << "a thinking run has not published its verdict after "
                   << kWorkerPatience.count() << " s of real time (virtual tick " << w.now() << ")";
        if (w.now() - start >= kVirtualLimitMs)
            return testing::AssertionFailure() << "not done after " << kVirtualLimitMs
                                               << " virtual ms (virtual tick " << w.now() << ")";
        w.desktop.runFor(kResultPollMs);
    }
    return testing::AssertionSuccess();
}

TEST(PlayLoopThreads, AutoPlayPlaysCardsFromRealWorkers) {
    LoopWorld w(1000, {}, true);
    w.dealOnDrop();
    w.loop.startUp();
    w.loop.toggleAutoPlay();
    ASSERT_TRUE(runUntil(w, [&] { return w.screen.playedCount(kMoveDropCard) >= 8; }));
    EXPECT_GE(w.screen.playedCount(kMoveDropCard), 8);

    // Switched off, it plays no more and is ready for the next step.
    w.loop.toggleAutoPlay();
    const int drops = w.screen.playedCount(kMoveDropCard);
    const uint32_t off = w.now();
    ASSERT_TRUE(runUntil(w, [&] { return w.now() - off >= 5 * kPlaySpeedStepMs; }));
    EXPECT_EQ(w.screen.playedCount(kMoveDropCard), drops);
    EXPECT_FALSE(w.engine.thinking());
    EXPECT_TRUE(w.loop.state().readyForStep);
}

TEST(PlayLoopThreads, ShowHintAndPlayHintWithARealWorker) {
    LoopWorld w(1000, {}, true);
    w.loop.startUp();
    w.settings.alwaysHint = false;
    w.loop.showHint();
    ASSERT_TRUE(runUntil(w, [&] { return !w.view.hints.empty(); }));
    EXPECT_EQ(w.view.hints.back(), MoveList{kMoveDropCard});

    w.dealOnDrop();
    w.loop.playHint();
    ASSERT_TRUE(runUntil(w, [&] { return !w.flags.autoPlayOn; }));
    EXPECT_EQ(w.screen.playedCount(kMoveDropCard), 1);
}

}  // namespace
}  // namespace kivro
