// kivro-play: the whole assistant plays the simulator in one process, on the virtual clock.
//
//   kivro-play [--games N] [--style 0..5|all] [--seed X] [--speed P] [--budget-ms B] [--quiet]
//              [--faults] [--compare] [--jobs J] [--json] [--look L] [--templates DIR]
//              [--perturb shift:N|noise:N|blur:N] [--no-reading-check] [--dpi D]
//
// N games in all, shared evenly by the styles played (the first styles take one more when N does
// not divide).
// Per style it prints the simulator's figures for the games played and the checks: readings
// compared with the simulator's truth (screen, origin, state text, cards, count of 21s), correct
// readings the reading check held back, clicks compared with the engine's choices, games the loop
// counted against games the simulator finished (and their 21s, as the loop read them, against
// the 21s made), a button left down. --compare plays the same
// decks with the engine alone (the self-play) and compares game by game; --faults injects the
// desktop's troubles on a schedule and reports what became of each. --look 2 plays the
// simulator's second look, which only a calibrated --templates folder (kivro-calibrate) reads.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/play_style.h"
#include "faults.h"
#include "play_run.h"
#include "self_play.h"

namespace {

using namespace kivro;
using namespace kivro::play;

[[noreturn]] void usage(const char* message) {
    if (message) std::fprintf(stderr, "kivro-play: %s\n", message);
    std::fprintf(
        message ? stderr : stdout,
        "usage: kivro-play [--games N] [--style 0..5|all] [--seed X] [--speed 1..10]\n"
        "                  [--budget-ms 1..250] [--quiet] [--faults] [--compare] "
        "[--jobs J] [--json]\n"
        "                  [--look 1..2] [--templates DIR]\n"
        "                  [--perturb shift:N|noise:N|blur:N] [--no-reading-check] [--dpi D]\n"
        "  --games N      games in all, shared by the styles (default 6)\n"
        "  --style S      play style 0..5, or all (default)\n"
        "  --seed X       simulator and engine seed (default 1)\n"
        "  --speed P      the assistant's play speed setting (default 1)\n"
        "  --budget-ms B  the engine's thinking budget per phase, virtual ms (default 10)\n"
        "  --quiet        the simulator without tips, pop-ups, bonus rounds, overlays\n"
        "  --faults       inject window and user troubles on a schedule\n"
        "  --compare      play the same decks with the engine alone and compare\n"
        "  --jobs J       styles played side by side on J threads (default 1)\n"
        "  --json         one JSON object on standard output\n"
        "  --look L       the simulator's look: 1 (default) or 2, other pixels, same game\n"
        "  --templates D  a calibrated templates folder (<id>.bmp, glyphs.txt) over the\n"
        "                 built-in pictures and fonts\n"
        "  --perturb P    every captured frame perturbed: shift:N adds N (-255..255) to\n"
        "                 each colour channel, noise:N moves each by up to N (0..255),\n"
        "                 blur:N takes N percent (0..100) from the 3 x 3 mean; seeded\n"
        "  --no-reading-check  act on readings that contradict the game (to measure\n"
        "                 what the check prevents)\n"
        "  --dpi D        the display's resolution, 96..480 (default 96): at 120, 144 or 192\n"
        "                 the assistant zooms the page out to scale 1 first; the game then\n"
        "                 starts open at play\n");
    std::exit(message ? 2 : 0);
}

long number(const char* text, long low, long high, const char* what) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < low || value > high) usage(what);
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    RunOptions options;
    options.games = 6;
    std::vector<int> styles;
    bool json = false;
    int jobs = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") usage(nullptr);
        if (arg == "--json") {
            json = true;
            continue;
        }
        if (arg == "--faults") {
            options.faults = true;
            continue;
        }
        if (arg == "--compare") {
            options.compare = true;
            continue;
        }
        if (arg == "--no-reading-check") {
            options.config.checkReadings = false;
            continue;
        }
        if (arg == "--quiet") {
            options.config.quiet = true;
            continue;
        }
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) usage(("missing value for " + arg).c_str());
        ++i;
        if (arg == "--games") {
            options.games = static_cast<int>(number(value, 1, 1'000'000, "bad --games"));
        } else if (arg == "--style") {
            if (std::strcmp(value, "all") != 0)
                styles.push_back(static_cast<int>(number(value, 0, 5, "bad --style")));
        } else if (arg == "--seed") {
            options.config.seed =
                static_cast<uint32_t>(number(value, 0, 0xffffffffL, "bad --seed"));
        } else if (arg == "--look") {
            options.config.look = static_cast<int>(number(value, 1, 2, "bad --look"));
        } else if (arg == "--templates") {
            options.config.templates = value;
        } else if (arg == "--perturb") {
            const auto p = parsePerturbation(value);
            if (!p) usage("bad --perturb");
            options.config.perturb = *p;
        } else if (arg == "--jobs") {
            jobs = static_cast<int>(number(value, 1, 64, "bad --jobs"));
        } else if (arg == "--speed") {
            options.config.playSpeed = static_cast<int>(number(value, 1, 10, "bad --speed"));
        } else if (arg == "--dpi") {
            options.config.dpi = static_cast<int>(number(value, 96, 480, "bad --dpi"));
        } else if (arg == "--budget-ms") {
            options.config.budgetMs =
                static_cast<uint32_t>(number(value, 1, 250, "bad --budget-ms"));
        } else {
            usage(("unknown option " + arg).c_str());
        }
    }
    if (styles.empty())
        for (int s = 0; s < kPlayStyleCount; ++s)
            styles.push_back(s);

    const bool terminal = isatty(fileno(stderr));
    const int styleCount = static_cast<int>(styles.size());
    std::vector<StyleRun> runs(styles.size());
    std::vector<int> done(styles.size(), 0);
    std::vector<int> share(styles.size());
    for (int i = 0; i < styleCount; ++i)
        share[static_cast<size_t>(i)] =
            options.games / styleCount + (i < options.games % styleCount);
    std::mutex progressMutex;
    auto showProgress = [&](size_t index, int games) {
        if (!terminal) return;
        const std::lock_guard lock(progressMutex);
        done[index] = games;
        int all = 0;
        for (int d : done)
            all += d;
        const int width = 40;
        const int filled = all * width / std::max(1, options.games);
        std::fprintf(stderr, "\r[%.*s%*s] %d/%d games ", filled,
                     "########################################", width - filled, "", all,
                     options.games);
    };
    std::atomic<size_t> next{0};
    std::string failure;
    const auto started = std::chrono::steady_clock::now();
    auto worker = [&] {
        for (size_t i; (i = next++) < styles.size();) {
            if (share[i] == 0) continue;
            RunOptions mine = options;
            mine.config.style = styles[i];
            mine.games = share[i];
            try {
                runs[i] = playStyle(mine, [&, i](int games) { showProgress(i, games); });
            } catch (const std::exception& e) {
                const std::lock_guard lock(progressMutex);
                failure = e.what();
            }
        }
    };
    std::vector<std::thread> threads;
    for (int j = 1; j < jobs; ++j)
        threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads)
        t.join();
    if (terminal) std::fprintf(stderr, "\r%70s\r", "");
    if (!failure.empty()) {
        std::fprintf(stderr, "kivro-play: %s\n", failure.c_str());
        return 1;
    }
    std::erase_if(
        runs, [](const StyleRun& r) { return r.games == 0 && !r.stuck && r.noChangeStops == 0; });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (json)
        printJson(stdout, options, runs, seconds);
    else
        printReport(stdout, options, runs, seconds);
    return allChecksPassed(runs) ? 0 : 1;
}
