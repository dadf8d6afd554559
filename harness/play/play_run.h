#pragma once
// One style's run of kivro-play, and the report of all runs.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "faults.h"
#include "play_world.h"

namespace kivro::play {

struct RunOptions {
    PlayConfig config;
    int games = 10;
    bool faults = false;
    bool compare = false;
};

struct StyleRun {
    int style = 0;
    int games = 0;  // games the simulator finished that are in the figures
    long twentyOnes = 0;
    int best = 0;
    int perfect = 0;
    long fiveCardClears = 0;
    long busts = 0;
    long discards = 0;
    int bonusRounds = 0;
    long bonusRows = 0;
    int counted = 0;       // games the loop counted
    int finished = 0;      // games the simulator finished, at the same moment
    long counted21s = 0;   // the 21s of the counted games, as the loop read them
    long finished21s = 0;  // the 21s of the same games, as the simulator made them
    GameStatistics loopStatistics;
    Checks checks;
    uint64_t virtualMs = 0;
    double wallSeconds = 0;
    // --compare: the same decks played by the engine alone.
    bool compared = false;
    int equalGames = 0;
    std::vector<std::string> differences;
    std::vector<FaultOutcome> faults;
    bool stuck = false;     // perturbed frames: the run stopped making progress
    int noChangeStops = 0;  // auto-play stopped for clicks that changed nothing
    double average21s() const { return games ? static_cast<double>(twentyOnes) / games : 0.0; }
};

StyleRun playStyle(const RunOptions& options, const std::function<void(int done)>& progress);

bool allChecksPassed(const std::vector<StyleRun>& runs);
void printReport(std::FILE* out, const RunOptions& options, const std::vector<StyleRun>& runs,
                 double seconds);
void printJson(std::FILE* out, const RunOptions& options, const std::vector<StyleRun>& runs,
               double seconds);

}  // namespace kivro::play
