// kivro.exe on a desktop at 125 % or 150 % display scaling (the Wine prefix's resolution, set by
// the test's registration): the simulator's window draws its page at that scale, as a browser
// does, kivro zooms it out to one screen pixel per page pixel by itself and then plays a whole
// game with no wrong click, counting what the simulator counted.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "desktop_driver.h"
#include "e2e_support.h"

namespace kivro::demo {
namespace {

// The zoom after each Ctrl+Minus from 100 % in Chrome, down to one screen pixel per page pixel.
std::vector<int> expectedZooms(int dpi) {
    if (dpi == 120) return {90, 80};
    if (dpi == 144) return {90, 80, 75, 67};
    return {};
}

TEST(ScaledDisplay, KivroZoomsThePageToScaleOneAndPlaysAWholeGame) {
    ASSERT_EQ(displayDpi(), KIVRO_DISPLAY_DPI) << "the prefix's display resolution did not take";
    const std::string folder = uniqueFolder("kivro-scaled");
    const std::string exe = folder + "\\kivro.exe";
    ASSERT_TRUE(CopyFileA(windowsPath(KIVRO_EXE).c_str(), exe.c_str(), FALSE)) << KIVRO_EXE;
    ASSERT_TRUE(writeSettings(folder, 0, 1, true));
    Program kivro, sim;
    ASSERT_TRUE(kivro.start(exe, {}, folder));
    const KivroWindow window(kivro.findWindow(kKivroTitle, {}, kStartMs));
    ASSERT_TRUE(window.valid()) << "kivro shows no window";

    const std::string logPath = folder + "\\sim-log.txt";
    SimLog log(logPath);
    // The game already open on its play screen, as the user had it before the page was zoomed
    // out: an overlay over a page never seen whole (without its home icon) is not read.
    ASSERT_TRUE(sim.start(KIVRO_SIM_EXE, {"--seed", "7", "--log", logPath, "--start-at-play"}));
    ASSERT_NE(sim.findWindow(kSimTitle, kSimClass, kStartMs), nullptr);
    // Found only once zoomed out: the zoom reset waits 3 s with the game in front.
    if (!waitForSteady(window, "Monitoring game...", 2000, kFoundMs + 10000)) {
        const std::string picture = folder + "\\desktop.bmp";
        saveDesktopBmp(picture);
        std::string zooms;
        for (int z : log.update().zooms)
            zooms += " " + std::to_string(z);
        FAIL() << "status: " << window.pane(0) << "; zooms:" << zooms << "; the desktop in "
               << picture;
    }
    EXPECT_EQ(log.update().zooms, expectedZooms(KIVRO_DISPLAY_DPI))
        << "the page was not zoomed along the browser's steps to scale 1";

    ASSERT_TRUE(window.clickButton(kAutoPlay));
    ASSERT_TRUE(waitFor([&] { return log.update().gamesEnded >= 1; }, 15 * 60000))
        << "cards placed: " << log.truth().cardsPlaced << ", status " << window.pane(0);
    PostMessageA(window.handle(), WM_COMMAND, MAKEWPARAM(kAutoPlay, BN_CLICKED),
                 reinterpret_cast<LPARAM>(window.button(kAutoPlay)));
    EXPECT_TRUE(waitFor([&] { return window.query(kQueryAutoPlayOn) == "0"; }, 5000));
    waitFor([] { return false; }, 1500);

    const SimTruth& truth = log.update();
    EXPECT_EQ(truth.wrongClicks, 0);
    for (const std::string& line : truth.wrongClickLines)
        ADD_FAILURE() << "wrong click: " << line;
    EXPECT_EQ(window.pane(2), "Games: " + std::to_string(truth.gamesEnded));
    EXPECT_EQ(window.pane(5), "Perfect: " + std::to_string(truth.perfectGames()));
    EXPECT_EQ(std::atoi(window.query(kQueryBest21s).c_str()), truth.best21s());
    EXPECT_EQ(truth.zooms, expectedZooms(KIVRO_DISPLAY_DPI)) << "the zoom changed during play";
    EXPECT_TRUE(kivro.stop()) << "kivro did not close on WM_CLOSE";
    sim.stop();
    EXPECT_FALSE(leftButtonDown()) << "a mouse button was left down";
}

}  // namespace
}  // namespace kivro::demo
