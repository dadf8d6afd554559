// A click that changes nothing, end to end: kivro.exe with a templates folder whose long bar was
// cut from plain background plays turbo21-sim.exe. The game itself plays as ever; on the lobby
// after it, the reader sees the long bar where the page has nothing. Three clicks into nothing,
// then auto-play stops with a status that names the element and says what to do, and the game
// takes no click after.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "desktop_driver.h"
#include "e2e_support.h"
#include "imaging/capture.h"
#include "imaging/image_files.h"
#include "sim/sim_driver.h"
#include "sim/simulator.h"

namespace kivro::demo {
namespace {

constexpr char kLongBarInVain[] =
    "LobbyBar clicked 3 times, nothing changed: recalibrate the templates folder";

// The long bar's picture (240.bmp) cut where the lobby after a game shows plain background.
bool writeLongBarFromBackground(const std::string& templates) {
    sim::Simulator twin;
    if (!sim::driveToPlayIdle(twin) || !sim::startGame(twin)) return false;
    sim::finishGame(twin);
    if (!sim::driveResultsToLobby(twin) || twin.stage() != sim::Stage::LobbyReturn) return false;
    const Point o = twin.origin();
    const Bitmap bar = cropBitmap(twin.render(), o.x + 150, o.y - 87, o.x + 363, o.y - 76);
    CreateDirectoryA(templates.c_str(), nullptr);
    return writeBmpFile(std::filesystem::path(templates) / "240.bmp", bar);
}

TEST(NoChangeTest, ALongBarCutFromBackgroundStopsAfterThreeClicksIntoNothing) {
    const std::string folder = uniqueFolder("kivro-no-change");
    const std::string exe = folder + "\\kivro.exe";
    ASSERT_TRUE(CopyFileA(windowsPath(KIVRO_EXE).c_str(), exe.c_str(), FALSE)) << KIVRO_EXE;
    ASSERT_TRUE(writeSettings(folder, 0, 1, true));
    ASSERT_TRUE(writeLongBarFromBackground(folder + "\\templates"));
    const std::string logPath = folder + "\\sim-log.txt";
    SimLog log(logPath);
    Program kivro, sim;
    ASSERT_TRUE(kivro.start(exe, {}, folder));
    KivroWindow window(kivro.findWindow(kKivroTitle, {}, kStartMs));
    ASSERT_TRUE(window.valid()) << "kivro shows no window";
    EXPECT_EQ(window.pane(4), "") << "the folder was not taken whole";
    // A fresh game on the play screen: one game, then its lobby.
    ASSERT_TRUE(sim.start(KIVRO_SIM_EXE, {"--seed", "3", "--log", logPath, "--start-at-play"}));
    ASSERT_NE(sim.findWindow(kSimTitle, kSimClass, kStartMs), nullptr);
    ASSERT_TRUE(waitForSteady(window, "Monitoring game...", 2000, kFoundMs))
        << "status: " << window.pane(0);
    ASSERT_TRUE(window.clickButton(kAutoPlay));
    ASSERT_TRUE(waitFor([&] { return window.query(kQueryAutoPlayOn) == "1"; }, 5000));
    EXPECT_TRUE(waitFor([&] { return window.query(kQueryAutoPlayOn) == "0"; }, 400'000))
        << "status: " << window.pane(0) << ", games: " << log.update().gamesEnded;
    EXPECT_EQ(window.pane(0), kLongBarInVain);
    const SimTruth& truth = log.update();
    EXPECT_EQ(truth.gamesEnded, 1);
    // The three clicks into nothing are the last the game took.
    ASSERT_GE(truth.wrongClickLines.size(), 3u);
    EXPECT_EQ(truth.wrongClicks, static_cast<int>(truth.wrongClickLines.size()));
    const int clicks = truth.clicks;
    waitFor([] { return false; }, 6000);
    EXPECT_EQ(log.update().clicks, clicks) << "a click after the stop";
    EXPECT_EQ(window.pane(0), kLongBarInVain);
    EXPECT_TRUE(kivro.stop()) << "kivro did not close on WM_CLOSE";
    sim.stop();
    EXPECT_FALSE(leftButtonDown()) << "a mouse button was left down";
}

}  // namespace
}  // namespace kivro::demo
