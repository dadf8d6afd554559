// kivro-selfplay: the engine plays whole games of the model and prints how each style fares.
//
//   kivro-selfplay [--games N] [--style 0..5|all] [--budget-ms MS] [--seed S] [--wall-clock]
//   kivro-selfplay --bench
//
// The thinking budget is counted from the work done (each simulated placement costs a fixed
// slice of virtual time), so the same seed gives the same figures on every machine; with
// --wall-clock each phase runs MS milliseconds of real time instead, as the program does.
// --bench plays the fixed bench (every style, the same decks, seeds and budget) and prints its
// signature, one line: the total of 21s and the hash of the moves. A change to the engine quotes
// it; a change of play that was not meant shows as a different line.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "self_play.h"

namespace {

using namespace kivro;

constexpr const char* kUsage =
    "usage: kivro-selfplay [--games N] [--style 0..5|all] [--budget-ms MS] [--seed S] "
    "[--wall-clock]\n"
    "       kivro-selfplay --bench\n"
    "  --games N       games per style (default 20)\n"
    "  --style S       one play style (0..5) or all of them (default)\n"
    "  --budget-ms MS  thinking time of a phase, 1..250 (default 250)\n"
    "  --seed S        the first deck's seed (default 1)\n"
    "  --wall-clock    think for real time, as the program does, instead of virtual time\n"
    "  --bench         play the fixed bench and print its signature (21s, moves' hash)\n";

[[noreturn]] void usage(const char* message) {
    std::fprintf(stderr, "kivro-selfplay: %s\n%s", message, kUsage);
    std::exit(2);
}

long number(const char* text, long low, long high, const char* what) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < low || value > high) usage(what);
    return value;
}

int bench() {
    const bool terminal = isatty(fileno(stderr));
    const int total = kPlayStyleCount * kBenchGamesPerStyle;
    const BenchSignature signature = playBench([&](int done) {
        if (terminal) std::fprintf(stderr, "\rbench: game %d/%d ", done, total);
    });
    if (terminal) std::fprintf(stderr, "\r%40s\r", "");
    std::printf("bench: 21s %ld moves %016llx\n", signature.twentyOnes,
                static_cast<unsigned long long>(signature.movesHash));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    SelfPlayOptions options;
    std::vector<PlayStyle> styles;
    bool wallClock = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--bench") {
            try {
                return bench();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "kivro-selfplay: %s\n", e.what());
                return 1;
            }
        }
        if (arg == "--wall-clock") {
            wallClock = true;
            continue;
        }
        if (arg != "--games" && arg != "--style" && arg != "--budget-ms" && arg != "--seed")
            usage(("unknown option " + arg).c_str());
        if (!value) usage(("missing value for " + arg).c_str());
        ++i;
        if (arg == "--games") {
            options.games = static_cast<int>(number(value, 1, 1'000'000, "bad --games"));
        } else if (arg == "--style") {
            if (std::strcmp(value, "all") != 0)
                styles.push_back(static_cast<PlayStyle>(number(value, 0, 5, "bad --style")));
        } else if (arg == "--budget-ms") {
            options.budget.phaseMs =
                static_cast<uint32_t>(number(value, 1, 250, "bad --budget-ms"));
        } else if (arg == "--seed") {
            options.seed = static_cast<uint32_t>(number(value, 0, 0xffffffffL, "bad --seed"));
        } else {
            usage(("unknown option " + arg).c_str());
        }
    }
    if (styles.empty())
        for (int s = 0; s < kPlayStyleCount; ++s)
            styles.push_back(static_cast<PlayStyle>(s));
    if (wallClock) options.budget.virtualNsPerPlacement = 0;

    const bool terminal = isatty(fileno(stderr));
    std::printf("%d games per style, seed %u, %u ms a phase (%s)\n", options.games, options.seed,
                options.budget.phaseMs, wallClock ? "wall clock" : "virtual time");
    std::printf("%-16s %6s %8s %5s %8s %7s %6s %9s\n", "style", "games", "avg 21s", "best",
                "perfect", "5-card", "busts", "declines");
    try {
        for (PlayStyle style : styles) {
            const auto caption = kPlayStyleCaptions[static_cast<int>(style)];
            const StyleFigures f = playGames(style, options, [&](int game) {
                if (terminal)
                    std::fprintf(stderr, "\r%.*s: game %d/%d ", static_cast<int>(caption.size()),
                                 caption.data(), game, options.games);
            });
            if (terminal) std::fprintf(stderr, "\r%60s\r", "");
            std::printf("%-16.*s %6d %8.2f %5d %8d %7ld %6ld %9ld\n",
                        static_cast<int>(caption.size()), caption.data(), f.games, f.average21s(),
                        f.best, f.perfect, f.fiveCardClears, f.busts, f.declines);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kivro-selfplay: %s\n", e.what());
        return 1;
    }
    return 0;
}
