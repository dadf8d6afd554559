// The whole assistant playing the simulator (kivro-play), briefly: one game of every style with
// a fault injected into each, and the engine alone on the same decks. Exact figures: the same
// seed gives the same games on every machine.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/reading_check.h"
#include "imaging/capture.h"
#include "imaging/image_files.h"
#include "play_run.h"
#include "play_world.h"
#include "sim/screen_art.h"
#include "sim/sim_driver.h"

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

// On a scaled display the page is drawn larger until the assistant zooms it out; from then on it
// plays as at 100 %: the same readings of the truth, no wrong click, the self-play's games.
TEST(KivroPlay, AtEachScalingWithAnExactZoomStepAGamePlaysAsTheSelfPlay) {
    for (int dpi : {120, 144, 192}) {
        SCOPED_TRACE(dpi);
        RunOptions options;
        options.config.style = 0;
        options.config.budgetMs = 1;
        options.config.dpi = dpi;
        options.games = 1;
        options.compare = true;
        const StyleRun run = playStyle(options, {});
        EXPECT_EQ(run.games, 1);
        EXPECT_GT(run.checks.readings, 50);
        EXPECT_EQ(run.checks.misreads, 0);
        EXPECT_EQ(run.checks.wrongClicks, 0);
        EXPECT_EQ(run.counted, run.finished);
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

// Started on the lobby after a game (a game the assistant never saw, whose lobby still shows
// NEXT), then STOP and AutoPlay once during the next game: each game the assistant watched is
// counted once, and the one before it not at all.
TEST(KivroPlay, StartedOnTheLobbyAfterAGameCountsOnlyTheGamesItWatched) {
    PlayConfig config;
    config.budgetMs = 1;
    config.quiet = true;
    PlayWorld world(config);
    sim::Simulator& game = world.sim();
    ASSERT_TRUE(sim::driveToPlayIdle(game));
    ASSERT_TRUE(sim::startGame(game));
    sim::finishGame(game);
    ASSERT_TRUE(sim::driveResultsToLobby(game));
    ASSERT_EQ(game.truth().stage, sim::Stage::LobbyReturn);
    const int before = game.truth().gamesFinished;
    world.start();
    ASSERT_TRUE(world.flags().autoPlayOn);
    world.run(3'000);
    EXPECT_EQ(world.loop().statistics().games, 0);
    // STOP and AutoPlay once, well into the next game.
    for (int t = 0; t < 300 && game.truth().stage != sim::Stage::Playing; ++t)
        world.run(100);
    ASSERT_EQ(game.truth().stage, sim::Stage::Playing);
    world.run(10'000);
    world.loop().onCommand(IDC_AUTOPLAY_BTN);
    ASSERT_FALSE(world.flags().autoPlayOn);
    world.run(2'000);
    ASSERT_TRUE(world.switchOn());
    for (int games = 1; games <= 2; ++games) {
        for (int t = 0; t < 6000 && game.truth().gamesFinished < before + games; ++t)
            world.run(100);
        ASSERT_EQ(game.truth().gamesFinished, before + games);
        world.run(3'000);  // the results screen read, NEXT clicked, the lobby read
        EXPECT_EQ(world.loop().statistics().games, games);
    }
}

// A templates folder whose long bar was cut from plain background (a picture labelled wrongly):
// on the lobby after a game the reader sees the long bar where the page has nothing. Three
// clicks into nothing, then auto-play stops, says which element and what to do, and clicks no
// more.
TEST(KivroPlay, ALongBarCutFromBackgroundStopsAfterThreeClicksOnIt) {
    // The lobby after a game, as the player's simulator will show it: the bar cut from there.
    auto toLobbyAfterAGame = [](sim::Simulator& game) {
        return sim::driveToPlayIdle(game) && sim::startGame(game) &&
               (sim::finishGame(game), sim::driveResultsToLobby(game)) &&
               game.stage() == sim::Stage::LobbyReturn;
    };
    PlayConfig config;
    config.budgetMs = 1;
    config.quiet = true;
    sim::Simulator twin(sim::quietOptions(config.seed));
    ASSERT_TRUE(toLobbyAfterAGame(twin));
    const Point o = twin.origin();
    const Bitmap background = cropBitmap(twin.render(), o.x + 150, o.y - 87, o.x + 363, o.y - 76);
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "kivro-long-bar-from-background";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(writeBmpFile(folder / "240.bmp", background));

    config.templates = folder;
    PlayWorld world(config);
    ASSERT_TRUE(toLobbyAfterAGame(world.sim()));
    world.collectEvents();
    const Checks before = world.checks();  // the player's game
    world.start();
    ASSERT_TRUE(world.flags().autoPlayOn);
    for (int t = 0; t < 300 && world.flags().autoPlayOn; ++t)
        world.run(100);
    EXPECT_FALSE(world.flags().autoPlayOn);
    EXPECT_EQ(world.sim().stage(), sim::Stage::LobbyReturn);
    EXPECT_EQ(world.statusText(),
              "LobbyBar clicked 3 times, nothing changed: recalibrate the templates folder");
    const Checks checks = world.checks();
    EXPECT_EQ(checks.clicks - before.clicks, 3);
    EXPECT_EQ(checks.wrongClicks - before.wrongClicks, 3);  // on nothing
    world.run(20'000);
    EXPECT_EQ(world.checks().clicks, checks.clicks) << "a click after the stop";
    EXPECT_EQ(world.loop().noChangeWatch().stops(), 1);
    EXPECT_FALSE(world.checks().buttonLeftDown);
    std::filesystem::remove_all(folder);
}

// The simulator's second look has the game's geometry and none of its pictures: the built-in
// templates find no game in it, on any screen the simulator passes through while it waits, and
// nothing is clicked.
TEST(KivroPlay, TheSecondLookIsNotFoundWithTheBuiltInTemplates) {
    PlayConfig config;
    config.look = 2;
    config.quiet = true;  // the lobby's bar in its first place
    PlayWorld world(config);
    world.start();
    EXPECT_FALSE(world.flags().autoPlayOn);
    // AutoPlay cannot be switched on, so the page stays on its first screens: the page loading
    // and the overlay over it. A user's clicks take it through title, lobby and play screen.
    int screensSeen = 0;
    sim::Stage last = world.sim().stage();
    auto watch = [&](uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 250) {
            world.run(250);
            EXPECT_FALSE(world.screen().isGameLocated()) << world.screen().screenNumber();
            const int n = world.screen().screenNumber();
            EXPECT_TRUE(n == 0 || n == SCREEN_PAGE || n == SCREEN_OVERLAY) << n;
            EXPECT_EQ(world.screen().screenStateText(), std::string(kElementCount, '.'));
            if (world.sim().stage() != last) ++screensSeen, last = world.sim().stage();
        }
    };
    watch(5000);
    const Rect* buttons[] = {&sim::kContinueButton, &sim::kStartButton, &sim::kJoinBar};
    for (const Rect* b : buttons) {
        sim::clickArt(world.sim(), *b);
        watch(3000);
    }
    EXPECT_EQ(world.sim().stage(), sim::Stage::PlayIdle);
    EXPECT_GE(screensSeen, 4);
    const Checks checks = world.checks();
    EXPECT_EQ(checks.clicks, 3);  // the user's three, none of the assistant's
    EXPECT_EQ(checks.wrongClicks, 0) << (checks.notes.empty() ? "" : checks.notes[0]);
    EXPECT_FALSE(checks.buttonLeftDown);
}

// One misread that nothing contradicts yet is taken into the deal's record (the hand card read
// with another suit); the board read right afterwards contradicts the record. The assistant holds
// back at most two readings and plays on: never does the user have to place the card.
TEST(KivroPlay, OneMisreadInTheDealsRecordHoldsTheAssistantBackBriefly) {
    PlayConfig config;
    config.budgetMs = 1;
    config.quiet = true;
    PlayWorld world(config);
    world.start();
    auto handShown = [&] {
        const sim::GroundTruth t = world.sim().truth();
        return t.screen == SCREEN_PLAY && !t.bonus && t.shows(Element::CardPlaceable) &&
               !t.position.hand.empty() && t.position.hand.front().isKnown() &&
               world.screen().screenNumber() == SCREEN_PLAY &&
               samePosition(world.inputs().currentPosition, t.position) &&
               !world.engine().thinking();
    };
    for (int i = 0; i < 600 && !handShown(); ++i)
        world.run(50);
    ASSERT_TRUE(handShown());
    const card hand = world.inputs().currentPosition.hand.front();
    char other = 0;
    for (char suit : {'H', 'S', 'D', 'C'})
        if (!other && suit != hand.suit &&
            world.engine().dealRecord().entry(card(suit, hand.rank)).place ==
                DealRecord::Place::NotShown)
            other = suit;
    ASSERT_NE(other, 0);
    world.inputs().currentPosition.hand.front().suit = other;
    ASSERT_TRUE(world.engine().observe(world.screen().screenStateText()).empty());
    ASSERT_EQ(world.engine().dealRecord().entry(hand).place, DealRecord::Place::Gone);

    const long clicks = world.checks().clicks;
    for (int i = 0; i < 300; ++i) {
        world.run(100);
        world.userStepsIn(5'000);
    }
    const Checks checks = world.checks();
    EXPECT_GE(checks.heldBack, 1);
    EXPECT_LE(checks.longestHeldBack, 2);
    EXPECT_EQ(checks.gamesHeldForTheUser, 0);
    EXPECT_EQ(checks.userMoves, 0);
    EXPECT_GT(checks.clicks, clicks + 5);
    EXPECT_EQ(checks.wrongClicks, 0);
}

// A reading is held to the truth in everything the assistant acts on: the screen, where the game
// lies, the state text, the count of 21s and the cards. A real reading of the play screen, then
// the same with one thing planted wrong.
TEST(KivroPlay, AReadingDiffersFromTheTruthInEachThingThatIsWrong) {
    PlayConfig config;
    config.budgetMs = 1;
    config.quiet = true;
    PlayWorld world(config);
    world.start();
    auto playBoard = [&] {
        const sim::GroundTruth t = world.sim().truth();
        return t.screen == SCREEN_PLAY && !t.bonus && !t.position.hand.empty() &&
               t.position.hand.front().isKnown() && world.screen().screenNumber() == SCREEN_PLAY &&
               world.screen().screenStateText() == t.stateText &&
               samePosition(world.inputs().currentPosition, t.position);
    };
    for (int i = 0; i < 600 && !playBoard(); ++i)
        world.run(50);
    ASSERT_TRUE(playBoard());
    // Every reading so far was the truth, origins included.
    EXPECT_GT(world.checks().readings, 5);
    EXPECT_EQ(world.checks().misreads, 0) << world.checks().notes.front();

    const sim::GroundTruth truth = world.sim().truth();
    const std::optional<Point> trueOrigin = world.trueOrigin(truth);
    ASSERT_TRUE(trueOrigin);
    const ReadingSeen read{world.screen().screenNumber(), world.screen().getOrigin(),
                           world.screen().screenStateText(), world.inputs().currentPosition,
                           world.inputs().game21s.load()};
    ASSERT_EQ(read.origin, *trueOrigin);

    struct Plant {
        const char* what;
        std::function<void(ReadingSeen&)> plant;
        const char* found;  // the word of the difference, "" for none
    };
    const Plant plants[] = {
        {"nothing", [](ReadingSeen&) {}, ""},
        {"origin one pixel right", [](ReadingSeen& r) { ++r.origin.x; }, " origin "},
        {"origin one pixel up", [](ReadingSeen& r) { --r.origin.y; }, " origin "},
        {"origin one pixel off both ways", [](ReadingSeen& r) { r.origin.x--, r.origin.y++; },
         " origin "},
        {"another screen", [](ReadingSeen& r) { r.screen = SCREEN_PANEL; }, " screen "},
        {"another state text",
         [](ReadingSeen& r) {
             r.text[slot(Element::Next)] = r.text[slot(Element::Next)] == 'X' ? '.' : 'X';
         },
         " text "},
        {"another hand card",
         [](ReadingSeen& r) {
             r.position.hand[0].suit = r.position.hand[0].suit == 'S' ? 'H' : 'S';
         },
         " cards "},
        {"another count of 21s", [](ReadingSeen& r) { ++r.twentyOnes; }, " 21s "},
    };
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.what);
        ReadingSeen planted = read;
        p.plant(planted);
        const std::string wrong = readingDifferences(planted, truth, trueOrigin);
        if (*p.found == 0) {
            EXPECT_EQ(wrong, "");
        } else {
            EXPECT_NE(wrong.find(p.found), std::string::npos) << wrong;
        }
    }
    // Where the page is drawn scaled, page points are not window points: the origin is not
    // compared.
    ReadingSeen offByOne = read;
    ++offByOne.origin.x;
    EXPECT_EQ(readingDifferences(offByOne, truth, std::nullopt), "");
    // Over the overlay the home icon is hidden: the reader keeps its last place.
    sim::GroundTruth overlay = truth;
    overlay.screen = SCREEN_OVERLAY;
    offByOne.screen = SCREEN_OVERLAY;
    EXPECT_EQ(readingDifferences(offByOne, overlay, trueOrigin), "");
}

}  // namespace
}  // namespace kivro::play
