// The screen reader on a real desktop: turbo21-sim started at 125 % zoom with a page too wide,
// among other windows (one of an ignored class on top, a small one, a minimised one, one covering
// part of the simulator). The reader picks the simulator, sizes its page, resets its zoom and
// reads the play screen as the simulator has it; a pop-up the browser owns over the drop point
// takes no click; the performer's click places the card, the cursor comes back and no button
// stays down.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "desktop_driver.h"
#include "imaging/bmp_folder_resources.h"
#include "imaging/imaging_context.h"
#include "platform/win32/clock_win32.h"
#include "platform/win32/input_device_win32.h"
#include "platform/win32/screen_capture_win32.h"
#include "platform/win32/window_handle_win32.h"
#include "platform/win32/window_manager_win32.h"
#include "screen/game_layout.h"
#include "screen/game_screen.h"
#include "screen/reader_setup.h"
#include "sim/sim_page.h"

namespace kivro::test {
namespace {

using demo::waitFor;
using demo::windowsPath;
using win32::fromHwnd;
using win32::toHwnd;

constexpr uint32_t kSeed = 4242;
constexpr DWORD kStartTimeoutMs = 20000;

// turbo21-sim with an event log; closed (or ended) at the end of the test.
class SimProcess {
  public:
    explicit SimProcess(const std::vector<std::string>& args)
        : log_(demo::tempFolder() + "screen-wine-" + std::to_string(GetCurrentProcessId()) +
               ".txt") {
        DeleteFileA(log_.c_str());
        std::vector<std::string> all = {"--log", log_};
        all.insert(all.end(), args.begin(), args.end());
        started_ = program_.start(KIVRO_TURBO21_SIM_EXE, all);
    }
    ~SimProcess() {
        program_.stop();
        DeleteFileA(log_.c_str());
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool started() const { return started_; }
    DWORD id() const { return program_.processId(); }
    bool logHas(const std::vector<std::string>& parts) const {
        std::ifstream in(log_, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            bool all = true;
            for (const std::string& p : parts)
                all = all && line.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    HWND window = nullptr;

  private:
    std::string log_;
    demo::Program program_;
    bool started_ = false;
};

// Presses that reached a decoy.
int decoyPresses = 0;

LRESULT CALLBACK decoyProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_LBUTTONDOWN || m == WM_MOUSEACTIVATE) ++decoyPresses;
    if (m == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return DefWindowProcA(w, m, wp, lp);
}

// A window of its own class, destroyed at the end.
class Decoy {
  public:
    Decoy(const char* className, const char* title, RECT r, DWORD style, DWORD exStyle = 0,
          HWND owner = nullptr) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = decoyProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        wc.lpszClassName = className;
        RegisterClassA(&wc);
        window_ =
            CreateWindowExA(exStyle, className, title, style, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~Decoy() {
        if (window_) DestroyWindow(window_);
    }
    Decoy(const Decoy&) = delete;
    Decoy& operator=(const Decoy&) = delete;
    HWND get() const { return window_; }

  private:
    HWND window_ = nullptr;
};

TEST(ScreenOnWine, PicksTheSimulatorAmongDecoysPreparesItReadsItAndPlaysACard) {
    SimProcess sim({"--seed", std::to_string(kSeed), "--size", "1000x600", "--zoom", "125",
                    "--start-at-play", "--title", "Turbo 21 - Pogo Games"});
    ASSERT_TRUE(sim.started());
    win32::Win32WindowManager windows;
    ASSERT_TRUE(waitFor(
        [&] {
            for (WindowHandle w : windows.topLevelWindows()) {
                DWORD owner = 0;
                GetWindowThreadProcessId(toHwnd(w), &owner);
                if (owner == sim.id() && windows.className(w, 100) == "Chrome_WidgetWin_1" &&
                    windows.isVisible(w)) {
                    sim.window = toHwnd(w);
                    return true;
                }
            }
            return false;
        },
        kStartTimeoutMs));
    ASSERT_TRUE(waitFor([&] { return sim.logHas({"kind=GameStarted"}); }, kStartTimeoutMs));
    SetWindowPos(sim.window, nullptr, 30, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT outer;
    GetWindowRect(sim.window, &outer);

    // The decoys, all above the simulator in the z-order; only the last one overlaps it.
    const DWORD plain = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    const LONG below = outer.bottom + 10;
    Decoy minimised("KivroDecoyMinimised", "Minimised", {0, below, 900, below + 700},
                    plain | WS_MINIMIZE);
    Decoy small("KivroDecoySmall", "Small tool", {outer.right + 5, 40, outer.right + 205, 340},
                plain);
    Decoy ignored("WindowsForms10.Window.8.app.0.1", "A Forms program",
                  {0, below, 1000, below + 800}, plain);
    // Over the simulator's toolbar, away from the game and the home icon's strip.
    Decoy cover("KivroDecoyCover", "Cover",
                {outer.right - 330, outer.top, outer.right - 90, outer.top + 60},
                WS_POPUP | WS_VISIBLE);
    ShowWindow(minimised.get(), SW_MINIMIZE);

    win32::Win32ScreenCapture capture;
    win32::Win32InputDevice input;
    win32::Win32Clock clock;
    BmpFolderResources templates(windowsPath(KIVRO_GAME_TEMPLATES_DIR));
    ReaderSetup reader(windows, capture, input, clock, templates);
    GameScreen& screen = reader.screen;
    EngineInputs& inputs = reader.inputs;
    PlayFlags& flags = reader.flags;
    SetForegroundWindow(sim.window);

    // Passes as the monitor runs them, until the page is 848 x 600 at 100 % and read.
    const bool ready = waitFor(
        [&] {
            // The user keeps the browser in front (the window manager may not grant the first
            // request while the decoys appear).
            if (GetForegroundWindow() != sim.window) SetForegroundWindow(sim.window);
            screen.readScreenState();
            RECT client{};
            const HWND page =
                FindWindowExA(sim.window, nullptr, "Chrome_RenderWidgetHostHWND", nullptr);
            GetClientRect(page, &client);
            return screen.screenNumber() == SCREEN_PLAY && screen.isGameLocated() &&
                   client.right == 848 && client.bottom == 600 &&
                   sim.logHas({"kind=ZoomChanged", "count=100"});
        },
        30000);
    RECT client{};
    GetClientRect(FindWindowExA(sim.window, nullptr, "Chrome_RenderWidgetHostHWND", nullptr),
                  &client);
    ASSERT_TRUE(ready) << "screen " << screen.screenNumber() << " located "
                       << screen.isGameLocated() << " window "
                       << (screen.gameWindow() == fromHwnd(sim.window)) << " page " << client.right
                       << "x" << client.bottom << " zoom reset "
                       << sim.logHas({"kind=ZoomChanged", "count=100"}) << " pending "
                       << screen.zoomResetPending() << " foreground "
                       << (GetForegroundWindow() == sim.window);
    EXPECT_EQ(screen.gameWindow(), fromHwnd(sim.window));

    // The same simulator here: what the page shows.
    sim::SimPage reference(sim::SimOptions{.seed = kSeed}, Size{848, 600});
    ASSERT_TRUE(reference.fastForwardToPlay());
    const sim::GroundTruth t = reference.simulator().truth();
    const HWND page = FindWindowExA(sim.window, nullptr, "Chrome_RenderWidgetHostHWND", nullptr);
    POINT pageAt{0, 0};
    ClientToScreen(page, &pageAt);
    GetWindowRect(sim.window, &outer);
    const Point offset{pageAt.x - outer.left, pageAt.y - outer.top};
    // The cursor away from the page, so that nothing shows lit.
    SetCursorPos(outer.right + 50, outer.bottom + 50);
    // A capture taken while the other program repaints its page may miss the anchor for a
    // pass; the next passes find it again, as the monitor's do.
    ASSERT_TRUE(waitFor(
        [&] {
            screen.readScreenState();
            return screen.screenNumber() == SCREEN_PLAY && screen.isGameLocated() &&
                   screen.screenStateText() == t.stateText;
        },
        5000))
        << screen.screenNumber() << " " << screen.screenStateText();
    EXPECT_EQ(screen.getOrigin(), (Point{t.origin.x + offset.x, t.origin.y + offset.y}));
    EXPECT_EQ(screen.screenStateText(), t.stateText);
    const mainType& p = inputs.currentPosition;
    ASSERT_EQ(p.hand.size(), 1u);
    EXPECT_EQ(p.hand[0].rank, t.position.hand[0].rank);
    EXPECT_EQ(p.hand[0].suit, t.position.hand[0].suit);
    for (size_t c = 0; c < 4; ++c) {
        ASSERT_EQ(p.columns[c].size(), 4u);
        for (size_t s = 0; s < 4; ++s)
            EXPECT_EQ(p.columns[c][s].rank, t.position.columns[c][s].rank);
    }
    EXPECT_EQ(inputs.game21s.load(), t.twentyOnes);

    // The performer drops the card on column 2's top slot.
    const card top = p.columns[2][0];
    screen.setResultPointSource([&] { return Point{top.x, top.y}; });
    flags.autoPlayOn = true;
    {
        // A pop-up the browser owns (a notification, a menu) over the drop point: GetParent of
        // it is the browser, but the click would land in the pop-up. Nothing is clicked.
        const POINT at{outer.left + top.x, outer.top + top.y};
        Decoy owned("KivroDecoyOwnedPopup", "", {at.x - 40, at.y - 30, at.x + 60, at.y + 40},
                    WS_POPUP, WS_EX_NOACTIVATE, sim.window);
        ASSERT_NE(owned.get(), nullptr);
        ASSERT_EQ(GetParent(owned.get()), sim.window);
        SetWindowPos(owned.get(), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ASSERT_TRUE(waitFor([&] { return WindowFromPoint(at) == owned.get(); }, 2000));
        if (GetForegroundWindow() != sim.window) SetForegroundWindow(sim.window);
        ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == sim.window; }, 2000));
        decoyPresses = 0;
        screen.performMoves({kMoveDropCard});
        waitFor([] { return false; }, 500);
        EXPECT_EQ(decoyPresses, 0);
        EXPECT_FALSE(sim.logHas({"kind=CardPlaced"}));
    }
    POINT before;
    GetCursorPos(&before);
    ASSERT_TRUE(screen.isGameInForeground());
    screen.performMoves({kMoveDropCard});
    std::string cardPart = "card=";
    cardPart += t.position.hand[0].rank;
    cardPart += t.position.hand[0].suit;
    EXPECT_TRUE(waitFor(
        [&] {
            return sim.logHas({"kind=CardPlaced", "index=2", cardPart});
        },
        5000));
    // Injected moves reach the cursor a moment after they are sent.
    POINT after{};
    EXPECT_TRUE(waitFor(
        [&] {
            GetCursorPos(&after);
            return after.x == before.x && after.y == before.y;
        },
        2000))
        << after.x << "," << after.y << " instead of " << before.x << "," << before.y;
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
}

}  // namespace
}  // namespace kivro::test
