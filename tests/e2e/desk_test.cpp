// A person at the desk while kivro.exe plays turbo21-sim.exe: they click kivro's own window and
// open and close its Options. kivro is driven and watched from outside only, as in e2e_test.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "desktop_driver.h"
#include "e2e_support.h"

namespace kivro::demo {
namespace {

constexpr int kCollapse = 1006;
constexpr int kProgramOptions = 32771;  // the menu's Options command
// Keep-in-front looks every 500 ms and grants one grace period of 3 s; the rest is the slack of
// a loaded machine.
constexpr DWORD kBackInFrontMs = 500 + 3000 + 1500;
constexpr char kOptionsTitle[] = "Program options";

class DeskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = uniqueFolder("kivro-desk");
        const std::string exe = folder + "\\kivro.exe";
        ASSERT_TRUE(CopyFileA(windowsPath(KIVRO_EXE).c_str(), exe.c_str(), FALSE)) << KIVRO_EXE;
        ASSERT_TRUE(writeSettings(folder, 0, 1, true));
        const std::string logPath = folder + "\\sim-log.txt";
        log = SimLog(logPath);
        ASSERT_TRUE(kivro.start(exe, {}, folder));
        window = KivroWindow(kivro.findWindow(kKivroTitle, {}, kStartMs));
        ASSERT_TRUE(window.valid()) << "kivro shows no window";
        ASSERT_TRUE(sim.start(KIVRO_SIM_EXE, {"--seed", "7", "--log", logPath}));
        simWindow = sim.findWindow(kSimTitle, kSimClass, kStartMs);
        ASSERT_NE(simWindow, nullptr);
        ASSERT_TRUE(waitForSteady(window, "Monitoring game...", 2000, kFoundMs))
            << "status: " << window.pane(0);
    }

    void TearDown() override {
        if (kivro.running()) {
            EXPECT_TRUE(kivro.stop()) << "kivro did not close on WM_CLOSE";
        }
        sim.stop();
        EXPECT_FALSE(leftButtonDown()) << "a mouse button was left down";
    }

    bool waitLog(const std::function<bool(const SimTruth&)>& done, DWORD ms) {
        return waitFor([&] { return done(log.update()); }, ms);
    }

    // Milliseconds until the game window is the foreground window again; none past `ms`.
    std::optional<DWORD> gameBackInFront(DWORD ms) {
        const ULONGLONG start = GetTickCount64();
        if (!waitFor([&] { return GetForegroundWindow() == simWindow; }, ms)) return std::nullopt;
        return static_cast<DWORD>(GetTickCount64() - start);
    }

    // Play goes on: the simulator logs clicks again.
    bool playResumes() {
        const int clicks = log.update().clicks;
        return waitLog([&](const SimTruth& t) { return t.clicks > clicks; }, 15000);
    }

    std::string folder;
    Program sim, kivro;
    HWND simWindow = nullptr;
    KivroWindow window;
    SimLog log{""};
};

TEST_F(DeskTest, ClickingKivroAndUsingItsOptionsPausesPlayOnlyBriefly) {
    ASSERT_TRUE(window.clickButton(kAutoPlay));
    ASSERT_TRUE(waitLog([](const SimTruth& t) { return t.clicks >= 3; }, 60000));

    // A click on Collapse: kivro's window comes in front (first, so that no click of kivro's is
    // under way when the user's lands: kivro clicks nothing while the game is behind).
    SetForegroundWindow(window.handle());
    ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == window.handle(); }, 2000));
    waitFor([] { return false; }, 300);
    ASSERT_TRUE(window.clickButton(kCollapse));
    const std::optional<DWORD> afterCollapse = gameBackInFront(kBackInFrontMs);
    ASSERT_TRUE(afterCollapse.has_value()) << "the game stayed behind kivro's window";
    RecordProperty("back_after_collapse_ms", std::to_string(*afterCollapse));
    EXPECT_TRUE(playResumes()) << "status " << window.pane(0);
    EXPECT_EQ(window.query(kQueryAutoPlayOn), "1");

    // Options from the menu: while the dialog is open it keeps the foreground ...
    PostMessageA(window.handle(), WM_COMMAND, MAKEWPARAM(kProgramOptions, 0), 0);
    HWND options = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            options = FindWindowA(nullptr, kOptionsTitle);
            return options && IsWindowVisible(options) && GetForegroundWindow() == options;
        },
        10000));
    const int clicksWhileOpen = log.update().clicks;
    waitFor([] { return false; }, kBackInFrontMs);
    EXPECT_EQ(GetForegroundWindow(), options) << "the game took the foreground from Options";
    EXPECT_EQ(log.update().clicks, clicksWhileOpen);
    // ... and once OK closes it (the settings saved, the main window activated), the game is in
    // front again within keep-in-front's period and play goes on.
    RECT ok;
    ASSERT_TRUE(GetWindowRect(GetDlgItem(options, IDOK), &ok));
    ASSERT_TRUE(injectClick(POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2}));
    ASSERT_TRUE(waitFor([&] { return !IsWindow(options); }, 5000)) << "Options did not close";
    const std::optional<DWORD> afterOptions = gameBackInFront(kBackInFrontMs);
    ASSERT_TRUE(afterOptions.has_value()) << "the game stayed behind after Options closed";
    RecordProperty("back_after_options_ms", std::to_string(*afterOptions));
    EXPECT_TRUE(playResumes()) << "status " << window.pane(0);

    // The game is played to its end, with no wrong click.
    EXPECT_TRUE(waitLog([](const SimTruth& t) { return t.gamesEnded >= 1; }, 15 * 60000))
        << "cards placed: " << log.truth().cardsPlaced;
    EXPECT_TRUE(switchAutoPlayOff(window));
    expectNoWrongClick(log.update());
    std::printf("game in front again %lu ms after Collapse, %lu ms after Options\n",
                static_cast<unsigned long>(*afterCollapse),
                static_cast<unsigned long>(*afterOptions));
}

}  // namespace
}  // namespace kivro::demo
