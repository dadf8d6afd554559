// Pictures of the user interface for the documentation, taken from the real program: kivro.exe
// beside turbo21-sim.exe on one screen. The main window monitoring the game (expanded), during
// auto-play, collapsed, the options dialog and About, each cut from the screen into a PNG in the
// folder given. With a picture's name after the folder, only the main window monitoring the game,
// under that name: the pictures at other display resolutions, taken in a Wine prefix at that
// resolution.
//   ui_screenshots KIVRO_EXE SIM_EXE OUT_FOLDER [MAIN_PICTURE]
#include <windows.h>
// (after windows.h)
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/main_view.h"
#include "desktop_driver.h"
#include "imaging/capture.h"
#include "imaging/image_files.h"
#include "lib/png/png_file.h"
#include "resources/resource_ids.h"
#include "ui/main_layout.h"
#include "ui_harness.h"

using namespace kivro;

namespace {

bool shoot(HWND window, const std::string& path) {
    if (!window) {
        std::fprintf(stderr, "ui_screenshots: no window for %s\n", path.c_str());
        return false;
    }
    SetForegroundWindow(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    demo::waitFor([] { return false; }, 300);
    const bool ok = writePngFile(path, test::captureFrame(window));
    std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
    return ok;
}

// The tooltip on show, if one is: a visible top-level window of the tooltip class (every
// program has its own, hidden while nothing is pointed at).
HWND visibleTooltip() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND w, LPARAM out) -> BOOL {
            char name[64] = {};
            GetClassNameA(w, name, sizeof name);
            if (lstrcmpiA(name, TOOLTIPS_CLASSA) != 0 || !IsWindowVisible(w)) return TRUE;
            *reinterpret_cast<HWND*>(out) = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The main window with a tooltip it shows: the window and the tooltip cut from the screen.
bool shootWithTip(HWND window, const std::string& path) {
    HWND tip = nullptr;
    demo::waitFor([&] { return (tip = visibleTooltip()) != nullptr; }, 5000);
    demo::waitFor([] { return false; }, 300);  // drawn
    RECT all{};
    GetWindowRect(window, &all);
    if (tip) {
        RECT r{};
        GetWindowRect(tip, &r);
        UnionRect(&all, &all, &r);
    } else {
        std::fprintf(stderr, "ui_screenshots: no tooltip for %s\n", path.c_str());
    }
    const std::string bmp = path + ".bmp";
    if (!demo::saveDesktopBmp(bmp)) return false;
    const Bitmap desktop = readBmpFile(bmp);
    DeleteFileA(bmp.c_str());
    const bool ok = tip && writePngFile(path, cropBitmap(desktop, all.left, all.top, all.right - 1,
                                                         all.bottom - 1));
    std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
    return ok;
}

// The countdown of "Save a picture of the game" in the statistics box, longer than its pane:
// the cursor over the pane shows the whole text in the pane's tooltip.
bool shootCutPane(HWND main, const std::string& path) {
    PostMessageA(main, WM_COMMAND, MAKEWPARAM(ID_HELP_SAVE_PICTURE, 0), 0);
    demo::waitFor([] { return false; }, 300);
    RECT client{};
    GetClientRect(main, &client);
    const BoxRect pane = statusPaneRects(client.right, client.bottom)[PANE_INFO];
    POINT at{(pane.left + pane.right) / 2, (pane.top + pane.bottom) / 2};
    ClientToScreen(main, &at);
    // Moves of the mouse as a user makes them: the tooltip watches the window's mouse messages.
    // A tooltip missed (the window busy as the mouse came) comes when the mouse comes again.
    for (int attempt = 0; attempt < 3 && !visibleTooltip(); ++attempt) {
        demo::injectMoveTo({at.x - 4, at.y - 40});
        demo::waitFor([] { return false; }, 300);
        demo::injectMoveTo({at.x - 4, at.y});
        demo::waitFor([] { return false; }, 100);
        demo::injectMoveTo(at);
        demo::waitFor([] { return visibleTooltip() != nullptr; }, 2500);
    }
    return shootWithTip(main, path);
}

HWND openDialog(HWND main, int command, const char* title) {
    PostMessageA(main, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    HWND found = nullptr;
    demo::waitFor([&] { return (found = FindWindowA(nullptr, title)) != nullptr; }, 10000);
    // Let it finish drawing: it belongs to another process.
    demo::waitFor([] { return false; }, 1500);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: ui_screenshots KIVRO_EXE SIM_EXE OUT_FOLDER [MAIN_PICTURE]\n");
        return 2;
    }
    // The windows' rectangles in the screen's own pixels, at any display resolution (kivro is
    // DPI-aware; the pictures are cut from the screen where it put its windows).
    SetProcessDPIAware();
    const std::string out = demo::windowsPath(argv[3]);
    CreateDirectoryA(out.c_str(), nullptr);
    const std::string run = demo::tempFolder() + "\\kivro-shots";
    CreateDirectoryA(run.c_str(), nullptr);
    const std::string exe = run + "\\kivro.exe";
    if (!CopyFileA(demo::windowsPath(argv[1]).c_str(), exe.c_str(), FALSE) ||
        !demo::writeSettings(run, 0, 1, true)) {
        std::fprintf(stderr, "ui_screenshots: cannot prepare %s\n", run.c_str());
        return 3;
    }
    demo::Program sim;
    const std::string log = run + "\\sim-log.txt";
    // A picture of the main window alone is taken on a scaled display: the simulator draws its
    // page larger there, as a browser does, and kivro reads it once it has zoomed it out, so the
    // game is open at play already (a screen kivro never saw whole is not read).
    std::vector<std::string> simArgs = {"--seed", "11", "--log", log};
    if (argc > 4) simArgs.push_back("--start-at-play");
    HWND simWindow = nullptr;
    if (!sim.start(demo::windowsPath(argv[2]), simArgs) ||
        !(simWindow = sim.findWindow("Turbo 21 - Pogo Games", "Chrome_WidgetWin_1", 30000))) {
        std::fprintf(stderr, "ui_screenshots: no simulator\n");
        return 3;
    }
    demo::Program kivro;
    if (!kivro.start(exe, {}, run)) return 3;
    const demo::KivroWindow window(kivro.findWindow(demo::kKivroTitle, {}, 30000));
    if (!window.valid()) return 3;
    HWND main = window.handle();
    // The page is zoomed out once the game has been in front a while.
    if (argc > 4) SetForegroundWindow(simWindow);
    int failures = 0;

    // On a scaled display the game is found only once the page is zoomed out (the zoom reset
    // waits 3 s with the game in front), and lost for a moment while it is zoomed.
    const bool monitoring = demo::waitForSteady(window, "Monitoring game...", 2000, 40000);
    demo::waitFor([] { return false; }, 1500);
    if (argc > 4) {
        // The status line shows what kivro made of the game at this resolution, whatever it is.
        if (!monitoring) std::printf("status: %s\n", window.pane(0).c_str());
        failures += !shoot(main, out + "\\" + argv[4]);
        const std::string name = argv[4];
        failures += !shootCutPane(main, out + "\\" + name.substr(0, name.rfind('.')) + "-tip.png");
        kivro.stop();
        sim.stop();
        return failures == 0 ? 0 : 1;
    }
    failures += !shoot(main, out + "\\main-expanded.png");

    window.clickButton(IDC_AUTOPLAY_BTN);
    demo::SimLog simLog(log);
    // A few moves into the second game, so the statistics have a game to show.
    demo::waitFor([&] { return simLog.update().gamesEnded >= 1; }, 400000);
    const int placed = simLog.update().cardsPlaced;
    demo::waitFor([&] { return simLog.update().cardsPlaced >= placed + 10; }, 120000);
    failures += !shoot(main, out + "\\main-playing.png");
    {
        // The whole desktop: the game and the assistant beside it.
        demo::saveDesktopBmp(run + "\\desktop.bmp");
        const Bitmap desktop = readBmpFile(run + "\\desktop.bmp");
        failures += !writePngFile(out + "\\desktop-playing.png", desktop);
    }
    window.clickButton(IDC_AUTOPLAY_BTN);
    demo::waitFor([&] { return window.query(demo::kQueryAutoPlayOn) == "0"; }, 10000);

    window.clickButton(IDC_COLLAPSE_BTN);
    demo::waitFor([] { return false; }, 800);
    failures += !shoot(main, out + "\\main-collapsed.png");
    window.clickButton(IDC_COLLAPSE_BTN);
    demo::waitFor([] { return false; }, 500);

    if (HWND options = openDialog(main, ID_PROGRAM_OPTIONS, "Program options")) {
        failures += !shoot(options, out + "\\options.png");
        PostMessageA(options, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    } else {
        ++failures;
    }
    demo::waitFor([] { return false; }, 500);
    if (HWND about = openDialog(main, ID_HELP_ABOUT, "About 21 Kivro")) {
        failures += !shoot(about, out + "\\about.png");
        PostMessageA(about, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
    } else {
        ++failures;
    }
    demo::waitFor([] { return false; }, 500);
    // Last: the picture's countdown takes the game from the reader for a moment.
    failures += !shootCutPane(main, out + "\\main-tip.png");
    kivro.stop();
    sim.stop();
    return failures == 0 ? 0 : 1;
}
