// Stopping auto-play at once: the stop key, registered only while auto-play runs, and the cursor
// thrown into a corner of the game's monitor (never where the loop put it itself). Both stop
// before the next card is played and leave the reason in the status.
#include <gtest/gtest.h>

#include <functional>

#include "input/input_primitives.h"
#include "play_loop_fixture.h"

namespace kivro {
namespace {

using test::LoopWorld;

constexpr uint16_t kVkShift = 0x10;
constexpr uint16_t kVkAlt = 0x12;
constexpr uint16_t kVkF9 = 0x78;

// The user presses a chord: modifiers down in order, the key down and up, modifiers up.
void pressChord(fake::Desktop& desktop, std::initializer_list<uint16_t> modifiers, uint16_t key) {
    for (uint16_t m : modifiers)
        desktop.sendKey({m, 0, 0});
    desktop.sendKey({key, 0, 0});
    desktop.sendKey({key, 0, kKeyUp});
    for (uint16_t m : modifiers)
        desktop.sendKey({m, 0, kKeyUp});
}

void pressCtrlAltH(fake::Desktop& desktop) {
    pressChord(desktop, {kVkControl, kVkAlt}, 'H');
}

// Auto-play running and dealing a card after each drop, until a few cards are down.
void playAFewCards(LoopWorld& w) {
    w.dealOnDrop();
    w.loop.startUp();
    w.loop.onCommand(IDC_AUTOPLAY_BTN);
    ASSERT_TRUE(w.flags.autoPlayOn);
    w.desktop.runFor(4000);
    ASSERT_GE(w.screen.playedCount(kMoveDropCard), 2);
}

// The lists the loop asked to play with auto-play on since `from`.
size_t playedWhileOn(const LoopWorld& w, size_t from) {
    size_t n = 0;
    for (size_t i = from; i < w.screen.played.size(); ++i)
        n += w.screen.played[i].autoPlayOn;
    return n;
}

// Whether a window other than the main one could take the chord now.
bool chordFree(LoopWorld& w, HotKey key) {
    const WindowHandle other = w.desktop.createWindow({"Other", "Other", kWsVisible, {0, 0, 9, 9}});
    const bool free = w.desktop.registerHotKey(other, 7, key);
    w.desktop.destroyWindow(other);
    return free;
}

TEST(StopKey, HeldOnlyWhileAutoPlayRunsAndOnePressStopsBeforeTheNextCard) {
    LoopWorld w;
    EXPECT_TRUE(chordFree(w, kDefaultStopKey));
    playAFewCards(w);
    EXPECT_FALSE(chordFree(w, kDefaultStopKey)) << "not registered while auto-play runs";

    // Pressed in the middle of a step: the press waits in the queue for the next pump.
    const size_t before = w.screen.played.size();
    pressCtrlAltH(w.desktop);
    w.desktop.runFor(10000);
    EXPECT_FALSE(w.flags.autoPlayOn);
    EXPECT_EQ(playedWhileOn(w, before), 0u) << "a card was played after the stop key";
    EXPECT_EQ(w.view.looks.back(), false);
    // The monitor keeps saying why while auto-play is off.
    EXPECT_EQ(w.view.panes[PANE_STATUS], "Stopped: Ctrl+Alt+H");
    EXPECT_TRUE(chordFree(w, kDefaultStopKey)) << "still held after auto-play stopped";

    // Pressed while auto-play is off it is nobody's: the focused window gets the keys.
    pressCtrlAltH(w.desktop);
    w.desktop.runFor(2000);
    EXPECT_FALSE(w.flags.autoPlayOn);

    // Switched on again: the status plays again and the key stops it again.
    w.loop.onCommand(IDC_AUTOPLAY_BTN);
    w.desktop.runFor(3000);
    EXPECT_EQ(w.view.panes[PANE_STATUS], w.engine.thinking() ? "Thinking..." : "Playing...");
    pressCtrlAltH(w.desktop);
    w.desktop.runFor(1000);
    EXPECT_FALSE(w.flags.autoPlayOn);
}

// Auto-play whose first list stands for three codes, played as the performer plays them: the
// hook before each code, a pause that pumps the thread's messages between codes. `afterFirst`
// runs once the first code is played. How many codes were played.
int codesPlayedAround(const std::function<void(LoopWorld&)>& afterFirst) {
    LoopWorld w;
    w.loop.startUp();
    int codes = 0;
    w.screen.onPlay = [&](const MoveList&) {
        if (codes > 0) return;
        for (size_t i = 0; i < 3; ++i) {
            w.flags.beforeEachCode();
            if (!w.flags.autoPlayOn) break;
            ++codes;
            if (i == 0) afterFirst(w);
            waitPumping(w.desktop, 600);
        }
    };
    w.loop.onCommand(IDC_AUTOPLAY_BTN);
    w.desktop.runFor(2000);
    EXPECT_FALSE(w.flags.autoPlayOn);
    return codes;
}

TEST(StopKey, PressedDuringAMoveListStopsTheCodesStillToCome) {
    EXPECT_EQ(codesPlayedAround([](LoopWorld& w) { pressCtrlAltH(w.desktop); }), 1);
}

TEST(StopKey, AChordHeldElsewhereIsSaidOnceAndPlayGoesOn) {
    LoopWorld w;
    const WindowHandle other = w.desktop.createWindow({"Other", "Other", kWsVisible, {0, 0, 9, 9}});
    ASSERT_TRUE(w.desktop.registerHotKey(other, 3, kDefaultStopKey));
    playAFewCards(w);
    EXPECT_EQ(w.view.panes[PANE_INFO], "Ctrl+Alt+H in use");
    const int cards = w.screen.playedCount(kMoveDropCard);
    w.desktop.runFor(4000);
    EXPECT_GT(w.screen.playedCount(kMoveDropCard), cards) << "play did not go on";

    // Off and on again while the chord is still taken: not said a second time.
    w.loop.toggleAutoPlay();
    w.loop.toggleAutoPlay();
    EXPECT_EQ(w.view.history[PANE_INFO].size(), 1u);
    EXPECT_TRUE(w.flags.autoPlayOn);

    // Once it is free, the next switch-on takes it, clears the note, and the key works.
    w.desktop.unregisterHotKey(other, 3);
    w.loop.toggleAutoPlay();
    w.loop.toggleAutoPlay();
    EXPECT_EQ(w.view.panes[PANE_INFO], " ");
    pressCtrlAltH(w.desktop);
    w.desktop.runFor(1000);
    EXPECT_FALSE(w.flags.autoPlayOn);
}

TEST(StopKey, TheChordFromTheSettingsFileIsTheOneHeld) {
    AppSettings file;
    file.stopKey = HotKey{kModControl | kModShift, kVkF9};
    LoopWorld w(1000, file);
    playAFewCards(w);
    EXPECT_TRUE(chordFree(w, kDefaultStopKey));
    pressCtrlAltH(w.desktop);
    w.desktop.runFor(1000);
    EXPECT_TRUE(w.flags.autoPlayOn);
    pressChord(w.desktop, {kVkControl, kVkShift}, kVkF9);
    w.desktop.runFor(1000);
    EXPECT_FALSE(w.flags.autoPlayOn);
    EXPECT_EQ(w.view.panes[PANE_STATUS], "Stopped: Ctrl+Shift+F9");
}

TEST(StopCorner, OnlyTheCornersOfTheGamesMonitorStop) {
    // The primary monitor 1920 x 1080 at (0, 0), a second one to its right; the game on the one
    // the case names.
    const struct {
        const char* what;
        bool gameOnSecond;
        Point cursor;
        bool stops;
    } cases[] = {
        {"top left", false, {0, 0}, true},
        {"top right", false, {1919, 0}, true},
        {"bottom left", false, {0, 1079}, true},
        {"bottom right", false, {1919, 1079}, true},
        {"two pixels in", false, {2, 1077}, true},
        {"three pixels in", false, {3, 0}, false},
        {"an edge", false, {960, 0}, false},
        {"the middle", false, {960, 540}, false},
        {"the other monitor's corner", false, {3839, 1079}, false},
        {"the game's second monitor", true, {3839, 1079}, true},
        {"its corner by the first", true, {1920, 0}, true},
        {"the first monitor's corner beside it", true, {1919, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopWorld w;
        w.desktop.addMonitor({1920, 0, 3840, 1080});
        const Rect game = c.gameOnSecond ? Rect{2000, 100, 2900, 800} : Rect{100, 100, 1000, 800};
        w.screen.gameHandle =
            w.desktop.createWindow({"Chrome_WidgetWin_1", "Turbo 21", kWsVisible, game});
        playAFewCards(w);
        const size_t before = w.screen.played.size();
        w.desktop.setCursorPos(c.cursor);
        w.desktop.runFor(5000);
        EXPECT_EQ(w.flags.autoPlayOn, !c.stops);
        if (c.stops) {
            EXPECT_EQ(playedWhileOn(w, before), 0u) << "a card was played after the throw";
            EXPECT_EQ(w.view.panes[PANE_STATUS], "Stopped: mouse in corner");
        } else {
            EXPECT_GT(playedWhileOn(w, before), 0u);
        }
    }
}

TEST(StopCorner, ThrownBetweenTwoCodesStopsTheRest) {
    EXPECT_EQ(codesPlayedAround([](LoopWorld& w) { w.desktop.setCursorPos({1919, 1079}); }), 1);
}

TEST(StopCorner, TheLoopsOwnCursorMoveIsNoThrowButTheUsersReturnThereIs) {
    // AutoPlay pressed with the cursor 25 px below a corner: switching on lifts it into the
    // corner, which is not the user's doing.
    LoopWorld w;
    w.desktop.setCursorPos({1, 26});
    playAFewCards(w);
    EXPECT_EQ(w.desktop.cursor(), (Point{1, 1}));
    w.desktop.runFor(5000);
    EXPECT_TRUE(w.flags.autoPlayOn);

    // The user moves away and throws it back into the same corner.
    w.desktop.setCursorPos({800, 600});
    w.desktop.runFor(1000);
    EXPECT_TRUE(w.flags.autoPlayOn);
    w.desktop.setCursorPos({1, 1});
    w.desktop.runFor(1000);
    EXPECT_FALSE(w.flags.autoPlayOn);
}

TEST(StopCorner, AStopByTheButtonLeavesNoReasonBehind) {
    LoopWorld w;
    playAFewCards(w);
    w.loop.onCommand(IDC_AUTOPLAY_BTN);
    w.desktop.setCursorPos({0, 0});
    w.desktop.runFor(2000);
    EXPECT_EQ(w.view.panes[PANE_STATUS], "Monitoring game...");
}

}  // namespace
}  // namespace kivro
