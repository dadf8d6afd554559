/*
 * Plays one style on a simulated desktop until enough games have ended, then turns the results
 * into text or JSON. playStyle builds a PlayWorld, moves its virtual clock on in 100-ms steps and
 * copies the world's game records and checks into a StyleRun; on request the same decks are also
 * played by the engine without screen or mouse. Both printers work from finished StyleRuns and
 * take their verdict from allChecksPassed, so they cannot disagree. The time limits are in virtual
 * time, so a slow machine does not trip them; wall time is only measured for the report.
 */
#include "play_run.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

#include "base/play_style.h"
#include "self_play.h"

namespace kivro::play {

namespace {

// Virtual time a game may take at most before the run is called stuck.
constexpr uint64_t kMaxVirtualMsPerGame = 20 * 60 * 1000;
// Perturbed frames: how long the user watches a placeable card before playing it by hand.
constexpr uint32_t kUserPatienceMs = 5'000;
// Perturbed frames: a game that takes longer than this ends the run (the game is not found).
constexpr uint64_t kPerturbedMaxMsPerGame = 10 * 60 * 1000;

// Expects run.games to be set already and to be no larger than the world's list of games, since
// both the deck callback and the loop below index that list without a check.
void compareWithSelfPlay(const RunOptions& options, const PlayWorld& world, StyleRun& run) {
    SelfPlayOptions self;
    self.games = run.games;
    self.seed = options.config.seed;
    // The same budget PlayWorld gives its engine. With another one the two sides could decide
    // differently on equal cards, and the comparison would say nothing about the screen reading or
    // the clicks.
    self.budget = ThinkBudget{options.config.budgetMs, 30};
    self.deckFor = [&](int g) { return world.games()[static_cast<size_t>(g)].deck; };
    const uint32_t seed = options.config.seed;
    // PlayWorld seeds its engine by the same function, from the seed, the number of games counted
    // so far and the number of unseen cards. The first game is 0 on both sides, so equal positions
    // draw equal random numbers.
    self.runSeed = [seed](int g, int unseen) { return positionSeed(seed, g, unseen); };
    std::vector<GameResult> results;
    playGames(static_cast<PlayStyle>(run.style), self, {}, &results);
    run.compared = true;
    for (int g = 0; g < run.games; ++g) {
        const GameRecord& a = world.games()[static_cast<size_t>(g)];
        const GameResult& b = results[static_cast<size_t>(g)];
        // A game is equal when four totals match; the single moves are not compared. What the play
        // records as discards, self-play calls declines.
        if (a.twentyOnes == b.twentyOnes && a.fiveCardClears == b.fiveCardClears &&
            a.busts == b.busts && a.discards == b.declines) {
            ++run.equalGames;
            continue;
        }
        char line[200];
        // snprintf cuts a line that would not fit instead of writing past the buffer. Games are
        // numbered from 1 here, while the lists count from 0.
        std::snprintf(line, sizeof line,
                      "game %d: play 21s %d 5-card %d busts %d discards %d / self %d %d %d %d",
                      g + 1, a.twentyOnes, a.fiveCardClears, a.busts, a.discards, b.twentyOnes,
                      b.fiveCardClears, b.busts, b.declines);
        run.differences.push_back(line);
    }
}

}  // namespace

// The order matters: start, play, let the loop catch up, take the counts, switch off, take the
// checks, then compare. Throws std::runtime_error when the game is never found or the total time
// runs out; a perturbed run that gets stuck returns normally with its flag set.
StyleRun playStyle(const RunOptions& options, const std::function<void(int done)>& progress) {
    const auto started = std::chrono::steady_clock::now();
    StyleRun run;
    run.style = options.config.style;
    PlayWorld world(options.config);
    // Declared after the world, so it is destroyed before the world it was built on.
    std::unique_ptr<FaultInjector> faults;
    world.start();
    if (!world.flags().autoPlayOn)
        throw std::runtime_error("the game was never found (status: " + world.statusText() + ")");
    // Taken after the start, so the time spent finding the game counts neither towards the limits
    // nor in virtualMs.
    const uint32_t begin = world.desktop().tickCount();
    // Each style starts at another place in the list, so a short run meets every fault.
    if (options.faults) faults = std::make_unique<FaultInjector>(world, (run.style * 2) % 10);
    // One limit for the whole run, not for each game: 10 games give 12,000,000 ms, or 200 virtual
    // minutes, and a slow game may use what quick ones left over.
    const uint64_t limit = kMaxVirtualMsPerGame * static_cast<uint64_t>(options.games);
    const bool perturbed = options.config.perturb.active();
    size_t reported = 0;
    uint32_t lastGameAt = begin;
    while (static_cast<int>(world.games().size()) < options.games) {
        // Sets a flag instead of throwing, so the figures of the games already played still reach
        // the report. allChecksPassed fails the run because of the flag.
        if (perturbed && world.desktop().tickCount() - lastGameAt > kPerturbedMaxMsPerGame) {
            run.stuck = true;
            break;
        }
        if (world.desktop().tickCount() - begin > limit)
            throw std::runtime_error("no progress: " + std::to_string(world.games().size()) +
                                     " games after " + std::to_string(limit / 60000) +
                                     " virtual minutes");
        // run also collects the simulator's events, so the list of games is up to date for the
        // tests that follow.
        world.run(100);
        if (faults) faults->tick();
        // Stopped for clicks that changed nothing: no game comes any more.
        if (world.loop().noChangeWatch().stops() > 0 && !world.flags().autoPlayOn) {
            // Goes straight into the live checks, past the limit of 12 that the world's own notes
            // keep, so the reason for the stop is reported however many notes came before.
            world.checkState().notes.push_back("stopped: " + world.statusText());
            break;
        }
        // Has to be called at every step: the wait restarts only when a call finds no placeable
        // card or when a click lands. With 100-ms steps, a card left alone is played soon after
        // its 5,000 ms are over.
        if (perturbed) world.userStepsIn(kUserPatienceMs);
        if (world.games().size() != reported) lastGameAt = world.desktop().tickCount();
        if (progress && world.games().size() != reported) {
            reported = world.games().size();
            progress(static_cast<int>(reported));
        }
    }
    // The loop counts a game when it reads the results screen: give it the time to see it.
    for (int i = 0; i < 100 && world.loop().statistics().games < world.gamesFinished(); ++i) {
        // At most 100 steps, so 10 virtual seconds. If the loop has still not seen the last game
        // by then, counted stays below finished and the checks fail.
        world.run(100);
        if (faults) faults->tick();
    }
    // Both counts are read with no virtual time passing between them; otherwise a game ending in
    // between would look like one the loop had missed.
    run.counted = world.loop().statistics().games;
    run.finished = world.gamesFinished();
    // The same command switches auto-play on in PlayWorld::switchOn, so it is sent only while
    // auto-play is on; sent when off, it could start it again.
    if (world.flags().autoPlayOn) world.loop().onCommand(IDC_AUTOPLAY_BTN);
    world.run(1000);
    run.virtualMs = world.desktop().tickCount() - begin;
    run.loopStatistics = world.loop().statistics();
    run.noChangeStops = world.loop().noChangeWatch().stops();
    // A copy, taken after the extra second because checks() also looks at whether the left mouse
    // button is down at this very moment.
    run.checks = world.checks();
    run.counted21s = run.loopStatistics.total21s;
    // Only the games the loop counted are added up, as its own total covers no others. With 9
    // counted and 10 finished, games 0 to 8 are summed, so a late count does not also show up as a
    // wrong number of 21s.
    for (int g = 0; g < run.counted && g < static_cast<int>(world.games().size()); ++g)
        run.finished21s += world.games()[static_cast<size_t>(g)].twentyOnes;

    // The world may hold more games than asked for, or fewer after an early end: 11 played of 10
    // wanted gives 10, and stuck after 4 gives 4. The averages use this number.
    run.games = std::min(options.games, static_cast<int>(world.games().size()));
    for (int g = 0; g < run.games; ++g) {
        const GameRecord& r = world.games()[static_cast<size_t>(g)];
        run.twentyOnes += r.twentyOnes;
        run.best = std::max(run.best, r.twentyOnes);
        run.perfect += r.twentyOnes >= 18 ? 1 : 0;
        run.fiveCardClears += r.fiveCardClears;
        run.busts += r.busts;
        run.discards += r.discards;
        run.bonusRounds += r.bonus ? 1 : 0;
        run.bonusRows += r.bonusCollected;
    }
    if (faults) run.faults = faults->outcomes();
    // Comes after run.games is set and while the world, which owns the decks, still exists.
    if (options.compare) compareWithSelfPlay(options, world, run);
    // Includes building the world and, if asked for, the self-play comparison.
    run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return run;
}

// Unlocated readings and differences from self-play are reported but fail nothing. A card placed
// by the user or a correct reading held back does fail the run, also with perturbed frames. An
// empty list passes.
bool allChecksPassed(const std::vector<StyleRun>& runs) {
    for (const StyleRun& r : runs)
        if (r.stuck || r.checks.misreads || r.checks.wrongClicks || r.checks.buttonLeftDown ||
            r.checks.unsure || r.checks.wrongDecisions || r.checks.userMoves || r.checks.heldBack ||
            r.noChangeStops || r.counted != r.finished || r.counted21s != r.finished21s)
            return false;
    return true;
}

// `seconds` is the wall time the caller measured for all runs together; the wallSeconds of the
// single runs are not used here.
void printReport(std::FILE* out, const RunOptions& options, const std::vector<StyleRun>& runs,
                 double seconds) {
    const PlayConfig& c = options.config;
    std::fprintf(out, "%d games, seed %u, speed %d, %u ms a thinking phase (virtual time)%s%s\n",
                 options.games, c.seed, c.playSpeed, c.budgetMs, c.quiet ? ", quiet simulator" : "",
                 options.faults ? ", faults injected" : "");
    // Printed only when the frames or the reading check differ from a plain run.
    if (c.perturb.active() || !c.checkReadings)
        std::fprintf(out, "frames perturbed: %s; reading check %s\n", describe(c.perturb).c_str(),
                     c.checkReadings ? "on" : "off");
    std::fprintf(out, "%-16s %6s %8s %5s %8s %7s %6s %9s %6s\n", "style", "games", "avg 21s",
                 "best", "perfect", "5-card", "busts", "discards", "bonus");
    for (const StyleRun& r : runs) {
        // The style serves as an index, so it must be a valid one. The caption is printed by its
        // length, and printf wants that length as an int, hence the cast.
        const auto caption = kPlayStyleCaptions[static_cast<size_t>(r.style)];
        std::fprintf(out, "%-16.*s %6d %8.2f %5d %8d %7ld %6ld %9ld %6d\n",
                     static_cast<int>(caption.size()), caption.data(), r.games, r.average21s(),
                     r.best, r.perfect, r.fiveCardClears, r.busts, r.discards, r.bonusRounds);
    }
    std::fprintf(out, "\nchecks\n%-16s %9s %8s %7s %9s %9s %7s %6s %8s %7s %11s %8s\n", "style",
                 "readings", "misreads", "unsure", "wrong dec", "unlocated", "clicks", "wrong",
                 "counted", "finished", "21s counted", "button");
    for (const StyleRun& r : runs) {
        const auto caption = kPlayStyleCaptions[static_cast<size_t>(r.style)];
        // Joined into one text, such as 57/57, so that the pair can be padded as a single column.
        const std::string twentyOnes =
            std::to_string(r.counted21s) + "/" + std::to_string(r.finished21s);
        std::fprintf(out, "%-16.*s %9ld %8ld %7ld %9ld %9ld %7ld %6ld %8d %7d %11s %8s\n",
                     static_cast<int>(caption.size()), caption.data(), r.checks.readings,
                     r.checks.misreads, r.checks.unsure, r.checks.wrongDecisions,
                     r.checks.unlocated, r.checks.clicks, r.checks.wrongClicks, r.counted,
                     r.finished, twentyOnes.c_str(), r.checks.buttonLeftDown ? "DOWN" : "up");
        // The 10 minutes in the text repeat kPerturbedMaxMsPerGame by hand; change both together.
        if (r.checks.userMoves || r.stuck)
            std::fprintf(out, "  %ld cards placed by the user%s\n", r.checks.userMoves,
                         r.stuck ? "; stuck: no game finished for 10 virtual minutes" : "");
        // Perturbed runs get this line even when all its numbers are zero, which shows that
        // nothing was held back.
        if (r.checks.heldBack || c.perturb.active())
            std::fprintf(out,
                         "  %ld correct readings held back (at most %ld in a row), %ld games held "
                         "until the user moved\n",
                         r.checks.heldBack, r.checks.longestHeldBack, r.checks.gamesHeldForTheUser);
        for (const std::string& n : r.checks.notes)
            std::fprintf(out, "  %s\n", n.c_str());
    }
    int noChangeStops = 0;
    for (const StyleRun& r : runs)
        noChangeStops += r.noChangeStops;
    std::fprintf(out, "stops for clicks that changed nothing: %d\n", noChangeStops);
    std::fprintf(out,
                 "(misreads: readings whose screen, origin, state text, cards or count of 21s "
                 "differ from the simulator's)\n");
    long games = 0;
    uint64_t virtualMs = 0;
    for (const StyleRun& r : runs) {
        games += r.games;
        virtualMs += r.virtualMs;
    }
    // 40 games in 20 s make 120 a minute, and 5,400,000 virtual ms make 1.5 hours. The test on
    // seconds avoids a division by zero.
    std::fprintf(out,
                 "\n%ld games in %.1f s of wall time (%.0f games a minute), %.1f virtual hours\n",
                 games, seconds, seconds > 0 ? games * 60.0 / seconds : 0.0,
                 static_cast<double>(virtualMs) / 3'600'000.0);
    for (const StyleRun& r : runs) {
        if (!r.compared) continue;
        const auto caption = kPlayStyleCaptions[static_cast<size_t>(r.style)];
        std::fprintf(out, "self-play on the same decks, %.*s: %d of %d games equal\n",
                     static_cast<int>(caption.size()), caption.data(), r.equalGames, r.games);
        // Shows no more than ten differences; the line above still gives the full count of equal
        // games.
        for (size_t i = 0; i < r.differences.size() && i < 10; ++i)
            std::fprintf(out, "  %s\n", r.differences[i].c_str());
    }
    for (const StyleRun& r : runs) {
        if (r.faults.empty()) continue;
        const auto caption = kPlayStyleCaptions[static_cast<size_t>(r.style)];
        std::fprintf(out, "\nfaults, %.*s\n%-34s %8s %9s %9s %8s %8s %6s %8s  %s\n",
                     static_cast<int>(caption.size()), caption.data(), "fault", "at s", "stopped",
                     "restarted", "resumed", "front", "wrong", "misreads", "status");
        for (const FaultOutcome& f : r.faults) {
            // A negative time means that the event did not happen, and is shown as a dash.
            auto ms = [](int32_t v) {
                return v < 0 ? std::string("-") : std::to_string(v) + " ms";
            };
            // The time of the fault is cut to whole seconds: 12,900 ms prints as 12. The temporary
            // strings behind c_str() live until the call ends, so they must be made inside it.
            std::fprintf(out, "%-34s %8u %9s %9s %8s %8s %6ld %8ld  %s\n", f.name.c_str(),
                         f.at / 1000, f.stopped ? ms(f.stoppedAfterMs).c_str() : "no",
                         f.userRestarted ? "user" : "-", ms(f.resumedAfterMs).c_str(),
                         ms(f.frontAgainAfterMs).c_str(), f.wrongClicks, f.misreads,
                         f.status.c_str());
        }
    }
    std::fprintf(out, "\n%s\n", allChecksPassed(runs) ? "all checks passed" : "CHECKS FAILED");
}

// Writes one object on a single line, without the notes, the self-play differences or the fault
// status texts. Strings are not escaped, so a fault name must contain no quote or backslash.
void printJson(std::FILE* out, const RunOptions& options, const std::vector<StyleRun>& runs,
               double seconds) {
    const PlayConfig& c = options.config;
    std::fprintf(out,
                 "{\"games\":%d,\"seed\":%u,\"speed\":%d,\"budgetMs\":%u,\"quiet\":%s,"
                 "\"faults\":%s,\"wallSeconds\":%.3f,\"passed\":%s,\"styles\":[",
                 options.games, c.seed, c.playSpeed, c.budgetMs, c.quiet ? "true" : "false",
                 options.faults ? "true" : "false", seconds,
                 allChecksPassed(runs) ? "true" : "false");
    for (size_t i = 0; i < runs.size(); ++i) {
        const StyleRun& r = runs[i];
        // The style's object is left open, because the optional members below still have to go
        // into it. The cast to unsigned long long makes virtualMs fit %llu on platforms where
        // uint64_t is another type.
        std::fprintf(
            out,
            "%s{\"style\":%d,\"games\":%d,\"twentyOnes\":%ld,\"average21s\":%.4f,"
            "\"best\":%d,\"perfect\":%d,\"fiveCardClears\":%ld,\"busts\":%ld,"
            "\"discards\":%ld,\"bonusRounds\":%d,\"readings\":%ld,\"misreads\":%ld,"
            "\"unsure\":%ld,\"wrongDecisions\":%ld,\"userMoves\":%ld,\"stuck\":%s,"
            "\"unlocated\":%ld,\"clicks\":%ld,\"wrongClicks\":%ld,\"counted\":%d,"
            "\"finished\":%d,\"counted21s\":%ld,\"finished21s\":%ld,"
            "\"buttonLeftDown\":%s,\"noChangeStops\":%d,\"virtualMs\":%llu,\"heldBack\":%ld,"
            "\"longestHeldBack\":%ld,\"gamesHeldForTheUser\":%ld",
            i ? "," : "", r.style, r.games, r.twentyOnes, r.average21s(), r.best, r.perfect,
            r.fiveCardClears, r.busts, r.discards, r.bonusRounds, r.checks.readings,
            r.checks.misreads, r.checks.unsure, r.checks.wrongDecisions, r.checks.userMoves,
            r.stuck ? "true" : "false", r.checks.unlocated, r.checks.clicks, r.checks.wrongClicks,
            r.counted, r.finished, r.counted21s, r.finished21s,
            r.checks.buttonLeftDown ? "true" : "false", r.noChangeStops,
            static_cast<unsigned long long>(r.virtualMs), r.checks.heldBack,
            r.checks.longestHeldBack, r.checks.gamesHeldForTheUser);
        // Left out when no comparison ran, so a reader can tell that from a comparison with 0
        // equal games.
        if (r.compared) std::fprintf(out, ",\"selfPlayEqualGames\":%d", r.equalGames);
        if (!r.faults.empty()) {
            // Inside a style this key holds a list, while the top-level key of the same name is a
            // boolean.
            std::fprintf(out, ",\"faults\":[");
            for (size_t k = 0; k < r.faults.size(); ++k) {
                const FaultOutcome& f = r.faults[k];
                // Times stay plain numbers here, so a negative one stands for the dash of the text
                // report.
                std::fprintf(out,
                             "%s{\"name\":\"%s\",\"atMs\":%u,\"stoppedAfterMs\":%d,"
                             "\"userRestarted\":%s,\"resumedAfterMs\":%d,\"frontAgainAfterMs\":%d,"
                             "\"wrongClicks\":%ld,\"misreads\":%ld}",
                             k ? "," : "", f.name.c_str(), f.at, f.stoppedAfterMs,
                             f.userRestarted ? "true" : "false", f.resumedAfterMs,
                             f.frontAgainAfterMs, f.wrongClicks, f.misreads);
            }
            std::fprintf(out, "]");
        }
        std::fprintf(out, "}");
    }
    // Closes the list of styles and the outer object, both opened by the first fprintf.
    std::fprintf(out, "]}\n");
}

}  // namespace kivro::play
