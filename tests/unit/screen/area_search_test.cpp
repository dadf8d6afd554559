// The game search pass: the rotation of search areas, the square around the last anchor, the
// screens and their origins, a recalibrated anchor, the fallback screens, a resized window, a
// held mouse button, and a game lost and found again.

#include <gtest/gtest.h>

#include <string>

#include "../settings/temp_folder.h"
#include "imaging/image_files.h"
#include "screen/reader_setup.h"
#include "screen_world.h"
#include "sim/screen_art.h"
#include "sim/sim_driver.h"

namespace kivro {
namespace {

using test::ScreenWorld;
using test::SimBrowser;

TEST(AreaSearch, SixAreasInRotationWhileNotLocated) {
    ScreenWorld w;
    w.window("SomeViewer", "Pictures", {0, 0, 800, 600});
    const Rect expected[] = {
        {0, 0, 400, 300},     {400, 0, 800, 300}, {0, 300, 400, 600},
        {400, 300, 800, 600}, {370, 0, 430, 600}, {0, 270, 800, 330},
    };
    for (int round = 0; round < 2; ++round)
        for (int phase = 1; phase <= 6; ++phase) {
            EXPECT_FALSE(w.screen.findGame());
            EXPECT_EQ(w.screen.area().searchPhase(), phase);
            EXPECT_EQ(w.screen.area().searchRect(), expected[phase - 1]) << "phase " << phase;
        }
}

struct SimDesk {
    ScreenWorld w;
    SimBrowser b;
    explicit SimDesk(uint32_t seed = 7, Point at = {100, 50})
        : b(w.desktop, sim::quietOptions(seed), at) {}
    sim::Simulator& sim() { return b.sim(); }
};

TEST(AreaSearch, ThePlayScreenFromItsAnchorThenOnlyTheSquareAroundIt) {
    SimDesk d;
    d.sim().advance(1500);
    ASSERT_TRUE(sim::driveToPlayIdle(d.sim()));
    ASSERT_TRUE(d.w.locate(SCREEN_PLAY));
    const Point a = d.w.screen.area().anchorPoint();
    EXPECT_EQ(d.w.screen.getOrigin(), (Point{a.x - 241, a.y + 54}));
    EXPECT_EQ(d.w.screen.getOrigin(), d.b.toWindow(d.sim().truth().origin));
    const Point o = d.w.screen.getOrigin();
    EXPECT_EQ(d.w.screen.elementRect(Element::Play),
              (Rect{o.x + 150, o.y + 296, o.x + 373, o.y + 345}));
    EXPECT_EQ(d.w.screen.elementRect(Element::Unused16), (Rect{0, 10, 0, 10}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(d.w.screen.findGame());
        EXPECT_EQ(d.w.screen.area().searchPhase(), 7);
        EXPECT_EQ(d.w.screen.area().searchRect(), (Rect{a.x - 25, a.y - 25, a.x + 25, a.y + 25}));
    }
    EXPECT_EQ(d.w.inputs.screenNumber, SCREEN_PLAY);
}

// A recalibration folder's template takes the place of the built-in one: with the play screen's
// anchor replaced by a picture the page does not show, the same page no longer reads as the
// play screen.
TEST(AreaSearch, ARecalibratedAnchorReplacesTheBuiltInOne) {
    SimDesk d;
    d.sim().advance(1500);
    ASSERT_TRUE(sim::driveToPlayIdle(d.sim()));
    ASSERT_TRUE(d.w.locate(SCREEN_PLAY)) << "the built-in anchor";

    testing::TempFolder folder;
    Bitmap foreign(19, 19);
    foreign.fill(rgb(255, 0, 255));
    ASSERT_TRUE(writeBmpFile(
        folder.path() / (std::to_string(resourceId(TemplateId::PlayRing)) + ".bmp"), foreign));
    ReaderSetup recalibrated(d.w.desktop, d.w.templates, folder.path());
    for (int pass = 0; pass < 8; ++pass) {
        recalibrated.screen.readScreenState();
        EXPECT_NE(recalibrated.screen.screenNumber(), SCREEN_PLAY) << "pass " << pass;
    }
}

TEST(AreaSearch, AGameLostFromTheSquareIsSearchedForEverywhereAgain) {
    // Located on the title, the page moves on to the lobby, whose anchor lies elsewhere: the
    // square finds nothing, and the rotation that follows finds the lobby.
    SimDesk d(8);
    d.w.flags.autoPlayOn = true;  // no page sizing: without it there is no fallback screen
    d.sim().advance(1500);
    sim::clickArt(d.sim(), sim::kContinueButton);
    ASSERT_TRUE(d.w.locate(SCREEN_TITLE));
    ASSERT_TRUE(d.w.screen.findGame());
    ASSERT_EQ(d.w.screen.area().searchPhase(), 7);
    sim::clickArt(d.sim(), sim::kStartButton);
    ASSERT_EQ(d.sim().stage(), sim::Stage::Lobby);
    EXPECT_FALSE(d.w.screen.findGame()) << "the square around the old anchor";
    int phases = 0;
    while (!d.w.screen.findGame() && phases < 6) {
        ++phases;
        EXPECT_GE(d.w.screen.area().searchPhase(), 1);
        EXPECT_LE(d.w.screen.area().searchPhase(), 6);
    }
    EXPECT_TRUE(d.w.screen.isGameLocated());
    EXPECT_EQ(d.w.screen.screenNumber(), SCREEN_LOBBY);
    EXPECT_EQ(d.w.screen.getOrigin(), d.b.toWindow(d.sim().truth().origin));
}

TEST(AreaSearch, AResizedWindowIsSearchedByRotationAgain) {
    SimDesk d(9);
    d.w.flags.autoPlayOn = true;
    d.sim().advance(1500);
    ASSERT_TRUE(sim::driveToPlayIdle(d.sim()));
    ASSERT_TRUE(d.w.locate(SCREEN_PLAY));
    const Rect r = *d.w.desktop.windowRect(d.b.browser.window());
    d.w.desktop.setWindowRect(d.b.browser.window(), {r.left, r.top, r.right + 1, r.bottom});
    d.w.screen.findGame();
    EXPECT_NE(d.w.screen.area().searchPhase(), 7);
    EXPECT_TRUE(d.w.locate(SCREEN_PLAY)) << "and found again";
}

TEST(AreaSearch, AHeldButtonKeepsTheLastAnswerAndTakesNoSnapshot) {
    SimDesk d(10);
    d.sim().advance(1500);
    ASSERT_TRUE(sim::driveToPlayIdle(d.sim()));
    ASSERT_TRUE(d.w.locate(SCREEN_PLAY));
    const std::string before = d.w.screen.screenStateText();
    const int phase = d.w.screen.area().searchPhase();
    const uint8_t* snapshot = d.w.imaging.windowSnapshot().data();
    d.w.desktop.setCursorPos({5, 5});
    d.w.desktop.sendMouse(MouseEvent{0, 0, 0, kMouseLeftDown});
    sim::clickArt(d.sim(), sim::kPlayButton);  // the page changes meanwhile
    EXPECT_TRUE(d.w.screen.findGame());
    EXPECT_EQ(d.w.screen.readScreenState(), before);
    EXPECT_EQ(d.w.screen.area().searchPhase(), phase);
    EXPECT_EQ(d.w.imaging.windowSnapshot().data(), snapshot);
    d.w.desktop.sendMouse(MouseEvent{0, 0, 0, kMouseLeftUp});
    EXPECT_NE(d.w.screen.readScreenState(), before);
}

TEST(AreaSearch, FallbackScreensOnlyInAMeasuredChromeWindow) {
    // Chrome: the page loads (home icon, no anchor) -> screen 11 at the icon; the intermission
    // overlay hides the icon -> screen 12 at its last place.
    SimDesk d(11);
    EXPECT_TRUE(d.w.locate(SCREEN_PAGE, 3));
    const Point icon = d.w.screen.area().homeIconPoint();
    EXPECT_EQ(d.w.screen.getOrigin(), icon);
    EXPECT_EQ(icon, d.b.toWindow(d.sim().truth().origin));
    EXPECT_EQ(d.w.screen.readScreenState(), std::string(kElementCount, '.'));
    d.sim().advance(1500);
    ASSERT_EQ(d.sim().stage(), sim::Stage::Intermission);
    EXPECT_TRUE(d.w.locate(SCREEN_OVERLAY, 1));
    EXPECT_EQ(d.w.screen.getOrigin(), icon);
    EXPECT_EQ(d.w.screen.screenStateText(), d.sim().truth().stateText);

    // The same page in a window of another kind: never located without an anchor.
    ScreenWorld w;
    sim::SimPage page(sim::quietOptions(11));
    test::PaintedWindow painter;
    painter.picture = page.simulator().render();
    painter.at = {8, 85};
    w.window("MozillaWindowClass", "Firefox", {0, 0, 864, 693}, kWsVisible, &painter);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(w.screen.findGame());
    EXPECT_TRUE(w.screen.area().homeIconFound());
}

TEST(AreaSearch, AForeignPageInTheMeasuredWindowReadsNothing) {
    // After the game's page was measured, the browser shows another page: screen 12 around a
    // stale icon point, but nothing on it is taken for a button.
    ScreenWorld w;
    PicturePage foreign;
    fake::Browser browser(w.desktop, foreign, {50, 50}, kGamePageSize, "News");
    Bitmap page(kGamePageSize.width, kGamePageSize.height);
    const Bitmap icon = w.templates.loadBitmap(resourceId(TemplateId::HomeIcon));
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            page.setPixel(x, y,
                          rgb(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 3),
                              static_cast<uint8_t>((x ^ y) & 0xFF)));
    Bitmap withIcon = page.clone();
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            withIcon.setPixel(kGamePageSize.width - 38 + x, 40 + y, icon.pixel(x, y));
    foreign.setPicture(std::move(withIcon));
    ASSERT_TRUE(w.locate(SCREEN_PAGE, 3));
    foreign.setPicture(std::move(page));
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(w.screen.readScreenState(), std::string(kElementCount, '.'));
        EXPECT_EQ(w.screen.screenNumber(), SCREEN_OVERLAY);
    }
}

TEST(AreaSearch, NoWindowForgetsTheOrigin) {
    ScreenWorld w;
    auto d = std::make_unique<SimBrowser>(w.desktop, sim::quietOptions(12));
    d->sim().advance(1500);
    sim::driveToPlayIdle(d->sim());
    ASSERT_TRUE(w.locate(SCREEN_PLAY));
    d.reset();
    EXPECT_FALSE(w.screen.findGame());
    EXPECT_FALSE(w.screen.isGameLocated());
    EXPECT_FALSE(w.screen.hasGameWindow());
    EXPECT_EQ(w.screen.getOrigin(), (Point{0, 0}));
    EXPECT_EQ(w.screen.readScreenState(), std::string(kElementCount, '.'));
}

}  // namespace
}  // namespace kivro
