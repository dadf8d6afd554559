// kivro.exe on a desktop at 125 %, 150 % or 200 % display scaling (the Wine prefix's resolution,
// set by the test's registration) beside the simulator's Chrome or Firefox window, which draws its
// page at that scale as the browser does. Where the browser has a zoom step that undoes the
// scaling, kivro zooms the page out to one screen pixel per page pixel by itself and plays a whole
// game with no wrong click, counting what the simulator counted; where it has none (Firefox at 150
// %), kivro says what to do and clicks nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "desktop_driver.h"
#include "e2e_support.h"

namespace kivro::demo {
namespace {

constexpr bool kFirefox = std::string_view(KIVRO_SIM_BROWSER) == "firefox";

class ScaledDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(displayDpi(), KIVRO_DISPLAY_DPI)
            << "the prefix's display resolution did not take";
        folder = uniqueFolder("kivro-scaled");
        const std::string exe = folder + "\\kivro.exe";
        ASSERT_TRUE(CopyFileA(windowsPath(KIVRO_EXE).c_str(), exe.c_str(), FALSE)) << KIVRO_EXE;
        ASSERT_TRUE(writeSettings(folder, 0, 1, true));
        ASSERT_TRUE(kivro.start(exe, {}, folder));
        window = KivroWindow(kivro.findWindow(kKivroTitle, {}, kStartMs));
        ASSERT_TRUE(window.valid()) << "kivro shows no window";
        // The game already open on its play screen, as the user had it before the page was
        // zoomed out: an overlay over a page never seen whole (its home icon hidden) is not read.
        ASSERT_TRUE(sim.start(KIVRO_SIM_EXE, {"--seed", "7", "--log", log.path(), "--browser",
                                              KIVRO_SIM_BROWSER, "--start-at-play"}));
        const HWND simWindow = sim.findWindow(
            kSimTitle, kFirefox ? "MozillaWindowClass" : "Chrome_WidgetWin_1", kStartMs);
        ASSERT_NE(simWindow, nullptr);
        SetForegroundWindow(simWindow);
    }

    void TearDown() override {
        if (kivro.running()) {
            EXPECT_TRUE(kivro.stop()) << "kivro did not close on WM_CLOSE";
        }
        sim.stop();
        EXPECT_FALSE(leftButtonDown()) << "a mouse button was left down";
    }

    // The status, the zooms so far and a picture of the desktop, for a failure's message.
    std::string whatIsShown() {
        const std::string picture = folder + "\\desktop.bmp";
        saveDesktopBmp(picture);
        std::string zooms;
        for (int z : log.update().zooms)
            zooms += " " + std::to_string(z);
        return "status: " + window.pane(0) + "; zooms:" + zooms + "; the desktop in " + picture;
    }

    std::string folder;
    Program kivro, sim;
    KivroWindow window;
    SimLog log{uniqueFolder("kivro-scaled-log") + "\\sim-log.txt"};
};

#if KIVRO_EXPECT_PLAY
TEST_F(ScaledDisplay, KivroZoomsThePageToScaleOneAndPlaysAWholeGame) {
    // The zoom after each Ctrl+Minus from 100 %, down to one screen pixel per page pixel: 80 %
    // at 125 %, 66 2/3 % at 150 %, 50 % at 200 %, along each browser's own steps.
    std::vector<int> zooms = {90, 80};
    if (KIVRO_DISPLAY_DPI == 144) zooms = {90, 80, 75, 67};
    if (KIVRO_DISPLAY_DPI == 192)
        zooms = kFirefox ? std::vector<int>{90, 80, 67, 50} : std::vector<int>{90, 80, 75, 67, 50};
    // Found only once zoomed out: the zoom reset waits 3 s with the game in front.
    ASSERT_TRUE(waitForSteady(window, "Monitoring game...", 2000, kFoundMs + 10000))
        << whatIsShown();
    EXPECT_EQ(log.update().zooms, zooms) << "not zoomed along the browser's steps to scale 1";

    ASSERT_TRUE(window.clickButton(kAutoPlay));
    ASSERT_TRUE(waitFor([&] { return log.update().gamesEnded >= 1; }, 15 * 60000))
        << "cards placed: " << log.truth().cardsPlaced << "; " << whatIsShown();
    EXPECT_TRUE(switchAutoPlayOff(window));
    waitFor([] { return false; }, 1500);

    const SimTruth& truth = log.update();
    expectNoWrongClickAndCountsAsTheSimulator(window, truth);
    EXPECT_EQ(truth.zooms, zooms) << "the zoom changed during play";
}
#else
TEST_F(ScaledDisplay, WithoutAnExactZoomStepKivroSaysWhatToDoAndClicksNothing) {
    const std::string status =
        "Display scaling 150 %: in Firefox's about:config set layout.css.devPixelsPerPx to 1";
    // (The simulator's own clicks through the screens before the play screen are in its log.)
    ASSERT_TRUE(
        waitFor([&] { return log.update().cardsPlaced == 0 && log.truth().clicks > 0; }, kStartMs));
    const int clicksBefore = log.truth().clicks;
    ASSERT_TRUE(waitForSteady(window, status, 2000, kFoundMs)) << whatIsShown();
    // The zoom reset (Ctrl+0) past, and auto-play asked for all the same: still no click.
    waitFor([] { return false; }, 4000);
    ASSERT_TRUE(window.clickButton(kAutoPlay));
    waitFor([] { return false; }, 15000);
    const SimTruth& truth = log.update();
    EXPECT_EQ(truth.clicks, clicksBefore) << "kivro clicked the page";
    EXPECT_EQ(truth.cardsPlaced, 0);
    EXPECT_EQ(window.query(kQueryAutoPlayOn), "0") << "auto-play without a game";
    EXPECT_TRUE(truth.zooms.empty()) << "a zoom step was taken: " << whatIsShown();
    EXPECT_EQ(window.pane(0), status);
}
#endif

}  // namespace
}  // namespace kivro::demo
