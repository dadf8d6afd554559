// The play loop on the virtual clock: start-up, the three buttons, the step and its thinking
// run, the watches, the play-time limit, the clock and the statistics.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "play_loop_fixture.h"

namespace kivro {
namespace {

using test::kGameOverText;
using test::kPlayText;
using test::kTransitionText;
using test::LoopWorld;
using test::stateText;

// --- start-up and the monitor ---

TEST(PlayLoopStartUp, PanesTopmostSoundAndTimers) {
    AppSettings file;
    file.alwaysOnTop = false;
    file.playSoundOnStart = true;
    file.soundFile = "start.wav";
    file.playStyle = 4;
    LoopWorld w(1000, file);
    w.loop.startUp();
    EXPECT_EQ(w.view.panes[PANE_GAMES], "Games: 0");
    EXPECT_EQ(w.view.panes[PANE_PERFECT], "Perfect: 0");
    EXPECT_EQ(w.view.topmost, std::vector<bool>{false});
    EXPECT_EQ(w.view.sounds, std::vector<std::string>{"C:\\Kivro\\start.wav"});
    EXPECT_EQ(w.screen.mainWindow, w.view.window());
    EXPECT_EQ(w.inputs.playStyle.load(), 4);
    EXPECT_TRUE(w.loop.state().readyForStep);

    w.desktop.runFor(499);
    EXPECT_TRUE(w.view.ticks.empty());
    w.desktop.runFor(1);
    EXPECT_EQ(w.view.ticks, std::vector<uintptr_t>{IDT_MONITOR});
    EXPECT_EQ(w.view.panes[PANE_STATUS], "Thinking...");  // alwaysHint asked the engine
    w.desktop.runFor(60'000);
    EXPECT_TRUE(w.loop.state().elapsedClockEnabled);
    EXPECT_EQ(std::count(w.view.ticks.begin(), w.view.ticks.end(), IDT_ENABLE_CLOCK), 1);
}

TEST(PlayLoopStartUp, NoSoundWithoutAFileOrTheSetting) {
    for (const auto& [on, file] : {std::pair{true, ""}, std::pair{false, "a.wav"}}) {
        AppSettings s;
        s.playSoundOnStart = on;
        s.soundFile = file;
        LoopWorld w(1000, s);
        w.loop.startUp();
        EXPECT_TRUE(w.view.sounds.empty());
    }
}

TEST(PlayLoopMonitor, StatusTextsWhenTheGameIsNotLocated) {
    constexpr DisplayScaling plain{};
    constexpr DisplayScaling toBeZoomedOut{144, PageScaling::ZoomedOut, false};
    constexpr DisplayScaling zoomedOut{144, PageScaling::ZoomedOut, false, true};
    constexpr DisplayScaling at175{168, PageScaling::DisplayCannot, false};
    constexpr DisplayScaling firefoxAt150{144, PageScaling::BrowserCannot, true};
    constexpr DisplayScaling explorerAt125{120, PageScaling::BrowserCannot, false};
    struct Case {
        bool window;
        bool zoomPending;
        DisplayScaling scaling;
        const char* status;
    } cases[] = {
        {false, false, plain, "Game Not Found"},
        {true, false, plain, "Searching for game area"},
        {true, true, plain, "searching for game area"},
        {true, false, toBeZoomedOut, "Searching for game area"},
        // Zoomed out and still no game: a default zoom other than 100 % in the browser.
        {true, false, zoomedOut,
         "Searching for game area: the page zoom should be 67 % (the browser's default zoom "
         "100 %)"},
        {false, false, zoomedOut, "Game Not Found"},
        {true, false, at175, "Display scaling 175 %: set it to 100, 125, 150 or 200 %"},
        {false, false, at175, "Display scaling 175 %: set it to 100, 125, 150 or 200 %"},
        {true, false, firefoxAt150,
         "Display scaling 150 %: in Firefox's about:config set layout.css.devPixelsPerPx to 1"},
        {true, false, explorerAt125,
         "Display scaling 125 %: open the game in Chrome or set it to 100 %"},
        {false, false, explorerAt125, "Game Not Found"},
    };
    for (const Case& c : cases) {
        LoopWorld w;
        w.screen.located = w.screen.searchSucceeds = false;
        w.screen.window = c.window;
        w.screen.zoomPending = c.zoomPending;
        w.screen.scaling = c.scaling;
        w.loop.startUp();
        w.desktop.runFor(500);
        EXPECT_EQ(w.view.panes[PANE_STATUS], c.status);
        EXPECT_TRUE(w.view.boardTexts.empty());
    }
}

TEST(PlayLoopMonitor, MonitoringShowsBoardAndHintAndRestsWhileTheBugReportIsOpen) {
    LoopWorld w;
    w.screen.text = kGameOverText;  // the engine answers PLAY at once, without thinking
    w.loop.startUp();
    w.desktop.runFor(500);
    EXPECT_EQ(w.view.panes[PANE_STATUS], "Monitoring game...");
    EXPECT_EQ(w.view.boardTexts.back(), w.screen.text);
    EXPECT_EQ(w.view.hints.back(), MoveList{index(Element::Play)});

    const WindowHandle report = w.desktop.createWindow(
        {"libBRDlg", "Send Bug Report", kWsVisible, Rect{10, 10, 300, 200}, rgb(255, 255, 255)});
    const int reads = w.screen.readCalls;
    w.view.panes[PANE_STATUS] = "";
    w.desktop.runFor(2000);
    EXPECT_EQ(w.screen.readCalls, reads);
    EXPECT_EQ(w.view.panes[PANE_STATUS], "");
    w.desktop.destroyWindow(report);
    w.desktop.runFor(500);
    EXPECT_EQ(w.view.panes[PANE_STATUS], "Monitoring game...");

    // Without "always hint" no hint is asked for.
    w.settings.alwaysHint = false;
    const size_t hints = w.view.hints.size();
    w.desktop.runFor(1000);
    EXPECT_EQ(w.view.hints.size(), hints);
}

// --- AutoPlay ---

TEST(PlayLoopToggle, NoGameChangesNothing) {
    LoopWorld w;
    w.loop.startUp();
    w.screen.located = w.screen.searchSucceeds = false;
    w.loop.onCommand(IDC_AUTOPLAY_BTN);
    EXPECT_FALSE(w.flags.autoPlayOn);
    EXPECT_TRUE(w.view.looks.empty());
    EXPECT_EQ(w.desktop.cursor(), (Point{700, 500}));
    w.desktop.runFor(5000);
    EXPECT_TRUE(w.screen.played.empty());
    EXPECT_EQ(std::count(w.view.ticks.begin(), w.view.ticks.end(), IDT_AUTOPLAY_STEP), 0);
}

TEST(PlayLoopToggle, OnStepsWaitForTheEngineAndPlayEachCard) {
    AppSettings file;
    file.playSpeed = 2;
    LoopWorld w(1000, file);
    w.dealOnDrop();
    w.loop.startUp();
    w.screen.foreground = false;
    const uint32_t on = w.now();
    w.loop.onCommand(IDC_AUTOPLAY_BTN);
    EXPECT_TRUE(w.flags.autoPlayOn);
    EXPECT_EQ(w.view.looks, std::vector<bool>{true});
    EXPECT_EQ(w.desktop.cursor(), (Point{700, 475}));
    EXPECT_EQ(w.view.captureReleases, 1);
    EXPECT_EQ(w.screen.bringCalls, 1);

    // First step 500 ms after switching on; it starts a thinking run and polls every 20 ms.
    std::vector<uint32_t> drops;
    w.screen.onPlay = [&, deal = w.screen.onPlay](const MoveList& m) {
        drops.push_back(w.now() - on);
        deal(m);
    };
    w.desktop.runFor(500);
    EXPECT_FALSE(w.loop.state().readyForStep);
    EXPECT_TRUE(w.engine.thinking());
    w.desktop.runFor(3000);
    // Thinking ends at 750 ms; the 20-ms poll after it plays the card; the next step comes
    // playSpeed x 301 ms after that, and so on.
    ASSERT_GE(drops.size(), 3u);
    EXPECT_EQ(drops[0], 760u);
    EXPECT_EQ(drops[1], 760u + 602 + 260);
    EXPECT_EQ(w.screen.playedCount(kMoveDropCard), static_cast<int>(drops.size()));
    EXPECT_EQ(w.view.panes[PANE_STATUS], w.engine.thinking() ? "Thinking..." : "Playing...");

    w.loop.onCommand(IDC_AUTOPLAY_BTN);
    EXPECT_FALSE(w.flags.autoPlayOn);
    EXPECT_EQ(w.view.looks, (std::vector<bool>{true, false}));
    const size_t played = w.screen.played.size();
    w.desktop.runFor(5000);
    EXPECT_EQ(w.screen.played.size(), played);  // nothing more, even from the last run
    EXPECT_TRUE(w.loop.state().readyForStep);
}

TEST(PlayLoopToggle, StoppingWhileThinkingPlaysNothingAndMakesReadyAgain) {
    LoopWorld w;
    w.loop.startUp();
    w.loop.toggleAutoPlay();
    w.desktop.runFor(510);
    ASSERT_TRUE(w.engine.thinking());
    w.loop.toggleAutoPlay();
    // Show Hint and Play Hint wait for the run to end.
    w.loop.showHint();
    w.loop.playHint();
    EXPECT_FALSE(w.flags.autoPlayOn);
    EXPECT_TRUE(w.view.hints.empty() || w.view.hints.size() == 1);
    w.desktop.runFor(300);
    EXPECT_TRUE(w.loop.state().readyForStep);
    EXPECT_EQ(w.screen.playedCount(kMoveDropCard), 0);
}

TEST(PlayLoopToggle, GameOverStopsOnlyWithoutAlwaysPlayAgain) {
    for (bool again : {true, false}) {
        AppSettings file;
        file.alwaysPlayAgain = again;
        LoopWorld w(1000, file);
        w.loop.startUp();
        w.screen.text = kGameOverText;
        w.loop.toggleAutoPlay();
        w.desktop.runFor(600);
        EXPECT_EQ(w.flags.autoPlayOn, again);
        // PLAY (the next game) is clicked only when playing on.
        EXPECT_EQ(w.screen.playedCount(Element::Play), again ? 1 : 0);
    }
}

TEST(PlayLoopToggle, TheGameWindowLostStopsAutoPlayAndAStoppedStepIsNotRestarted) {
    {
        LoopWorld w;
        w.loop.startUp();
        w.loop.toggleAutoPlay();
        w.screen.window = false;
        w.screen.located = w.screen.searchSucceeds = false;
        w.desktop.runFor(500);
        EXPECT_FALSE(w.flags.autoPlayOn);
    }
    {
        // The step itself ends auto-play at a game-over screen while the window has just gone:
        // the window check must not switch auto-play on again.
        AppSettings file;
        file.alwaysPlayAgain = false;
        LoopWorld w(1000, file);
        w.loop.startUp();
        w.screen.text = kGameOverText;
        w.loop.toggleAutoPlay();
        w.screen.window = false;  // the search still succeeds on some other window
        w.desktop.runFor(500);
        EXPECT_FALSE(w.flags.autoPlayOn);
        EXPECT_EQ(w.view.looks, (std::vector<bool>{true, false}));
    }
}

TEST(PlayLoopToggle, TheCardIsDroppedOnlyWhereTheStepResultStillShowsItsBoard) {
    // What the page shows once the thinking run has ended, against the reading it started from.
    struct Case {
        const char* what;
        std::string startText;
        std::function<void(test::ScriptedScreen&)> meanwhile;
        int drops;
    };
    const Case cases[] = {
        {"the same board", kPlayText, [](test::ScriptedScreen&) {}, 1},
        {"a message box over the board", kPlayText,
         [](test::ScriptedScreen& s) {
             s.text = stateText({Element::CardPlaceable, Element::Ok});
         },
         0},
        {"a tip over the board", kPlayText,
         [](test::ScriptedScreen& s) {
             s.text = stateText({Element::CardPlaceable, Element::SmallBar});
         },
         0},
        {"the game's end", kPlayText, [](test::ScriptedScreen& s) { s.text = kGameOverText; }, 0},
        {"the card no longer placeable", kPlayText,
         [](test::ScriptedScreen& s) { s.text = stateText({}); }, 0},
        {"another screen", kPlayText, [](test::ScriptedScreen& s) { s.screen = 3; }, 0},
        {"the game lost", kPlayText, [](test::ScriptedScreen& s) { s.searchSucceeds = false; }, 0},
        {"the page scrolled by ten pixels", kPlayText,
         [](test::ScriptedScreen& s) { s.originAt.y += 10; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopWorld w;
        w.loop.startUp();
        w.screen.text = c.startText;
        w.loop.toggleAutoPlay();
        w.desktop.runFor(510);
        ASSERT_TRUE(w.engine.thinking());
        c.meanwhile(w.screen);
        w.desktop.runFor(300);  // the run ends at 750 ms; the next step would come at 1663 ms
        ASSERT_FALSE(w.engine.thinking());
        EXPECT_EQ(w.screen.playedCount(kMoveDropCard), c.drops);
        EXPECT_TRUE(w.loop.state().readyForStep);
    }
}

TEST(PlayLoopToggle, ACardDecidedOnCardsThePageNoLongerShowsIsNotDropped) {
    // The user plays the hand card while the engine thinks about it: the next card is in hand
    // when the run ends, and the drop worked out for the old one would put the new one there.
    LoopWorld w;
    w.loop.startUp();
    w.loop.toggleAutoPlay();
    w.desktop.runFor(510);
    ASSERT_TRUE(w.engine.thinking());
    w.setHand('9');
    w.desktop.runFor(300);
    ASSERT_FALSE(w.engine.thinking());
    EXPECT_EQ(w.screen.playedCount(kMoveDropCard), 0);
    EXPECT_TRUE(w.loop.state().readyForStep);
    // The next step decides on the card in hand now, and drops it.
    w.desktop.runFor(2000);
    EXPECT_GE(w.screen.playedCount(kMoveDropCard), 1);
    EXPECT_EQ(w.engine.thoughtPosition().hand.at(0).rank, '9');
}

// --- hints ---

TEST(PlayLoopHints, ShowHintWaitsForTheRunAndShowsTheDrop) {
    LoopWorld w;
    w.loop.startUp();
    w.settings.alwaysHint = false;
    w.loop.onCommand(IDC_SHOWHINT_BTN);
    EXPECT_TRUE(w.view.hints.empty());
    w.desktop.runFor(240);
    EXPECT_TRUE(w.view.hints.empty());
    w.desktop.runFor(20);
    EXPECT_EQ(w.view.hints, std::vector<MoveList>{MoveList{kMoveDropCard}});
    EXPECT_EQ(w.view.boardTexts.back(), kPlayText);
    EXPECT_TRUE(w.screen.played.empty());

    // An answer without thinking is shown at once.
    w.screen.text = stateText({Element::Continue});
    w.loop.showHint();
    EXPECT_EQ(w.view.hints.back(), MoveList{index(Element::Continue)});
}

TEST(PlayLoopHints, ButtonsDoNothingWhileAutoPlayOrNotLocated) {
    LoopWorld w;
    w.loop.startUp();
    w.settings.alwaysHint = false;
    w.screen.located = false;
    w.screen.searchSucceeds = false;
    w.loop.showHint();
    w.loop.playHint();
    EXPECT_EQ(w.screen.readCalls, 0);
    EXPECT_FALSE(w.flags.autoPlayOn);
    w.screen.located = w.screen.searchSucceeds = true;
    w.loop.toggleAutoPlay();
    const int reads = w.screen.readCalls;
    w.loop.showHint();
    w.loop.playHint();
    EXPECT_EQ(w.screen.readCalls, reads);
    EXPECT_FALSE(w.flags.playOneHint);
}

TEST(PlayLoopHints, PlayHintOnAThinkingPositionPlaysOneCardAndStops) {
    LoopWorld w;
    w.dealOnDrop();
    w.loop.startUp();
    w.loop.onCommand(IDC_PLAYHINT_BTN);
    EXPECT_TRUE(w.flags.autoPlayOn);
    EXPECT_TRUE(w.flags.playOneHint);
    EXPECT_EQ(w.desktop.cursor(), (Point{700, 500}));  // the cursor stays
    w.desktop.runFor(5000);
    EXPECT_FALSE(w.flags.autoPlayOn);
    EXPECT_FALSE(w.flags.playOneHint);
    EXPECT_EQ(w.screen.playedCount(kMoveDropCard), 1);
    EXPECT_EQ(w.view.looks, (std::vector<bool>{true, false}));
}

TEST(PlayLoopHints, BothPlayButtonsReleaseTheMouseCaptureOnlyAutoPlayMovesTheCursor) {
    struct Case {
        int button;
        Point cursor;
    };
    const Case cases[] = {{IDC_AUTOPLAY_BTN, {700, 475}}, {IDC_PLAYHINT_BTN, {700, 500}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        LoopWorld w;
        w.loop.startUp();
        w.loop.onCommand(c.button);
        EXPECT_TRUE(w.flags.autoPlayOn);
        EXPECT_EQ(w.view.captureReleases, 1);
        EXPECT_EQ(w.desktop.cursor(), c.cursor);
    }
}

TEST(PlayLoopHints, PlayHintWithEmptyAnswersStopsAtTheFirstOneAfterThreeSeconds) {
    LoopWorld w;
    w.loop.startUp();
    w.screen.text = stateText({});  // play screen, nothing to do
    const uint32_t pressed = w.now();
    w.loop.playHint();
    uint32_t stopped = 0;
    for (int i = 0; i < 10'000 && w.flags.autoPlayOn; ++i) {
        w.desktop.runFor(1);
        stopped = w.now();
    }
    EXPECT_FALSE(w.flags.autoPlayOn);
    // Steps at 500 + k x 602 ms: the first at or after 3000 ms is 500 + 5 x 602 = 3510.
    EXPECT_EQ(stopped - pressed, 3510u);
    EXPECT_EQ(w.screen.played.size(), 6u);
}

TEST(PlayLoopHints, PlayHintWhoseSearchFailsLeavesNoOneHintFlag) {
    LoopWorld w;
    w.loop.startUp();
    w.screen.searchSucceeds = false;  // located a moment ago, the toggle's pass fails
    w.loop.playHint();
    EXPECT_FALSE(w.flags.autoPlayOn);
    EXPECT_FALSE(w.flags.playOneHint);
    // The next AutoPlay press is an ordinary one: the cursor moves and it keeps playing.
    w.screen.searchSucceeds = true;
    w.dealOnDrop();
    w.loop.toggleAutoPlay();
    EXPECT_EQ(w.desktop.cursor(), (Point{700, 475}));
    w.desktop.runFor(5000);
    EXPECT_TRUE(w.flags.autoPlayOn);
    EXPECT_GE(w.screen.playedCount(kMoveDropCard), 2);
}

// --- play-time limit ---

TEST(PlayLoopLimit, OneHourThenTheGameEndsAndAutoPlayStopsBeforePlayAgain) {
    AppSettings file;
    file.playTime = 0;
    file.alwaysPlayAgain = false;  // forced on by the chosen limit
    LoopWorld w(1000, file);
    w.screen.text = stateText({});  // a game in progress with nothing to do: no thinking runs
    w.loop.startUp();
    EXPECT_TRUE(w.settings.alwaysPlayAgain);
    w.loop.toggleAutoPlay();
    w.desktop.runFor(3'600'000 - 1);
    EXPECT_TRUE(w.flags.alwaysPlayAgain);
    w.desktop.runFor(1);
    EXPECT_FALSE(w.flags.alwaysPlayAgain);
    EXPECT_TRUE(w.flags.autoPlayOn);  // the game goes on to its end

    // Confirming Options reloads "always play again" from the file: the limit still holds.
    w.fileSettings.alwaysPlayAgain = true;
    w.loop.onOptionsConfirmed();
    EXPECT_FALSE(w.flags.alwaysPlayAgain);

    w.desktop.runFor(5000);
    EXPECT_TRUE(w.flags.autoPlayOn);
    const size_t before = w.screen.played.size();
    w.screen.text = kGameOverText;
    w.desktop.runFor(5000);
    EXPECT_FALSE(w.flags.autoPlayOn);
    EXPECT_EQ(w.screen.playedCount(Element::Play), 0);
    for (size_t i = before; i < w.screen.played.size(); ++i)
        EXPECT_NE(w.screen.played[i].moves, MoveList{index(Element::Play)});

    // A new start: a fresh hour and "always play again" back.
    w.screen.text = stateText({});
    w.loop.toggleAutoPlay();
    EXPECT_TRUE(w.flags.alwaysPlayAgain);
    w.desktop.runFor(3'599'000);
    EXPECT_TRUE(w.flags.alwaysPlayAgain);
    w.desktop.runFor(1000);
    EXPECT_FALSE(w.flags.alwaysPlayAgain);
}

TEST(PlayLoopLimit, NeverStopChosenInOptionsLiftsTheLimitFiredOrPending) {
    // Options confirmed with "Never Stop" (and "always play again", as the dialog shows it)
    // after the one-hour limit has fired, or before it fires: auto-play plays on.
    for (const uint32_t confirmedAfter : {3'600'000u + 1000u, 1'800'000u}) {
        SCOPED_TRACE(confirmedAfter);
        AppSettings file;
        file.playTime = 0;
        LoopWorld w(1000, file);
        w.screen.text = stateText({});
        w.loop.startUp();
        w.loop.toggleAutoPlay();
        w.desktop.runFor(confirmedAfter);
        w.fileSettings.playTime = kNoPlayTimeLimit;
        w.fileSettings.alwaysPlayAgain = true;
        w.loop.onOptionsConfirmed();
        EXPECT_TRUE(w.flags.alwaysPlayAgain);
        w.desktop.runFor(3'600'000);
        EXPECT_TRUE(w.flags.alwaysPlayAgain);
        w.screen.text = kGameOverText;
        w.desktop.runFor(2000);
        EXPECT_TRUE(w.flags.autoPlayOn);
        EXPECT_GE(w.screen.playedCount(Element::Play), 1);
    }
}

TEST(PlayLoopLimit, IntervalsAndWhichValuesChooseALimit) {
    const uint32_t hours[] = {1, 2, 4, 8, 16, 24};
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(playTimeLimitMs(t), hours[t] * 3'600'000u);
    for (int t : {-1, 6, 7}) {
        EXPECT_FALSE(playTimeLimitChosen(t));
        // No limit: "always play again" is the user's choice.
        AppSettings file;
        file.playTime = t;
        file.alwaysPlayAgain = false;
        LoopWorld w(1000, file);
        w.loop.startUp();
        w.loop.toggleAutoPlay();
        EXPECT_FALSE(w.flags.alwaysPlayAgain);
        w.loop.toggleAutoPlay();
        EXPECT_FALSE(w.settings.alwaysPlayAgain);
    }
}

// --- the mouse-hold watch ---

TEST(PlayLoopHoldWatch, AThreeSecondHoldStopsAndShortPressesDoNot) {
    struct Case {
        const char* what;
        int playSpeed;
        bool overAutoPlay;
        int moveEvery;  // the user moves the cursor 20 px every this many ms (0: never)
        uint32_t holdMs;
        bool stops;
    } cases[] = {
        {"held 4 s", 2, false, 0, 4000, true},
        {"held 2.5 s", 2, false, 0, 2500, false},
        {"held over AutoPlay", 2, false, 0, 0, false},  // replaced below
        {"held while moving", 2, false, 1000, 6000, false},
    };
    cases[2] = {"held over AutoPlay", 2, true, 0, 6000, false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings file;
        file.playSpeed = c.playSpeed;
        LoopWorld w(1000, file);
        w.screen.text = stateText({});
        w.loop.startUp();
        w.loop.toggleAutoPlay();
        w.view.overAutoPlay = c.overAutoPlay;
        w.desktop.runFor(700);
        w.desktop.sendMouse({0, 0, 0, kMouseLeftDown});
        for (uint32_t t = 0; t < c.holdMs; t += 100) {
            if (c.moveEvery && t % c.moveEvery == 0) {
                const Point p = w.desktop.cursor();
                w.desktop.setCursorPos({p.x + 20, p.y});
            }
            w.desktop.runFor(100);
        }
        w.desktop.sendMouse({0, 0, 0, kMouseLeftUp});
        w.desktop.runFor(1000);
        EXPECT_EQ(w.flags.autoPlayOn, !c.stops);
    }
}

TEST(PlayLoopHoldWatch, ShortPressesAtTheSlowestSpeedNeverStop) {
    // Steps 3010 ms apart: a press seen by one step, a step with the button up, and another
    // short press at the same place seen by the next step is no 3-s hold.
    AppSettings file;
    file.playSpeed = 10;
    LoopWorld w(1000, file);
    w.screen.text = stateText({});
    w.loop.startUp();
    w.loop.toggleAutoPlay();
    const uint32_t firstStep = w.now() + 500;
    auto runTo = [&](uint32_t t) { w.desktop.runFor(t - w.now()); };
    for (int press = 0; press < 4; ++press) {
        const uint32_t step = firstStep + static_cast<uint32_t>(2 * press) * 3010;
        runTo(step - 50);
        w.desktop.sendMouse({0, 0, 0, kMouseLeftDown});
        runTo(step + 50);
        w.desktop.sendMouse({0, 0, 0, kMouseLeftUp});
        EXPECT_TRUE(w.flags.autoPlayOn) << "press " << press;
    }
    EXPECT_EQ(std::count(w.view.ticks.begin(), w.view.ticks.end(), IDT_AUTOPLAY_STEP), 7);
}

// --- keeping the game in front ---

TEST(PlayLoopKeepInFront, GraceThenBackAndNeverFromOurDialogsOrAHeldButton) {
    LoopWorld w;
    w.screen.text = stateText({});
    w.loop.startUp();
    w.loop.toggleAutoPlay();
    const uint32_t on = w.now();
    std::vector<uint32_t> brought;
    auto covered = [&](uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 10) {
            const int calls = w.screen.bringCalls;
            w.desktop.runFor(10);
            if (w.screen.bringCalls != calls) brought.push_back(w.now() - on);
        }
    };
    w.screen.foreground = false;  // the user activated another window
    covered(4000);
    EXPECT_EQ(brought, std::vector<uint32_t>{500 + 3000});
    // Covered again at once: grace again, then brought back.
    w.screen.foreground = false;
    covered(4000);
    EXPECT_EQ(brought, (std::vector<uint32_t>{3500, 4500 + 3000}));
    // The game came back by itself during a grace: the next time it is brought at once.
    w.screen.foreground = false;
    covered(1000);
    w.screen.foreground = true;
    covered(3000);
    const uint32_t coveredAt = w.now() - on;
    w.screen.foreground = false;
    covered(1000);
    ASSERT_EQ(brought.size(), 3u);
    EXPECT_LE(brought.back() - coveredAt, 500u);

    // Our own dialog is active, or the user holds the button: the game stays behind.
    w.view.ownActive = true;
    w.screen.foreground = false;
    covered(10'000);
    w.view.ownActive = false;
    w.desktop.sendMouse({0, 0, 0, kMouseLeftDown});
    w.screen.foreground = false;
    covered(1500);  // (the hold watch stops auto-play only after 3 s)
    EXPECT_EQ(brought.size(), 3u);
    w.desktop.sendMouse({0, 0, 0, kMouseLeftUp});
}

TEST(PlayLoopKeepInFront, TheMainWindowHoldsNothingBackOurDialogsAndMenusDo) {
    // What the user does with our windows while auto-play runs; the game is brought back
    // (after the one grace period) unless a dialog or menu of ours is in use.
    struct Case {
        const char* what;
        bool dialog;  // a dialog of ours (Options, About) in front; else the main window
        bool menu;
        bool gameBack;
    };
    const Case cases[] = {
        {"a click on Collapse or the title bar", false, false, true},
        {"the menu bar's menu open", false, true, false},
        {"Options open", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopWorld w;
        w.screen.text = stateText({});
        w.loop.startUp();
        w.loop.toggleAutoPlay();
        w.desktop.runFor(1000);
        const int bringsBefore = w.screen.bringCalls;
        const WindowHandle dialog =
            c.dialog ? w.desktop.createWindow({"#32770", "Options", kWsVisible,
                                               Rect{800, 300, 1200, 700}, rgb(0, 0, 0)})
                     : kNoWindow;
        w.desktop.setForegroundWindow(c.dialog ? dialog : w.view.window());
        w.view.ownActive = true;  // either is a window of this program
        w.view.menu = c.menu;
        w.screen.foreground = false;
        w.desktop.runFor(kKeepInFrontMs + kKeepInFrontGraceMs);
        EXPECT_EQ(w.screen.bringCalls - bringsBefore, c.gameBack ? 1 : 0);
        if (c.gameBack) continue;
        w.desktop.runFor(10'000);
        EXPECT_EQ(w.screen.bringCalls, bringsBefore);
        // The dialog or menu is closed: Windows activates the main window, and the game is in
        // front again within keep-in-front's period.
        w.view.menu = false;
        if (dialog != kNoWindow) w.desktop.destroyWindow(dialog);
        w.desktop.setForegroundWindow(w.view.window());
        w.desktop.runFor(kKeepInFrontMs + kKeepInFrontGraceMs);
        EXPECT_EQ(w.screen.bringCalls - bringsBefore, 1);
        EXPECT_TRUE(w.flags.autoPlayOn);
    }
}

// --- elapsed clock and the tick counter's wrap ---

TEST(PlayLoopClock, BlankForAMinuteThenTheTimeSinceSwitchingOnAcrossTheWrap) {
    LoopWorld w(0xFFFFFFFFu - 30'000);  // the tick counter wraps 30 s after start-up
    w.screen.text = stateText({});
    w.loop.startUp();
    w.loop.toggleAutoPlay();
    w.desktop.runFor(59'000);
    EXPECT_EQ(w.view.panes.count(PANE_CLOCK), 0u);
    w.desktop.runFor(1000);
    w.desktop.runFor(1000);
    EXPECT_EQ(w.view.panes[PANE_CLOCK], "00:01:01");
    w.desktop.runFor(3'600'000);
    EXPECT_EQ(w.view.panes[PANE_CLOCK], "01:01:01");
    w.loop.toggleAutoPlay();
    w.desktop.runFor(5000);
    EXPECT_EQ(w.view.panes[PANE_CLOCK], "01:01:01");  // keeps its last text
    EXPECT_EQ(formatElapsed(25u * 3'600'000 + 61'000), "01:01:01");
}

TEST(PlayLoopClock, HoldAndOneHintPatienceAcrossTheWrap) {
    {
        LoopWorld w(0xFFFFFFFFu - 1500);
        w.screen.text = stateText({});
        w.loop.startUp();
        w.loop.playHint();
        w.desktop.runFor(3000);
        EXPECT_TRUE(w.flags.autoPlayOn);  // no false "3 s passed" from the wrap
        w.desktop.runFor(600);
        EXPECT_FALSE(w.flags.autoPlayOn);
    }
    {
        LoopWorld w(0xFFFFFFFFu - 2000);
        w.screen.text = stateText({});
        w.loop.startUp();
        w.loop.toggleAutoPlay();
        w.desktop.runFor(600);
        w.desktop.sendMouse({0, 0, 0, kMouseLeftDown});
        w.desktop.runFor(2500);
        EXPECT_TRUE(w.flags.autoPlayOn);
        w.desktop.runFor(1500);
        EXPECT_FALSE(w.flags.autoPlayOn);
        w.desktop.sendMouse({0, 0, 0, kMouseLeftUp});
    }
}

// --- a click that changes nothing ---

// The lobby's long bar seen where the page shows plain background (a template cut from the
// wrong place): each click lands on nothing and the page stays as it was.
const std::string kLobbyBarText = stateText({Element::LobbyBar});
constexpr char kLobbyBarInVain[] =
    "LobbyBar clicked 3 times, nothing changed: recalibrate the templates folder";

TEST(PlayLoopNoChange, ThreeClicksOnAnUnchangedScreenStopWithTheElementNamed) {
    LoopWorld w;
    w.settings.alwaysHint = false;
    w.screen.reportClicks = true;
    w.screen.text = kLobbyBarText;
    w.screen.screen = SCREEN_PANEL;
    w.loop.startUp();
    w.loop.onCommand(IDC_AUTOPLAY_BTN);
    w.desktop.runFor(20'000);
    EXPECT_FALSE(w.flags.autoPlayOn);
    EXPECT_EQ(w.screen.playedCount(Element::LobbyBar), kClicksWithoutChange);
    EXPECT_EQ(w.view.panes[PANE_STATUS], kLobbyBarInVain);  // the monitor keeps saying it
    EXPECT_EQ(w.loop.noChangeWatch().stops(), 1);
    // Switched on again (after recalibrating, or to see for oneself): three more, then the stop.
    w.loop.onCommand(IDC_AUTOPLAY_BTN);
    w.desktop.runFor(kMonitorMs);
    EXPECT_EQ(w.view.panes[PANE_STATUS], "Playing...");
    w.desktop.runFor(20'000);
    EXPECT_FALSE(w.flags.autoPlayOn);
    EXPECT_EQ(w.screen.playedCount(Element::LobbyBar), 2 * kClicksWithoutChange);
    EXPECT_EQ(w.view.panes[PANE_STATUS], kLobbyBarInVain);
}

TEST(PlayLoopNoChange, APageThatChangesBeforeTheThirdClickIsPlayedOn) {
    // What the page does on the n-th click (1-based) of the scripted element.
    struct Case {
        const char* what;
        std::function<void(LoopWorld&, int clicks)> onClick;
        int clicks;  // clicks made in all (0: more than kClicksWithoutChange)
    };
    const Case cases[] = {
        // A slow page: only the third click is followed by the change.
        {"the game's own pause",
         [](LoopWorld& w, int n) {
             if (n == 3) w.screen.text = kTransitionText, w.screen.screen = SCREEN_PAGE;
         },
         3},
        // An overlay comes and goes between the clicks.
        {"an overlay between the clicks",
         [](LoopWorld& w, int n) {
             w.screen.text = n % 2 ? stateText({Element::ContinueGame}) : kLobbyBarText;
             w.screen.screen = n % 2 ? SCREEN_OVERLAY : SCREEN_PANEL;
         },
         0},
        // The page moved: the same screen elsewhere is another reading.
        {"the page moved", [](LoopWorld& w, int) { w.screen.originAt.x += 1; }, 0},
        // A declined card brings the next one: the same flags, other cards.
        {"a card declined", [](LoopWorld& w, int n) { w.setHand(static_cast<char>('2' + n)); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopWorld w;
        w.settings.alwaysHint = false;
        w.screen.reportClicks = true;
        w.screen.text = kLobbyBarText;
        w.screen.screen = SCREEN_PANEL;
        int clicks = 0;
        w.screen.onPlay = [&](const MoveList& moves) {
            if (!moves.empty() && moves.front() != kMoveDropCard) c.onClick(w, ++clicks);
        };
        w.loop.startUp();
        w.loop.onCommand(IDC_AUTOPLAY_BTN);
        w.desktop.runFor(10'000);
        EXPECT_EQ(w.loop.noChangeWatch().stops(), 0);
        EXPECT_NE(w.view.panes[PANE_STATUS], kLobbyBarInVain);
        if (c.clicks) {
            EXPECT_EQ(clicks, c.clicks);
        } else {
            EXPECT_GT(clicks, kClicksWithoutChange);
        }
    }
}

TEST(PlayLoopNoChange, ClicksThatNeverLandAreNotCounted) {
    // The performer clicked nothing (the game behind another window, the button held): the page
    // did not change because nothing reached it.
    LoopWorld w;
    w.settings.alwaysHint = false;
    w.screen.text = kLobbyBarText;
    w.screen.screen = SCREEN_PANEL;
    w.loop.startUp();
    w.loop.onCommand(IDC_AUTOPLAY_BTN);
    w.desktop.runFor(10'000);
    EXPECT_TRUE(w.flags.autoPlayOn);
    EXPECT_GT(w.screen.playedCount(Element::LobbyBar), kClicksWithoutChange);
    EXPECT_EQ(w.loop.noChangeWatch().stops(), 0);
}

TEST(NoChangeWatch, CountsOnlyTheSameElementOnTheSameScreen) {
    const SeenScreen panel{kLobbyBarText, SCREEN_PANEL, {300, 200}, {}};
    SeenScreen other = panel;
    other.text = stateText({Element::LobbyBar, Element::Star});
    // Per step: the reading, then the element clicked on it (-1: none).
    struct Step {
        const SeenScreen* seen;
        int clicked;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool stopsAtLast;
    };
    const int bar = index(Element::LobbyBar);
    const int ok = index(Element::Ok);
    const Case cases[] = {
        {"three clicks, the fourth reading the same",
         {{&panel, bar}, {&panel, bar}, {&panel, bar}, {&panel, -1}},
         true},
        {"two clicks only", {{&panel, bar}, {&panel, bar}, {&panel, -1}}, false},
        {"another element in between",
         {{&panel, bar}, {&panel, ok}, {&panel, bar}, {&panel, bar}, {&panel, -1}},
         false},
        {"a reading without a click in between still counts",
         {{&panel, bar}, {&panel, -1}, {&panel, bar}, {&panel, bar}, {&panel, -1}},
         true},
        {"the screen changed after the third click",
         {{&panel, bar}, {&panel, bar}, {&panel, bar}, {&other, -1}},
         false},
        {"the screen changed and came back",
         {{&panel, bar}, {&other, -1}, {&panel, bar}, {&panel, bar}, {&panel, -1}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NoChangeWatch watch;
        bool stopped = false;
        for (const Step& s : c.steps) {
            stopped = watch.read(*s.seen);
            if (s.clicked >= 0) watch.clicked(s.clicked);
        }
        EXPECT_EQ(stopped, c.stopsAtLast);
        if (stopped) {
            EXPECT_EQ(watch.element(), bar);
        }
        watch.reset();
        EXPECT_FALSE(watch.read(panel));
    }
    EXPECT_EQ(noChangeText(bar), kLobbyBarInVain);
}

// --- statistics ---

TEST(PlayLoopStatistics, EachGameCountedOnceAndReArmedOnlyByThePlayScreen) {
    LoopWorld w;
    w.settings.alwaysHint = false;
    auto read = [&](const std::string& text, int screen, int twentyOnes = 0) {
        w.screen.text = text;
        w.screen.screen = screen;
        w.inputs.game21s = twentyOnes;
        w.loop.monitorCycle();
    };
    read(kPlayText, SCREEN_PLAY, 9);
    read(kGameOverText, SCREEN_STAR, 9);
    read(kGameOverText, SCREEN_STAR, 9);
    EXPECT_EQ(w.loop.statistics().games, 1);
    // Results -> the page alone -> an overlay -> the lobby with its star and NEXT.
    read(kTransitionText, SCREEN_PAGE, 9);
    read(stateText({Element::ContinueGame}), SCREEN_OVERLAY, 9);
    read(stateText({Element::LobbyPanelBar, Element::Next, Element::Star}), SCREEN_PANEL, 9);
    EXPECT_EQ(w.loop.statistics().games, 1);
    // The play screen seen behind another window does not re-arm either.
    w.screen.foreground = false;
    read(kTransitionText, SCREEN_PLAY, 0);
    w.screen.foreground = true;
    read(kGameOverText, SCREEN_STAR, 0);
    EXPECT_EQ(w.loop.statistics().games, 1);
    read(kTransitionText, SCREEN_PLAY, 0);
    read(kGameOverText, SCREEN_STAR, 0);  // a game without 21s
    read(kPlayText, SCREEN_PLAY, 18);
    read(kGameOverText, SCREEN_STAR, 18);  // a perfect game
    read(kPlayText, SCREEN_PLAY, 4);
    read(kGameOverText, SCREEN_STAR, 4);
    const GameStatistics& s = w.loop.statistics();
    EXPECT_EQ(s.games, 4);
    EXPECT_EQ(s.gamesWithout21s, 1);
    EXPECT_EQ(s.total21s, 31);
    EXPECT_EQ(s.average21s, 31 / 3);
    EXPECT_EQ(s.best21s, 18);
    EXPECT_EQ(s.perfectGames, 1);
    EXPECT_EQ(w.view.panes[PANE_GAMES], "Games: 4");
    EXPECT_EQ(w.view.panes[PANE_PERFECT], "Perfect: 1");
}

TEST(PlayLoopStatistics, AGameEndSeenBeforeItsPlayScreenIsNotCounted) {
    // Started on the results of a game played before, or on the lobby after it (which still
    // shows NEXT): that game was never watched.
    for (const auto& [text, screen] :
         {std::pair{kGameOverText, SCREEN_STAR},
          std::pair{stateText({Element::LobbyPanelBar, Element::Next, Element::Star}),
                    SCREEN_PANEL}}) {
        LoopWorld w;
        w.settings.alwaysHint = false;
        w.screen.text = text;
        w.screen.screen = screen;
        w.loop.startUp();
        w.desktop.runFor(2000);
        EXPECT_EQ(w.loop.statistics().games, 0);
        EXPECT_EQ(w.view.panes[PANE_GAMES], "Games: 0");
        w.screen.text = kPlayText;
        w.screen.screen = SCREEN_PLAY;
        w.desktop.runFor(500);
        w.screen.text = kGameOverText;
        w.screen.screen = SCREEN_STAR;
        w.desktop.runFor(2000);
        EXPECT_EQ(w.loop.statistics().games, 1);
        EXPECT_EQ(w.view.panes[PANE_GAMES], "Games: 1");
    }
}

TEST(PlayLoopStatistics, AGameWithoutTwentyOnesLeavesAverageAndBest) {
    LoopWorld w;
    w.settings.alwaysHint = false;
    w.inputs.game21s = 0;
    w.loop.monitorCycle();  // the play screen
    w.screen.text = kGameOverText;
    w.loop.monitorCycle();
    EXPECT_EQ(w.loop.statistics().games, 1);
    EXPECT_EQ(w.loop.statistics().average21s, 0);
    EXPECT_EQ(w.loop.statistics().best21s, 0);
    EXPECT_EQ(w.view.panes[PANE_PERFECT], "Perfect: 0");
}

TEST(PlayLoopCommands, OnlyTheLoopsIdsAreTaken) {
    LoopWorld w;
    EXPECT_TRUE(w.loop.onCommand(IDC_TEST_BTN));
    EXPECT_FALSE(w.loop.onCommand(1006));
    EXPECT_FALSE(w.loop.onTimer(IDT_HIDE_TO_TRAY));
    EXPECT_FALSE(w.loop.onTimer(111));
    EXPECT_FALSE(w.flags.autoPlayOn);
    EXPECT_EQ(w.screen.readCalls, 0);
}

TEST(PlayLoopOptions, ConfirmingReloadsTopmostStyleAndSpeed) {
    LoopWorld w;
    w.loop.startUp();
    w.fileSettings.alwaysOnTop = false;
    w.fileSettings.playStyle = 2;
    w.fileSettings.playSpeed = 7;
    w.loop.onOptionsConfirmed();
    EXPECT_EQ(w.view.topmost.back(), false);
    EXPECT_EQ(w.inputs.playStyle.load(), 2);
    EXPECT_EQ(w.flags.playSpeed, 7);
}

}  // namespace
}  // namespace kivro
