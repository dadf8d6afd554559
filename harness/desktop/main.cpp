// kivro-demo: 21 Kivro playing turbo21-sim on one desktop, watched from outside. It starts the
// simulator and kivro.exe side by side, switches auto-play on with a click on the AutoPlay
// button as a user would, photographs the desktop while they play, and when the simulator has
// finished the games asked for, prints kivro's own figures beside the simulator's truth.
//
//   kivro-demo --kivro EXE --sim EXE --out FOLDER [--games N] [--style S] [--seed X]
//              [--speed P] [--shots K] [--minutes M] [--look L]
//
// --look 2 starts the simulator in its second look (turbo21-sim --look), which the built-in
// templates do not match: kivro.exe plays it only with a calibrated templates folder beside it.
//
// Exit code 0 when kivro counted every game the simulator finished and made no wrong click,
// 1 when the figures disagree, 2 on bad options, 3 when a program could not be started.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop_driver.h"

using namespace kivro::demo;

namespace {

constexpr int kAutoPlayButton = 1003;

struct Options {
    std::string kivro, sim, out;
    int games = 3, style = 0, speed = 1, shots = 4, minutes = 20, look = 1;
    unsigned long seed = 1;
};

void usage(FILE* to) {
    std::fputs(
        "usage: kivro-demo --kivro EXE --sim EXE --out FOLDER [--games N] [--style 0-5]\n"
        "                  [--seed X] [--speed 1-10] [--shots K] [--minutes M] [--look 1-2]\n",
        to);
}

bool number(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < low || v > high) return false;
    out = v;
    return true;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage(stdout);
            std::exit(0);
        }
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        long n = 0;
        if (a == "--kivro")
            o.kivro = v;
        else if (a == "--sim")
            o.sim = v;
        else if (a == "--out")
            o.out = v;
        else if (a == "--games" && number(v, 1, 100000, n))
            o.games = static_cast<int>(n);
        else if (a == "--style" && number(v, 0, 5, n))
            o.style = static_cast<int>(n);
        else if (a == "--speed" && number(v, 1, 10, n))
            o.speed = static_cast<int>(n);
        else if (a == "--shots" && number(v, 0, 100, n))
            o.shots = static_cast<int>(n);
        else if (a == "--minutes" && number(v, 1, 10000, n))
            o.minutes = static_cast<int>(n);
        else if (a == "--look" && number(v, 1, 2, n))
            o.look = static_cast<int>(n);
        else if (a == "--seed" && number(v, 0, 2147483647, n))
            o.seed = static_cast<unsigned long>(n);
        else
            return false;
    }
    return !o.kivro.empty() && !o.sim.empty() && !o.out.empty();
}

int firstNumber(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] >= '0' && text[i] <= '9') return std::atoi(text.c_str() + i);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        usage(stderr);
        return 2;
    }
    const std::string out = windowsPath(o.out);
    CreateDirectoryA(out.c_str(), nullptr);
    const std::string runFolder = out + "\\kivro";
    CreateDirectoryA(runFolder.c_str(), nullptr);
    const std::string kivroExe = runFolder + "\\kivro.exe";
    if (!CopyFileA(windowsPath(o.kivro).c_str(), kivroExe.c_str(), FALSE) ||
        !writeSettings(runFolder, o.style, o.speed, true)) {
        std::fprintf(stderr, "kivro-demo: cannot prepare %s (error %lu)\n", runFolder.c_str(),
                     GetLastError());
        return 3;
    }
    const std::string logPath = out + "\\sim-log.txt";
    DeleteFileA(logPath.c_str());

    // kivro first, then the game, as a user opens the page with the assistant running: it sees
    // the page load and the game window comes to the front.
    Program kivro;
    if (!kivro.start(kivroExe, {}, runFolder)) {
        std::fprintf(stderr, "kivro-demo: cannot start %s\n", kivroExe.c_str());
        return 3;
    }
    const KivroWindow window(kivro.findWindow(kKivroTitle, {}, 30000));
    if (!window.valid()) {
        std::fprintf(stderr, "kivro-demo: kivro shows no window\n");
        return 3;
    }
    // On a scaled display kivro zooms the page out once it has found the window: the game is
    // then open on its play screen already, as a user would have it (an overlay over a page kivro
    // never saw whole is not read).
    const int dpi = displayDpi();
    std::vector<std::string> simArgs = {"--seed", std::to_string(o.seed), "--log", logPath,
                                        "--look", std::to_string(o.look)};
    if (dpi != 96) simArgs.push_back("--start-at-play");
    std::printf("display: %d dpi (%d %% scaling)\n", dpi, (dpi * 100 + 48) / 96);
    Program sim;
    if (!sim.start(o.sim, simArgs)) {
        std::fprintf(stderr, "kivro-demo: cannot start %s\n", o.sim.c_str());
        return 3;
    }
    if (!sim.findWindow("Turbo 21 - Pogo Games", "Chrome_WidgetWin_1", 30000)) {
        std::fprintf(stderr, "kivro-demo: the simulator shows no window\n");
        return 3;
    }
    // Let the monitor find the game first, as a user would wait for "Monitoring game...".
    waitForSteady(window, "Monitoring game...", 2000, 30000);
    std::printf("kivro: %s\n", window.pane(0).c_str());
    if (!window.clickButton(kAutoPlayButton)) {
        std::fprintf(stderr, "kivro-demo: cannot press AutoPlay\n");
        return 3;
    }

    SimLog log(logPath);
    const ULONGLONG start = GetTickCount64();
    const ULONGLONG limit = static_cast<ULONGLONG>(o.minutes) * 60000;
    int shots = 0, lastReported = -1;
    ULONGLONG nextShot = start + 5000;
    while (log.update().gamesEnded < o.games && GetTickCount64() - start < limit &&
           kivro.running()) {
        if (shots < o.shots && GetTickCount64() >= nextShot) {
            char name[64];
            std::snprintf(name, sizeof name, "\\desktop-%02d.bmp", ++shots);
            saveDesktopBmp(out + name);
            nextShot += 20000;
        }
        if (log.truth().gamesEnded != lastReported) {
            lastReported = log.truth().gamesEnded;
            std::printf("games finished: %d of %d (%s)\n", lastReported, o.games,
                        window.pane(0).c_str());
            std::fflush(stdout);
        }
        waitFor([] { return false; }, 250);
    }
    const double minutes = static_cast<double>(GetTickCount64() - start) / 60000.0;
    // Switch auto-play off and give a game that just ended time to be counted.
    waitFor([] { return false; }, 1500);
    if (window.query(kQueryAutoPlayOn) == "1") window.clickButton(kAutoPlayButton);
    waitFor([] { return false; }, 1500);
    const SimTruth& truth = log.update();

    const int games = firstNumber(window.pane(2));
    const int perfect = firstNumber(window.pane(5));
    const std::string average = window.query(kQueryAverage21s);
    const std::string best = window.query(kQueryBest21s);
    const bool buttonDown = leftButtonDown();
    kivro.stop();
    sim.stop();

    std::printf("\n%-14s %10s %10s\n", "", "kivro", "simulator");
    std::printf("%-14s %10d %10d\n", "games", games, truth.gamesEnded);
    // kivro shows the average of the games with a 21 as a whole number, the fraction dropped.
    int total = 0, withTwentyOnes = 0;
    for (int n : truth.twentyOnes) {
        total += n;
        withTwentyOnes += n > 0;
    }
    const int shownAverage = withTwentyOnes ? total / withTwentyOnes : 0;
    std::printf("%-14s %10s %10.2f (%d as kivro shows it)\n", "average 21s", average.c_str(),
                truth.average21s(), shownAverage);
    std::printf("%-14s %10s %10d\n", "best", best.c_str(), truth.best21s());
    std::printf("%-14s %10d %10d\n", "perfect", perfect, truth.perfectGames());
    std::printf("%-14s %10s %10d\n", "wrong clicks", "", truth.wrongClicks);
    std::printf("%-14s %10s %10d\n", "clicks", "", truth.clicks);
    std::printf("%-14s %10s %10d\n", "bonus rounds", "", truth.bonusRounds);
    std::printf("page zoom set:");
    for (int z : truth.zooms)
        std::printf(" %d %%", z);
    std::printf("%s\n", truth.zooms.empty() ? " never (100 %)" : "");
    std::printf("button left down: %s; %.1f minutes, %.1f games per minute\n",
                buttonDown ? "yes" : "no", minutes, minutes > 0 ? truth.gamesEnded / minutes : 0.0);
    for (const std::string& line : truth.wrongClickLines)
        std::printf("wrong click: %s\n", line.c_str());
    const bool agree = games == truth.gamesEnded && truth.wrongClicks == 0 && !buttonDown &&
                       truth.gamesEnded >= o.games && std::atoi(average.c_str()) == shownAverage &&
                       std::atoi(best.c_str()) == truth.best21s() &&
                       perfect == truth.perfectGames();
    return agree ? 0 : 1;
}
