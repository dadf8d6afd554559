// Stopping auto-play at once, end to end: kivro.exe plays turbo21-sim.exe; the user presses the
// stop key, or throws the mouse into a corner of the screen, and from then on the game takes no
// click while kivro's status says why it stopped.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "desktop_driver.h"
#include "e2e_support.h"

namespace kivro::demo {
namespace {

// kivro with a fresh settings file and the simulator beside it, auto-play switched on and a few
// clicks made.
class StopNowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string folder = uniqueFolder("kivro-stop");
        const std::string exe = folder + "\\kivro.exe";
        ASSERT_TRUE(CopyFileA(windowsPath(KIVRO_EXE).c_str(), exe.c_str(), FALSE)) << KIVRO_EXE;
        ASSERT_TRUE(writeSettings(folder, 0, 1, true));
        const std::string logPath = folder + "\\sim-log.txt";
        log = SimLog(logPath);
        ASSERT_TRUE(kivro.start(exe, {}, folder));
        window = KivroWindow(kivro.findWindow(kKivroTitle, {}, kStartMs));
        ASSERT_TRUE(window.valid()) << "kivro shows no window";
        ASSERT_TRUE(sim.start(KIVRO_SIM_EXE, {"--seed", "5", "--log", logPath}));
        ASSERT_NE(sim.findWindow(kSimTitle, kSimClass, kStartMs), nullptr);
        ASSERT_TRUE(waitForSteady(window, "Monitoring game...", 2000, kFoundMs))
            << "status: " << window.pane(0);
        ASSERT_TRUE(window.clickButton(kAutoPlay));
        ASSERT_TRUE(waitFor([&] { return log.update().clicks >= 3; }, 60000))
            << "status: " << window.pane(0);
    }

    void TearDown() override {
        if (kivro.running()) {
            EXPECT_TRUE(kivro.stop()) << "kivro did not close on WM_CLOSE";
        }
        sim.stop();
        EXPECT_FALSE(leftButtonDown()) << "a mouse button was left down";
    }

    bool autoPlayOff() const { return window.query(kQueryAutoPlayOn) == "0"; }

    // Once auto-play is off: the game takes no further click for `ms`, and the status keeps
    // saying `status`.
    void expectNoClickAfterwards(const std::string& status, DWORD ms = 6000) {
        const int clicks = log.update().clicks;
        waitFor([] { return false; }, ms);
        EXPECT_EQ(log.update().clicks, clicks) << "a click after the stop";
        EXPECT_EQ(window.pane(0), status);
        EXPECT_EQ(window.query(kQueryAutoPlayOn), "0");
        EXPECT_EQ(log.update().wrongClicks, 0);
    }

    Program sim, kivro;
    KivroWindow window;
    SimLog log{""};
};

TEST_F(StopNowTest, TheStopKeyStopsAutoPlayAtOnce) {
    // Wine's X11 keyboard state can lose an injected modifier when the focus moves between
    // windows in the middle of a chord, so the user presses again; each press is a whole chord.
    int presses = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            if (presses < 3 && !autoPlayOff()) {
                ++presses;
                injectChord({VK_CONTROL, VK_MENU, 'H'});
            }
            return waitFor([&] { return autoPlayOff(); }, 1500);
        },
        6000))
        << "status: " << window.pane(0) << ", information: " << window.pane(3);
    std::printf("stopped after %d press(es) of the stop key\n", presses);
    expectNoClickAfterwards("Stopped: Ctrl+Alt+H");
}

TEST_F(StopNowTest, TheMouseThrownIntoACornerStopsAutoPlayAtOnce) {
    // The bottom left corner of the screen the game is on (the only one here). A user keeps
    // pushing: a click in progress gives the cursor back to where it was before it.
    const POINT corner{0, GetSystemMetrics(SM_CYSCREEN) - 1};
    ASSERT_TRUE(waitFor(
        [&] {
            injectMoveTo(corner);
            return autoPlayOff();
        },
        3000))
        << "status: " << window.pane(0);
    expectNoClickAfterwards("Stopped: mouse in corner");
}

}  // namespace
}  // namespace kivro::demo
