// kivro.exe playing turbo21-sim.exe on one desktop, driven as a user drives it (injected clicks
// on its buttons) and watched from outside only: the simulator's event log says what happened to
// the game, kivro's own panes say what it counted.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "desktop_driver.h"
#include "e2e_support.h"

namespace kivro::demo {
namespace {

DWORD gdiObjects(const Program& p) {
    return GetGuiResources(p.process(), GR_GDIOBJECTS);
}

// A plain window that counts the clicks it receives: it stands where the game was.
struct Sentinel {
    static LRESULT CALLBACK proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN) ++clicks;
        return DefWindowProcA(w, m, wp, lp);
    }
    static inline int clicks = 0;
    HWND window = nullptr;

    explicit Sentinel(RECT at, const char* title = "Sentinel") {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KivroE2eSentinel";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RegisterClassA(&wc);
        window = CreateWindowExA(0, wc.lpszClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 at.left, at.top, at.right - at.left, at.bottom - at.top, nullptr,
                                 nullptr, wc.hInstance, nullptr);
        SetForegroundWindow(window);
    }
    ~Sentinel() {
        if (window) DestroyWindow(window);
    }
};

// kivro with a fresh settings file, then the simulator beside it, as a user opens the game's page
// with the assistant running: the assistant sees the page load (the home icon it needs to read the
// overlays that follow) and the game window comes to the front.
class E2eTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = uniqueFolder("kivro-e2e");
        const std::string exe = folder + "\\kivro.exe";
        ASSERT_TRUE(CopyFileA(windowsPath(KIVRO_EXE).c_str(), exe.c_str(), FALSE)) << KIVRO_EXE;
        ASSERT_TRUE(writeSettings(folder, 0, 1, true));
        logPath = folder + "\\sim-log.txt";
        ASSERT_TRUE(kivro.start(exe, {}, folder));
        window = KivroWindow(kivro.findWindow(kKivroTitle, {}, kStartMs));
        ASSERT_TRUE(window.valid()) << "kivro shows no window";
        startSim(7);
        ASSERT_TRUE(monitoringSteadily()) << "status: " << window.pane(0);
    }

    void TearDown() override {
        if (kivro.running()) {
            EXPECT_TRUE(kivro.stop()) << "kivro did not close on WM_CLOSE";
        }
        sim.stop();
        EXPECT_FALSE(leftButtonDown()) << "a mouse button was left down";
    }

    void startSim(uint32_t seed, bool atPlay = false) {
        DeleteFileA(logPath.c_str());
        log = SimLog(logPath);
        std::vector<std::string> args = {"--seed", std::to_string(seed), "--log", logPath};
        if (atPlay) args.push_back("--start-at-play");
        ASSERT_TRUE(sim.start(KIVRO_SIM_EXE, args));
        simWindow = sim.findWindow(kSimTitle, kSimClass, kStartMs);
        ASSERT_NE(simWindow, nullptr);
    }

    // The game found and kept for 2 s: while a page loads, its first screen is found and then
    // lost again when an overlay comes over it, until the browser has been measured.
    bool monitoringSteadily() {
        return waitForSteady(window, "Monitoring game...", 2000, kFoundMs);
    }

    bool waitLog(const std::function<bool(const SimTruth&)>& done, DWORD ms) {
        return waitFor([&] { return done(log.update()); }, ms);
    }

    std::string folder, logPath;
    Program sim, kivro;
    HWND simWindow = nullptr;
    KivroWindow window;
    SimLog log{""};
};

TEST_F(E2eTest, AutoPlayPlaysWholeGamesWithNoWrongClickAndCountsThem) {
    const DWORD gdiBefore = gdiObjects(kivro);
    ASSERT_TRUE(window.clickButton(kAutoPlay));
    EXPECT_TRUE(waitFor([&] { return window.query(kQueryAutoPlayOn) == "1"; }, 5000));
    // Switching on lifts the cursor 25 pixels off the button; every click of kivro's puts it back
    // there.
    RECT button;
    ASSERT_TRUE(GetWindowRect(window.button(kAutoPlay), &button));
    const POINT rest{(button.left + button.right) / 2, (button.top + button.bottom) / 2 - 25};

    // One whole game, and the screens after it up to the next game's first card.
    ASSERT_TRUE(waitLog([](const SimTruth& t) { return t.gamesEnded >= 1; }, 15 * 60000))
        << "cards placed: " << log.truth().cardsPlaced;
    const int placedAtEnd = log.truth().cardsPlaced;
    ASSERT_TRUE(
        waitLog([&](const SimTruth& t) { return t.cardsPlaced > placedAtEnd + 2; }, 3 * 60000));
    EXPECT_TRUE(switchAutoPlayOff(window));
    waitFor([] { return false; }, 1500);

    const SimTruth& truth = log.update();
    expectNoWrongClickAndCountsAsTheSimulator(window, truth);
    // At 100 % display scaling the zoom reset finds the page at 100 % and no zoom key follows it.
    EXPECT_TRUE(truth.zooms.empty())
        << "the page zoom was changed to " << truth.zooms.front() << " %";
    EXPECT_FALSE(leftButtonDown());
    // Every click put the cursor back where the user left it.
    POINT now;
    GetCursorPos(&now);
    EXPECT_EQ(now.x, rest.x);
    EXPECT_EQ(now.y, rest.y);
    const DWORD gdiAfter = gdiObjects(kivro);
    EXPECT_LE(gdiAfter, gdiBefore + 8) << "GDI objects grew from " << gdiBefore;
}

TEST_F(E2eTest, PlayHintPlaysExactlyOneCard) {
    // A game already on its play screen, a card in hand, keeps this test short.
    sim.stop();
    startSim(11, true);
    ASSERT_TRUE(monitoringSteadily());
    waitLog([](const SimTruth&) { return false; }, 2000);
    const int placed = log.update().cardsPlaced;

    ASSERT_TRUE(window.clickButton(kShowHint));
    waitFor([] { return false; }, 1500);
    EXPECT_EQ(log.update().cardsPlaced, placed) << "Show Hint must not play";

    ASSERT_TRUE(window.clickButton(kPlayHint));
    ASSERT_TRUE(waitLog([&](const SimTruth& t) { return t.cardsPlaced > placed; }, 30000));
    waitFor([] { return false; }, 5000);
    EXPECT_EQ(log.update().cardsPlaced, placed + 1);
    EXPECT_EQ(log.truth().wrongClicks, 0);
    EXPECT_EQ(window.query(kQueryAutoPlayOn), "0");
}

TEST_F(E2eTest, ACoveringWindowIsPushedBackAndAClosedGameTakesNoClick) {
    ASSERT_TRUE(window.clickButton(kAutoPlay));
    ASSERT_TRUE(waitLog([](const SimTruth& t) { return t.clicks >= 2; }, 60000));

    RECT game;
    ASSERT_TRUE(GetWindowRect(simWindow, &game));
    {
        Sentinel cover(RECT{game.left + 40, game.top + 80, game.left + 500, game.top + 450});
        EXPECT_TRUE(waitFor([&] { return GetForegroundWindow() == simWindow; }, 10000))
            << "the game was not brought back in front";
        EXPECT_EQ(Sentinel::clicks, 0) << "a click landed on the covering window";
    }

    // The game window closes mid-game: no game, no click where it was. (What stands there is
    // too small to be taken for a browser; any window above 450 x 400 would be a candidate.)
    sim.stop();
    Sentinel::clicks = 0;
    Sentinel stand(RECT{game.left, game.top, game.left + 440, game.top + 390}, "Not the game");
    EXPECT_TRUE(waitFor([&] { return window.pane(0) == "Game Not Found"; }, 10000))
        << window.pane(0);
    waitFor([] { return false; }, 3000);
    EXPECT_EQ(Sentinel::clicks, 0);
    EXPECT_EQ(log.update().wrongClicks, 0);
    DestroyWindow(stand.window);
    stand.window = nullptr;

    // Opened again: found again, and auto-play, switched on again, plays.
    startSim(9);
    ASSERT_TRUE(monitoringSteadily());
    if (window.query(kQueryAutoPlayOn) != "1") {
        ASSERT_TRUE(window.clickButton(kAutoPlay));
    }
    EXPECT_TRUE(waitLog([](const SimTruth& t) { return t.clicks >= 2; }, 60000))
        << "status " << window.pane(0) << ", auto-play " << window.query(kQueryAutoPlayOn);
    EXPECT_EQ(log.update().wrongClicks, 0);
}

TEST_F(E2eTest, MonitoringCostsLittleProcessorTime) {
    const double before = kivro.cpuMs();
    const ULONGLONG start = GetTickCount64();
    waitFor([] { return false; }, 60000);
    const double spent = kivro.cpuMs() - before;
    const double elapsed = static_cast<double>(GetTickCount64() - start);
    RecordProperty("cpu_percent", std::to_string(100.0 * spent / elapsed));
    std::printf("monitoring: %.0f ms of processor time in %.0f ms (%.1f %%)\n", spent, elapsed,
                100.0 * spent / elapsed);
    EXPECT_LE(spent, 0.10 * elapsed);
    EXPECT_EQ(window.pane(0), "Monitoring game...");
}

}  // namespace
}  // namespace kivro::demo
