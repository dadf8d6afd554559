// Every screen the simulator shows, read with the templates cut from it: the anchor search finds
// the screen and its origin, and the element checks find exactly the elements the page shows.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sim/screen_art.h"
#include "sim/sim_driver.h"
#include "sim_screen.h"

namespace kivro {
namespace {

using sim::quietOptions;
using sim::SimOptions;
using sim::Simulator;
using sim::Stage;
using test::SimScreen;

// Reads the page and compares the reading with the simulator's truth.
void expectReadAsTruth(SimScreen& window, const Simulator& s, const std::string& what) {
    // The picture is taken before the truth and the reading, with no time passing between, so all
    // three describe the same moment.
    window.capture(s);
    const sim::GroundTruth t = s.truth();
    const test::Reading r = window.readScreen();
    EXPECT_EQ(r.screen, t.screen) << what;
    // The simulator gives the origin in page coordinates and the reader in window coordinates,
    // hence the conversion.
    EXPECT_EQ(r.origin, test::toWindow(t.origin)) << what;
    // The text has one character per element, 'X' where it shows and '.' where it does not, so one
    // comparison covers both missed and falsely found elements.
    EXPECT_EQ(r.text, t.stateText) << what;
}

// Reads the page as it is and with the mouse over each art rectangle (the lit shades).
void expectAllShades(SimScreen& window, Simulator& s, const std::string& what,
                     std::initializer_list<Rect> hover) {
    // Parks the mouse in the page corner, away from the buttons, so that the first reading sees
    // the unlit shades. It is parked again at the end, so that the caller's next reading does not
    // inherit a lit button.
    s.mouseMove({1, 1});
    expectReadAsTruth(window, s, what);
    for (const Rect& art : hover) {
        s.mouseMove(sim::artCentre(s, art));
        expectReadAsTruth(window, s, what + " (lit)");
    }
    s.mouseMove({1, 1});
}

// Each test instance gets its own window, kept for the whole test, because the reader carries
// knowledge such as the place of the home icon from one screen to the next.
class Screens : public ::testing::TestWithParam<uint32_t> {
  protected:
    SimScreen window;
};

TEST_P(Screens, FlowFromThePageToTheFirstGame) {
    SimOptions o = quietOptions(GetParam());
    o.tipChance = 1000;
    // Odd seeds put the lobby's bar in the second place and even seeds in the first, so the
    // suite's seeds 1 to 4 cover each place twice.
    o.secondPlaceChance = GetParam() % 2 ? 1000 : 0;
    Simulator s(o);
    expectReadAsTruth(window, s, "page loading");
    s.advance(o.pageLoadMs);
    expectAllShades(window, s, "intermission", {sim::kContinueButton});
    sim::clickArt(s, sim::kContinueButton);
    // The title is animated; stepping by glintMs reads it in three successive frames, each unlit
    // and lit.
    for (int frame = 0; frame < 3; ++frame) {
        expectAllShades(window, s, "title " + std::to_string(frame), {sim::kStartButton});
        s.advance(o.glintMs);
    }
    sim::clickArt(s, sim::kStartButton);
    ASSERT_EQ(s.stage(), Stage::Lobby);
    // Both places are hovered whichever one the seed uses, so one of the readings has the mouse
    // where the bar is not.
    expectAllShades(window, s, "lobby", {sim::kJoinBar, sim::kGoBarSecond});
    sim::clickArt(s, o.secondPlaceChance ? sim::kGoBarSecond : sim::kJoinBar);
    // The lobby may go straight to the idle play screen, so the loading screen is read only if it
    // appears. Half the load time lands in the middle of it, and a full one more is sure to pass
    // its end.
    if (s.stage() == Stage::LobbyLoading) {
        s.advance(o.lobbyLoadMs / 2);
        expectReadAsTruth(window, s, "lobby loading");
        s.advance(o.lobbyLoadMs);
    }
    ASSERT_EQ(s.stage(), Stage::PlayIdle);
    expectAllShades(window, s, "play idle", {sim::kPlayButton});
    sim::clickArt(s, sim::kPlayButton);
    expectReadAsTruth(window, s, "dealing with a tip");
    s.advance(o.dealMs);
    // The tip is read first and dismissed afterwards; only then is the discard bar hovered, with
    // nothing left over the board.
    expectAllShades(window, s, "fresh game with a tip", {sim::kTipPanel});
    sim::dismissPopups(s);
    expectAllShades(window, s, "fresh game", {sim::kDiscardBar});
    sim::clickArt(s, boardSlot(1, 0).rank);
    expectReadAsTruth(window, s, "dealing");
    s.advance(o.dealMs);
    expectReadAsTruth(window, s, "first card placed");
}

TEST_P(Screens, MessageBoxesInBothPlaces) {
    SimOptions o = quietOptions(GetParam());
    o.messageChance = 1000;
    Simulator s(o);
    ASSERT_TRUE(sim::startGame(s));
    // Indexed by message number, 1 or 2. Entry 0 stays unused, because 0 means that no message
    // shows.
    std::array<bool, 3> seen{};
    // Ends once both boxes were seen, after 30 rounds at the latest, or when the game leaves the
    // playing stage. The check after the loop then tells whether both really appeared.
    for (int i = 0; i < 30 && !(seen[1] && seen[2]) && s.stage() == Stage::Playing; ++i) {
        const int m = s.messageShowing();
        if (m) {
            seen[static_cast<size_t>(m)] = true;
            expectAllShades(window, s, "message " + std::to_string(m),
                            {m == 1 ? sim::kOkFirst : sim::kOkSecond});
            // The box must go before the click on the board below, and the wait for dealMs lets
            // the next card become placeable.
            sim::dismissPopups(s);
        }
        s.advance(o.dealMs);
        sim::clickArt(s, boardSlot(i % 4, 0).rank);
    }
    EXPECT_TRUE(seen[1] && seen[2]);
}

TEST_P(Screens, BoardsThroughAGameTheBonusTheResultsAndBackToTheLobby) {
    SimOptions o = quietOptions(GetParam());
    o.bonusChance = 1000;
    o.overlayChance = 1000;
    Simulator s(o);
    ASSERT_TRUE(sim::startGame(s));
    for (int i = 0; s.stage() == Stage::Playing; ++i) {
        // Reads the boards after 0, 9, 18 and so on cards, which samples fuller and emptier
        // columns without searching every board.
        if (i % 9 == 0) expectReadAsTruth(window, s, "board after " + std::to_string(i));
        sim::playCard(s, sim::chooseColumn(s.game()));
    }
    ASSERT_EQ(s.stage(), Stage::Bonus);
    expectAllShades(window, s, "bonus", {sim::kDiscardBar});
    // Here finishGame starts from the bonus round and has to carry the game on to the results.
    sim::finishGame(s);
    ASSERT_EQ(s.stage(), Stage::Results);
    for (int frame = 0; frame < 2; ++frame) {
        expectAllShades(window, s, "results " + std::to_string(frame), {sim::kNextButton});
        s.advance(o.glintMs);
    }
    sim::clickArt(s, sim::kNextButton);
    expectReadAsTruth(window, s, "transition");
    // The screen between NEXT and the overlay lasts transitionMs, so it is read before this step
    // and the overlay after it.
    s.advance(o.transitionMs);
    ASSERT_EQ(s.stage(), Stage::ReturnOverlay);
    expectAllShades(window, s, s.returnSaysBack() ? "back to game" : "continue game",
                    {sim::kReturnButton});
    sim::clickArt(s, sim::kReturnButton);
    ASSERT_EQ(s.stage(), Stage::LobbyReturn);
    expectAllShades(window, s, "lobby with the star", {sim::kGoBar});
}

// The values matter by parity too: the flow test picks the lobby layout from whether the seed is
// odd.
INSTANTIATE_TEST_SUITE_P(Seeds, Screens, ::testing::Values(1u, 2u, 3u, 4u));

// A plain TEST does not use the parameterised fixture, so this test and the ones below make their
// own window.
TEST(Screens, OverlayCaptionsBothRead) {
    // Both captions of the overlay after NEXT, over several games.
    SimScreen window;
    SimOptions o = quietOptions(11);
    o.overlayChance = 1000;
    Simulator s(o);
    bool back = false, cont = false;
    // The caption varies from game to game, so up to twelve games are played until both have been
    // seen; the last check fails if one did not turn up.
    for (int game = 0; game < 12 && !(back && cont); ++game) {
        ASSERT_TRUE(sim::startGame(s));
        // A negative column stands for a discard, as in the result of chooseColumn, so each game
        // runs through its deck quickly.
        while (s.stage() == Stage::Playing)
            sim::playCard(s, -1);
        expectReadAsTruth(window, s, "results");
        sim::clickArt(s, sim::kNextButton);
        s.advance(o.transitionMs);
        ASSERT_EQ(s.stage(), Stage::ReturnOverlay);
        (s.returnSaysBack() ? back : cont) = true;
        // The reader learns where the home icon is from the screens before.
        expectAllShades(window, s, "overlay", {sim::kReturnButton});
        // Leaves the simulator in the lobby, where the next startGame expects it.
        sim::driveResultsToLobby(s);
    }
    EXPECT_TRUE(back && cont);
}

TEST(Screens, AZoomedPageShowsNoTemplateUntilTheZoomIsReset) {
    SimScreen window;
    Simulator s(quietOptions(3));
    ASSERT_TRUE(sim::startGame(s));
    for (int key : {sim::kKeyPlus, sim::kKeyMinus}) {
        // The presses add up, so each key is tried at three zoom levels on its side of 100
        // percent. The reset after the loop lets the second key start from 100 again.
        for (int presses = 1; presses <= 3; ++presses) {
            s.keyDown(key, true);
            window.capture(s);
            const test::Reading r = window.readScreen();
            EXPECT_EQ(r.text, std::string(kElementCount, '.')) << s.zoomPercent();
            EXPECT_NE(r.screen, SCREEN_PLAY) << s.zoomPercent();
            EXPECT_NE(r.screen, SCREEN_PAGE) << s.zoomPercent();  // the home icon scales too
            EXPECT_EQ(s.truth().screen, SCREEN_PLAY);             // although the game still shows
        }
        s.keyDown(sim::kKeyZero, false);  // without Ctrl nothing happens
        EXPECT_NE(s.zoomPercent(), 100);
        s.keyDown(sim::kKeyZero, true);
        EXPECT_EQ(s.zoomPercent(), 100);
        expectReadAsTruth(window, s, "zoom reset");
    }
}

// Plays through the page the way the assistant does: reads the screen, clicks the first element
// it shows in that element's rectangle (as the reading left it), and otherwise drops the hand
// card on a column's top slot or collects a bonus row. Every click must hit what it aimed at.
TEST(Screens, ClicksAtTheReadersRectanglesHitTheirElements) {
    // Gathered over both runs of the outer loop, because no single layout has to offer every
    // element listed at the end.
    std::set<Element> clicked;
    for (int secondPlace : {0, 1000}) {
        SimScreen window;
        SimOptions o;
        o.seed = 77 + static_cast<uint32_t>(secondPlace);
        o.tipChance = 400;
        o.messageChance = 60;
        o.bonusChance = 500;
        o.overlayChance = 500;
        o.secondPlaceChance = secondPlace;
        Simulator s(o);
        // The reader works in window coordinates while the simulator takes clicks in page
        // coordinates, so the page's offset in the window is taken off each target.
        auto toPage = [](Point w) {
            return Point{w.x - test::kPageOffset.x, w.y - test::kPageOffset.y};
        };
        for (int step = 0; step < 700 && s.truth().gamesFinished < 2; ++step) {
            window.capture(s);
            const test::Reading r = window.readScreen();
            // The reading picks the next click, so the test stops at the first wrong one instead
            // of going on with clicks that mean nothing.
            ASSERT_EQ(r.text, s.truth().stateText) << "step " << step;
            auto shows = [&r](Element e) { return r.text[slot(e)] == 'X'; };
            std::optional<Element> element;
            // Takes the shown element with the lowest index. Elements past kLastClickable are not
            // candidates; the board and the bonus rows have their own branches below.
            for (int i = 0; i <= index(kLastClickable) && !element; ++i)
                if (shows(static_cast<Element>(i))) element = static_cast<Element>(i);
            // The index of the first event the click will log. A click on a column can log further
            // events after it, so the last entry would not do.
            const size_t eventsBefore = s.events().size();
            if (element) {
                // The performer clicks anywhere in the rectangle: its corners count as its centre.
                const Rect& place = r.rects[slot(*element)];
                // Right and bottom lie just outside the rectangle, hence the minus 1: with left
                // 100 and width 19, right is 119 and the last pixel is 118.
                const Point at = step % 3 == 0   ? place.centre()
                                 : step % 3 == 1 ? Point{place.left, place.top}
                                                 : Point{place.right - 1, place.bottom - 1};
                s.click(toPage(at));
                clicked.insert(*element);
                ASSERT_GT(s.events().size(), eventsBefore);
                const sim::SimEvent& e = s.events()[eventsBefore];
                EXPECT_EQ(e.target, sim::ClickTarget::Element) << "step " << step;
                // On the lobby NEXT is read on the panel bar, which the page takes as that bar.
                const Element hit = *element == Element::Next && r.screen == SCREEN_LOBBY
                                        ? Element::LobbyPanelBar
                                        : *element;
                EXPECT_EQ(e.element, index(hit)) << "step " << step;
            } else if (r.screen == SCREEN_PLAY && shows(Element::BonusBoard)) {
                int row = -1;
                // Finds the first row of 21 still on the table; once none is left, row stays -1
                // and the discard bar is clicked instead.
                for (int i = 0; i < kBonusRows && row < 0; ++i)
                    if (s.bonusRound().rowIsTwentyOne(i)) row = i;
                // Rectangles from the reading are already in window coordinates, whereas layout
                // slots are relative to the origin and have to be shifted by it.
                const Rect target = row < 0 ? r.rects[slot(Element::DiscardBar)]
                                            : offsetRect(bonusSlot(row, 0).rank, r.origin);
                s.click(toPage(target.centre()));
                EXPECT_EQ(s.events()[eventsBefore].target,
                          row < 0 ? sim::ClickTarget::Element : sim::ClickTarget::BonusRow);
            } else if (r.screen == SCREEN_PLAY && shows(Element::CardPlaceable)) {
                // A negative column means that the card is to be discarded, which is logged as an
                // element and not as a column.
                const int c = sim::chooseColumn(s.game());
                const Rect target = c < 0 ? r.rects[slot(Element::DiscardBar)]
                                          : offsetRect(boardSlot(c, 0).rank, r.origin);
                s.click(toPage(target.centre()));
                EXPECT_EQ(s.events()[eventsBefore].target,
                          c < 0 ? sim::ClickTarget::Element : sim::ClickTarget::Column);
            }
            // The clicks that lead through loading or a transition get longer waits. An empty
            // optional equals neither element, so board and bonus clicks fall through to 301.
            s.advance(element == Element::LobbyBar ? 2000 : element == Element::Next ? 1800 : 301);
        }
        EXPECT_EQ(s.truth().gamesFinished, 2);
    }
    for (Element e : {Element::SmallBar, Element::Play, Element::Continue, Element::LobbyBar,
                      Element::TitleBar, Element::LobbyPanelBar, Element::ContinueGame, Element::Ok,
                      Element::OkSecondPlace, Element::Next})
        EXPECT_TRUE(clicked.count(e)) << index(e);
}

TEST(Screens, ALargerPageKeepsTheGameInPlaceAndTheIconAtTheRightEdge) {
    SimScreen window;
    Simulator s(quietOptions(5));
    s.setPageSize({1040, 720});
    expectReadAsTruth(window, s, "page loading");
    // On the loading page the origin hangs on the home icon, which keeps its distance from the
    // right edge: a page 100 pixels wider moves it 100 to the right. In play it is the fixed
    // kPlayOrigin, whatever the size.
    EXPECT_EQ(s.truth().origin.x, 1040 - sim::kHomeIconRightInset + kHomeIconSize / 2);
    s.advance(s.options().pageLoadMs);
    expectReadAsTruth(window, s, "intermission");
    ASSERT_TRUE(sim::startGame(s));
    expectReadAsTruth(window, s, "fresh game");
    EXPECT_EQ(s.truth().origin, sim::kPlayOrigin);
}

}  // namespace
}  // namespace kivro
