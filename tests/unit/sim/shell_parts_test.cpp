// The platform-free parts of turbo21-sim: its command line, its event lines and the page adapter
// over the simulator.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "sim/event_log.h"
#include "sim/shell_options.h"
#include "sim/sim_page.h"

namespace kivro::sim {
namespace {

// Checks the parts around the simulator that need no window: parsing a command line into either
// options or an error, turning events into text lines, writing those lines to a file, and an
// adapter that feeds mouse, keys, time and size into a simulator. The adapter collects the
// simulator's events and hands each batch out once, so tests that care about later events empty it
// first. Expected lines and names are spelled out in full, which makes any change to the log's
// format show up here.
ParsedOptions parse(std::vector<std::string> args) {
    return parseShellOptions(args);
}

TEST(ShellOptionsTest, DefaultsWithoutArguments) {
    const ParsedOptions p = parse({});
    // Stops the test if there are no options, because the lines below dereference them.
    ASSERT_TRUE(p.options);
    EXPECT_EQ(p.options->seed, 1u);
    EXPECT_EQ(p.options->zoomPercent, 100);
    EXPECT_EQ(p.options->pageSize, (Size{848, 600}));
    EXPECT_TRUE(p.options->logPath.empty());
    EXPECT_EQ(p.options->title, kDefaultTitle);
    EXPECT_FALSE(p.options->startAtPlay);
    EXPECT_EQ(p.options->look, 1);
    EXPECT_EQ(p.options->browser, fake::BrowserKind::Chrome);
}

TEST(ShellOptionsTest, EveryOptionSeparatedOrWithEquals) {
    // The seed is 2^32 - 1, the largest an unsigned 32-bit value holds; the next number up is
    // among the bad values below. The arguments mix both spellings of an option and its value.
    const ParsedOptions p = parse({"--seed", "4294967295", "--zoom=150", "--size", "1000x700",
                                   "--log=events.txt", "--title", "Turbo 21 - test",
                                   "--start-at-play", "--look=2", "--browser", "firefox"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->seed, 4294967295u);
    EXPECT_EQ(p.options->zoomPercent, 150);
    EXPECT_EQ(p.options->pageSize, (Size{1000, 700}));
    EXPECT_EQ(p.options->logPath, "events.txt");
    EXPECT_EQ(p.options->title, "Turbo 21 - test");
    EXPECT_TRUE(p.options->startAtPlay);
    EXPECT_EQ(p.options->look, 2);
    EXPECT_EQ(p.options->browser, fake::BrowserKind::Firefox);
}

TEST(ShellOptionsTest, BadValuesAreErrorsWithAMessage) {
    // The cases cover missing and empty values, text after a number, values out of range and
    // numbers too long for any integer type. Names are case-sensitive, so Chrome is refused while
    // firefox is accepted above, and a plain switch such as --start-at-play takes no value.
    const std::vector<std::vector<std::string>> bad = {{"--seed"},
                                                       {"--seed", "banana"},
                                                       {"--seed", "-1"},
                                                       {"--seed", "4294967296"},
                                                       {"--seed", "12x"},
                                                       {"--zoom", "24"},
                                                       {"--zoom", "501"},
                                                       {"--zoom", ""},
                                                       {"--size", "848"},
                                                       {"--size", "10x10"},
                                                       {"--size", "848x600x1"},
                                                       {"--size", "x600"},
                                                       {"--log", ""},
                                                       {"--title="},
                                                       {"--start-at-play=yes"},
                                                       {"--look", "0"},
                                                       {"--look", "3"},
                                                       {"--browser", "Chrome"},
                                                       {"--browser", "explorer"},
                                                       {"--browser"},
                                                       {"--frobnicate"},
                                                       {"seed"},
                                                       {"--size", "99999999999999999999999x1"}};
    for (const auto& args : bad) {
        const ParsedOptions p = parse(args);
        // Failure has to show in both halves of the result: no options at all, and a message to
        // print.
        EXPECT_FALSE(p.options) << args[0];
        EXPECT_FALSE(p.error.empty()) << args[0];
    }
}

TEST(EventLogTest, LinesCarryEveryField) {
    // The fields not set here appear with their defaults, such as -1 for point and element. The
    // card is built suit first but written rank first, so ('H', 'K') becomes KH.
    SimEvent placed;
    placed.timeMs = 2600;
    placed.kind = SimEventKind::CardPlaced;
    placed.stage = Stage::Playing;
    placed.index = 2;
    placed.which = card('H', 'K');
    EXPECT_EQ(formatEvent(placed),
              "t=2600 kind=CardPlaced stage=Playing target=- point=-1,-1 element=-1 index=2 "
              "count=0 card=KH");

    SimEvent click;
    // No card belongs to this event, and its field is still written, as two dots, so the line
    // keeps the same fields.
    click.timeMs = 5;
    click.kind = SimEventKind::Click;
    click.stage = Stage::Title;
    click.target = ClickTarget::Element;
    click.point = Point{400, 321};
    click.element = index(Element::TitleBar);
    EXPECT_EQ(formatEvent(click),
              "t=5 kind=Click stage=Title target=Element point=400,321 element=" +
                  std::to_string(index(Element::TitleBar)) + " index=-1 count=0 card=..");

    SimEvent ended;
    ended.kind = SimEventKind::GameEnded;
    ended.stage = Stage::Playing;
    // The five figures are written in the order of the initialiser, parted by slashes. Only this
    // piece of the line is compared.
    ended.figures = GameFigures{7, 1, 3, 2, 50};
    EXPECT_NE(formatEvent(ended).find(" figures=7/1/3/2/50"), std::string::npos);
}

TEST(EventLogTest, EveryKindStageAndTargetHasItsOwnName) {
    std::vector<std::string> names;
    // The three loops count from 0 to the enumerator named in each, so a value added after that
    // one would not be tested until the bound is moved.
    for (int k = 0; k <= static_cast<int>(SimEventKind::ZoomChanged); ++k)
        names.push_back(eventKindName(static_cast<SimEventKind>(k)));
    for (int s = 0; s <= static_cast<int>(Stage::ReturnOverlay); ++s)
        names.push_back(stageName(static_cast<Stage>(s)));
    for (int t = 0; t <= static_cast<int>(ClickTarget::Ignored); ++t)
        names.push_back(clickTargetName(static_cast<ClickTarget>(t)));
    // All three enums share one list, so a stage may not have the name of an event kind or a click
    // target either. The comparison with Unknown catches a value without a name of its own.
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_NE(names[i], "Unknown");
        for (size_t j = i + 1; j < names.size(); ++j)
            if (names[i] == names[j]) ADD_FAILURE() << "twice: " << names[i];
    }
}

TEST(EventLogTest, TheFileHasOneLinePerEventAsSoonAsItIsWritten) {
    const std::string path = testing::TempDir() + "kivro_event_log_test.txt";
    EventLogFile log;
    ASSERT_TRUE(log.open(path));
    SimEvent shown;
    log.write(shown);
    shown.timeMs = 1500;
    shown.stage = Stage::Intermission;
    log.write(shown);
    // Read while the log is still open: both lines are there.
    std::ifstream in(path, std::ios::binary);
    std::string first, second, third;
    ASSERT_TRUE(std::getline(in, first));
    ASSERT_TRUE(std::getline(in, second));
    // A third line must not exist: two writes give exactly two lines.
    EXPECT_FALSE(std::getline(in, third));
    EXPECT_EQ(first, formatEvent(SimEvent{}));
    EXPECT_EQ(second.rfind("t=1500 kind=StageShown stage=Intermission", 0), 0u) << second;
    // Both the reader and the log are closed before the file is removed, since some platforms
    // refuse to delete an open file.
    in.close();
    log.close();
    std::remove(path.c_str());

    EventLogFile nowhere;
    // The folder does not exist, so opening fails and returns false; the log object stays usable,
    // and writing to it does nothing.
    EXPECT_FALSE(nowhere.open(testing::TempDir() + "no-such-folder/x/events.txt"));
    nowhere.write(shown);  // nothing, no crash
}

TEST(SimPageTest, FastForwardEndsOnAFreshGameReadyForACard) {
    SimPage page(SimOptions{.seed = 77});
    ASSERT_TRUE(page.fastForwardToPlay());
    const GroundTruth truth = page.simulator().truth();
    EXPECT_EQ(truth.stage, Stage::Playing);
    EXPECT_TRUE(truth.shows(Element::CardPlaceable));  // ready for a card
    EXPECT_FALSE(truth.shows(Element::SmallBar));      // no tip
    // Stops the test unless there is exactly one hand card, since the next line reads entry 0.
    ASSERT_EQ(truth.position.hand.size(), 1u);
    EXPECT_TRUE(truth.position.hand[0].isKnown());
    EXPECT_FALSE(page.takeNewEvents().empty());
    EXPECT_TRUE(page.takeNewEvents().empty());  // each event handed out once
}

TEST(SimPageTest, LeftClicksPlaceCardsOtherButtonsDoNothing) {
    SimPage page(SimOptions{.seed = 77});
    ASSERT_TRUE(page.fastForwardToPlay());
    // Drops the events of the fast forward, so that the checks below see just what the mouse
    // causes.
    page.takeNewEvents();
    // The simulator's own truth tells where the first slot of column 1 lies, so the test needs no
    // coordinates of its own.
    const card top = page.simulator().truth().position.columns[1][0];
    const Point drop{top.x, top.y};
    // The right button must leave no event at all, not even a click without a target. The same
    // point is then used with the left button, so the button is the only difference.
    page.mouse(MouseMessage::RightDown, drop);
    page.mouse(MouseMessage::RightUp, drop);
    EXPECT_TRUE(page.takeNewEvents().empty());
    page.mouse(MouseMessage::Move, drop);
    page.mouse(MouseMessage::LeftDown, drop);
    page.mouse(MouseMessage::LeftUp, drop);
    bool placed = false;
    // Looks through all new events, because the placement does not come alone: the click is logged
    // as well.
    for (const SimEvent& e : page.takeNewEvents())
        if (e.kind == SimEventKind::CardPlaced && e.index == 1) placed = true;
    EXPECT_TRUE(placed);
}

TEST(SimPageTest, ControlChordsZoomBareKeysDoNot) {
    SimPage page;
    page.key('0', false);
    page.key(kKeyMinus, false);
    EXPECT_EQ(page.simulator().zoomPercent(), 100);
    // With key, the page learns the state of Ctrl from the key messages themselves, so the press
    // has to come before the chord and the release after it. The second argument is true for a
    // release.
    page.key(0x11, false);  // Ctrl down
    page.key(kKeyPlus, false);
    EXPECT_EQ(page.simulator().zoomPercent(), 110);
    // Releasing the key must not zoom a second time: the percentage stays at 110.
    page.key(kKeyPlus, true);
    page.key(0x11, true);  // Ctrl up
    page.key(kKeyMinus, false);
    EXPECT_EQ(page.simulator().zoomPercent(), 110);
    // With keyDown the caller passes the state of Ctrl, so the chord works although the page last
    // saw Ctrl go up.
    page.keyDown('0', true);
    EXPECT_EQ(page.simulator().zoomPercent(), 100);
    page.keyDown(kKeyAdd, true);
    page.releaseKeys();
    EXPECT_EQ(page.simulator().zoomPercent(), 110);
}

TEST(SimPageTest, DrawFollowsThePageSizeAndTimeOnlyPassesWhenAdvanced) {
    SimPage page;
    Bitmap picture(900, 640);
    // Drawing adopts the size of the bitmap as the page size, as the two sizes checked next show.
    page.draw(picture);
    EXPECT_EQ(page.simulator().pageSize(), (Size{900, 640}));
    EXPECT_EQ(picture.size(), (Size{900, 640}));
    page.resize(Size{0, 0});  // ignored
    EXPECT_EQ(page.simulator().pageSize(), (Size{900, 640}));
    EXPECT_EQ(page.simulator().stage(), Stage::PageLoading);
    // A negative step is dropped, not subtracted. If it counted, -5 + 1499 + 1 would give 1495 and
    // the page would still be loading after the last of the three calls.
    page.advance(-5);
    page.advance(1499);
    EXPECT_EQ(page.simulator().stage(), Stage::PageLoading);
    // Loading ends at exactly 1500 ms: one millisecond earlier the stage is still PageLoading.
    page.advance(1);
    EXPECT_EQ(page.simulator().stage(), Stage::Intermission);
    // 2^33 is 8589934592, about four times the largest 32-bit int, so the step has to be taken in
    // without being cut down. The clock must then show the full sum.
    page.advance(int64_t{1} << 33);  // more than one int's worth: no overflow
    EXPECT_EQ(page.simulator().now(), 1500 + (int64_t{1} << 33));
}

}  // namespace
}  // namespace kivro::sim
