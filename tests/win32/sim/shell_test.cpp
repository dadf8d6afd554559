// turbo21-sim as the assistant meets it: the program is started with a seed and an event log,
// its window is found by enumerating the top-level windows (class and title), its page area by
// class among the window's children; then injected clicks and keys drive the game, and the event
// log says what the simulator made of them. A simulator with the same seed, run here, tells where
// the page shows what.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop_driver.h"
#include "imaging/image_files.h"
#include "input/input_primitives.h"
#include "platform/win32/clock_win32.h"
#include "platform/win32/input_device_win32.h"
#include "platform/win32/screen_capture_win32.h"
#include "platform/win32/window_handle_win32.h"
#include "platform/win32/window_manager_win32.h"
#include "sim/event_log.h"
#include "sim/screen_art.h"
#include "sim/sim_driver.h"
#include "sim/sim_page.h"

namespace kivro::test {
namespace {

using demo::waitFor;
using win32::fromHwnd;
using win32::toHwnd;

constexpr char kBrowserClass[] = "Chrome_WidgetWin_1";
constexpr char kPageClass[] = "Chrome_RenderWidgetHostHWND";
constexpr DWORD kStartTimeoutMs = 20000;  // a first Wine process may take a while
constexpr DWORD kReactTimeoutMs = 5000;

// A file name in the temporary folder, with this process's id: `name`-<id>`extension`.
std::string tempFile(const std::string& name, const std::string& extension = ".txt") {
    return demo::tempFolder() + name + '-' + std::to_string(GetCurrentProcessId()) + extension;
}

// One started turbo21-sim; it is closed (and, failing that, ended) when the test ends.
class SimProcess {
  public:
    SimProcess(const std::string& title, const std::vector<std::string>& args)
        : title_(title), logPath_(tempFile("turbo21-sim-log")) {
        DeleteFileA(logPath_.c_str());
        std::vector<std::string> all = {"--title", title, "--log", logPath_};
        all.insert(all.end(), args.begin(), args.end());
        started_ = program_.start(KIVRO_TURBO21_SIM_EXE, all);
    }
    ~SimProcess() {
        program_.stop(kReactTimeoutMs);
        DeleteFileA(logPath_.c_str());
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool started() const { return started_; }
    bool exited(DWORD waitMs) const {
        return WaitForSingleObject(program_.process(), waitMs) == WAIT_OBJECT_0;
    }
    std::optional<DWORD> exitCode() const { return program_.exitCode(); }

    // The top-level window of class Chrome_WidgetWin_1 with our title, as an enumeration of
    // the desktop's windows finds it, once this process shows it.
    HWND findWindow() {
        waitFor(
            [&] {
                for (const WindowHandle w : windows_.topLevelWindows()) {
                    if (windows_.className(w, 100) != kBrowserClass) continue;
                    if (windows_.windowText(w, 250) != title_) continue;
                    if (!windows_.isVisible(w)) continue;
                    DWORD owner = 0;
                    GetWindowThreadProcessId(toHwnd(w), &owner);
                    if (owner != program_.processId()) continue;
                    window_ = toHwnd(w);
                    return true;
                }
                return exited(0);
            },
            kStartTimeoutMs);
        return window_;
    }

    // Its child of class Chrome_RenderWidgetHostHWND.
    HWND findPage() const {
        for (const WindowHandle c : windows_.childWindows(fromHwnd(window_)))
            if (windows_.className(c, 100) == kPageClass) return toHwnd(c);
        return nullptr;
    }

    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        std::ifstream in(logPath_, std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        return lines;
    }
    size_t countLines(const std::string& part) const {
        size_t n = 0;
        for (const std::string& line : logLines())
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }
    // Waits until a log line contains every one of `parts`; that line.
    std::optional<std::string> waitForLine(const std::vector<std::string>& parts) const {
        std::optional<std::string> found;
        waitFor(
            [&] {
                for (const std::string& line : logLines()) {
                    bool all = true;
                    for (const std::string& p : parts)
                        all = all && line.find(p) != std::string::npos;
                    if (all) {
                        found = line;
                        return true;
                    }
                }
                return false;
            },
            kReactTimeoutMs);
        return found;
    }

  private:
    std::string title_;
    std::string logPath_;
    demo::Program program_;
    bool started_ = false;
    HWND window_ = nullptr;
    win32::Win32WindowManager windows_;
};

// A simulator here with the seed the program got, brought to the same place.
sim::SimPage referenceAtPlay(uint32_t seed) {
    sim::SimPage page(sim::SimOptions{.seed = seed}, Size{848, 600});
    EXPECT_TRUE(page.fastForwardToPlay());
    return page;
}

class SimShellTest : public ::testing::Test {
  protected:
    // A left click at a page point, injected as the assistant injects it.
    bool clickPage(HWND window, HWND page, Point at) {
        POINT screen{at.x, at.y};
        RECT outer;
        if (!ClientToScreen(page, &screen) || !GetWindowRect(window, &outer)) return false;
        ClickParams click;
        click.window = fromHwnd(window);
        click.left = screen.x - outer.left;
        click.top = screen.y - outer.top;
        click.right = click.left + 1;
        click.bottom = click.top + 1;
        click.holdTime = 8;
        return clickInRect(ports, click);
    }

    win32::Win32WindowManager windows;
    win32::Win32InputDevice input;
    win32::Win32Clock clock;
    InputPorts ports{windows, input, clock};
};

TEST_F(SimShellTest, FoundByEnumerationAndAClickOnAColumnPlacesTheCard) {
    constexpr uint32_t kSeed = 2024;
    SimProcess sim("Turbo 21 - shell test",
                   {"--seed", std::to_string(kSeed), "--size", "848x600", "--start-at-play"});
    ASSERT_TRUE(sim.started()) << demo::windowsPath(KIVRO_TURBO21_SIM_EXE);
    const HWND window = sim.findWindow();
    ASSERT_NE(window, nullptr) << "no window; exit code " << sim.exitCode().value_or(0);
    const HWND page = sim.findPage();
    ASSERT_NE(page, nullptr);
    RECT client;
    ASSERT_TRUE(GetClientRect(page, &client));
    EXPECT_EQ(client.right - client.left, 848);
    EXPECT_EQ(client.bottom - client.top, 600);

    // The program ran the same simulator: its log so far is the reference's event for event.
    sim::SimPage reference = referenceAtPlay(kSeed);
    std::vector<std::string> expected;
    for (const sim::SimEvent& e : reference.takeNewEvents())
        expected.push_back(sim::formatEvent(e));
    ASSERT_TRUE(sim.waitForLine({"kind=GameStarted"}));
    const std::vector<std::string> before = sim.logLines();
    ASSERT_GE(before.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(before[i], expected[i]) << "line " << i;

    // The top slot of column 2 is its drop point: the card in hand goes there.
    const sim::GroundTruth truth = reference.simulator().truth();
    const card hand = truth.position.hand.at(0);
    const card top = truth.position.columns[2].at(0);
    SetForegroundWindow(window);
    ASSERT_TRUE(clickPage(window, page, Point{top.x, top.y}));
    const std::string handText{hand.rank, hand.suit};
    const auto placed = sim.waitForLine({"kind=CardPlaced", "index=2", "card=" + handText});
    ASSERT_TRUE(placed) << "no card placed on column 2";
    const auto clicked = sim.waitForLine({"kind=Click", "target=Column", "index=2"});
    ASSERT_TRUE(clicked);
    int x = -1, y = -1;
    ASSERT_EQ(std::sscanf(clicked->c_str() + clicked->find("point="), "point=%d,%d", &x, &y), 2);
    EXPECT_NEAR(x, top.x, 1) << *clicked;
    EXPECT_NEAR(y, top.y, 1) << *clicked;

    // Closing the window ends the program normally.
    PostMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(sim.exited(kReactTimeoutMs));
    EXPECT_EQ(sim.exitCode(), std::optional<DWORD>(0));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(SimShellTest, ControlZeroResetsTheStartZoomAndClicksLandAgain) {
    constexpr uint32_t kSeed = 31337;
    SimProcess sim("Turbo 21 - zoom test",
                   {"--seed", std::to_string(kSeed), "--zoom", "150", "--start-at-play"});
    ASSERT_TRUE(sim.started());
    const HWND window = sim.findWindow();
    ASSERT_NE(window, nullptr);
    const HWND page = sim.findPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(sim.waitForLine({"kind=ZoomChanged", "count=150"}));

    const sim::SimPage reference = referenceAtPlay(kSeed);
    const card top = reference.simulator().truth().position.columns[0].at(0);
    // At 150 % the page shows the columns elsewhere: the drop point of 100 % takes no card.
    SetForegroundWindow(window);
    const size_t clicks = sim.countLines("kind=Click");
    ASSERT_TRUE(clickPage(window, page, Point{top.x, top.y}));
    ASSERT_TRUE(waitFor([&] { return sim.countLines("kind=Click") > clicks; }, kReactTimeoutMs));
    for (const std::string& line : sim.logLines())
        EXPECT_EQ(line.find("kind=CardPlaced"), std::string::npos) << line;

    ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == window; }, kReactTimeoutMs));
    sendControlZero(input);
    ASSERT_TRUE(sim.waitForLine({"kind=ZoomChanged", "count=100"})) << "Ctrl+0 did not arrive";
    ASSERT_TRUE(clickPage(window, page, Point{top.x, top.y}));
    EXPECT_TRUE(sim.waitForLine({"kind=CardPlaced", "index=0"}));
}

TEST_F(SimShellTest, ThePageShowsTheSimulatorsPicturePixelForPixel) {
    constexpr uint32_t kSeed = 99;
    SimProcess sim("Turbo 21 - picture test", {"--seed", std::to_string(kSeed), "--start-at-play"});
    ASSERT_TRUE(sim.started());
    const HWND window = sim.findWindow();
    ASSERT_NE(window, nullptr);
    const HWND page = sim.findPage();
    ASSERT_NE(page, nullptr);
    SetForegroundWindow(window);
    // The cursor on a bare corner of the page, here and there, so nothing shows as hovered.
    const Point corner{3, 3};
    POINT screen{corner.x, corner.y};
    ASSERT_TRUE(ClientToScreen(page, &screen));
    moveCursorTo(input, screen.x, screen.y);
    sim::SimPage reference = referenceAtPlay(kSeed);
    reference.simulator().mouseMove(corner);
    const Bitmap expected = reference.simulator().render();

    // As the assistant sees it: a copy of the browser window, the page area cut from it.
    RECT outer{}, area{};
    ASSERT_TRUE(GetWindowRect(window, &outer));
    ASSERT_TRUE(GetWindowRect(page, &area));
    const Rect pageInWindow{area.left - outer.left, area.top - outer.top,
                            area.left - outer.left + 847, area.top - outer.top + 599};
    win32::Win32ScreenCapture capture;
    Bitmap shown;
    const auto shows = [&](const Bitmap& picture) {
        return waitFor(
            [&] {
                bool ok = false;
                shown = capture.copyScreen(fromHwnd(window), pageInWindow, ok);
                return ok && shown == picture;
            },
            kReactTimeoutMs);
    };
    const bool same = shows(expected);
    if (!same) {
        int differ = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                differ += shown.pixel(x, y) != expected.pixel(x, y);
        bool ok = false;
        const Bitmap whole = capture.copyScreen(
            fromHwnd(window),
            Rect{0, 0, outer.right - outer.left - 1, outer.bottom - outer.top - 1}, ok);
        writeBmpFile(tempFile("turbo21-sim-shown", ".bmp"), shown);
        writeBmpFile(tempFile("turbo21-sim-expected", ".bmp"), expected);
        writeBmpFile(tempFile("turbo21-sim-window", ".bmp"), whole);
        ADD_FAILURE() << differ << " page pixels differ; pictures in " << demo::tempFolder();
        return;
    }

    // The cursor on the discard bar lights it, as in the simulator here ...
    const Point bar = sim::artCentre(reference.simulator(), sim::kDiscardBar);
    screen = POINT{bar.x, bar.y};
    ASSERT_TRUE(ClientToScreen(page, &screen));
    moveCursorTo(input, screen.x, screen.y);
    reference.simulator().mouseMove(bar);
    const Bitmap lit = reference.simulator().render();
    ASSERT_FALSE(lit == expected);
    EXPECT_TRUE(shows(lit)) << "the hovered bar does not show";
    // ... and the cursor leaving the window puts it out again.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    moveCursorTo(input, outer.right + 20 < screenWidth ? outer.right + 20 : outer.left - 20,
                 outer.top + 40);
    reference.simulator().mouseMove(Point{-1, -1});
    EXPECT_TRUE(shows(expected)) << "the bar stays lit after the cursor left";
}

TEST_F(SimShellTest, ThePageAreaFollowsTheWindowSize) {
    SimProcess sim("Turbo 21 - size test", {"--seed", "5", "--size", "900x640"});
    ASSERT_TRUE(sim.started());
    const HWND window = sim.findWindow();
    ASSERT_NE(window, nullptr);
    const HWND page = sim.findPage();
    ASSERT_NE(page, nullptr);
    RECT w, p;
    ASSERT_TRUE(GetWindowRect(window, &w));
    ASSERT_TRUE(GetWindowRect(page, &p));
    EXPECT_EQ(p.right - p.left, 900);
    EXPECT_EQ(p.bottom - p.top, 640);
    // As the assistant sizes a browser: the outer size for a page of 848 x 600.
    const int width = (w.right - w.left) - (p.right - p.left) + 848;
    const int height = (w.bottom - w.top) - (p.bottom - p.top) + 600;
    SetWindowPos(window, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    EXPECT_TRUE(waitFor(
        [&] {
            RECT now;
            return GetWindowRect(page, &now) && now.right - now.left == 848 &&
                   now.bottom - now.top == 600;
        },
        kReactTimeoutMs));
    // And the simulator keeps running: the page loads and the intermission shows.
    EXPECT_TRUE(sim.waitForLine({"kind=StageShown", "stage=Intermission"}));
}

TEST_F(SimShellTest, BadOptionsEndTheProgramWithItsCodeAndNoWindow) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--seed", "banana"},
                                                 {"--size", "10x10"},
                                                 {"--zoom", "9000"},
                                                 {"--no-such-option"}}) {
        SimProcess sim("Turbo 21 - bad options", args);
        ASSERT_TRUE(sim.started());
        ASSERT_TRUE(sim.exited(kStartTimeoutMs)) << args[0];
        EXPECT_EQ(sim.exitCode(), std::optional<DWORD>(2)) << args[0];
    }
    // A log that cannot be written: its own code.
    std::string missing = tempFile("no-such-folder");
    missing += "\\x.txt";
    SimProcess sim("Turbo 21 - bad log", {"--log", missing});
    ASSERT_TRUE(sim.started());
    ASSERT_TRUE(sim.exited(kStartTimeoutMs));
    EXPECT_EQ(sim.exitCode(), std::optional<DWORD>(3));
}

}  // namespace
}  // namespace kivro::test
