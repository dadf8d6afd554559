/*
 * Plays the simulator from outside, by clicking the centres of drawn rectangles and advancing it
 * by the delays in its options. One function gets to the play screen, others deal and play the
 * game with its bonus round, and the last leads from the results back towards the lobby. No state
 * is kept here: progress is read from the Simulator's stage.
 */
#include "sim/sim_driver.h"

#include "screen/game_layout.h"
#include "sim/screen_art.h"

namespace kivro::sim {

Point artCentre(const Simulator& sim, const Rect& art) {
    // The origin is read at each call, so art must belong to the screen that is showing now.
    return offsetRect(art, sim.origin()).centre();
}

void clickArt(Simulator& sim, const Rect& art) {
    sim.click(artCentre(sim, art));
}

bool driveToPlayIdle(Simulator& sim) {
    // Each pass acts on the current stage and then looks again, so the drive can begin at any
    // stage handled here. The limit of 12 ends it if the stages stop moving on; a game in progress
    // returns false.
    for (int step = 0; step < 12 && sim.stage() != Stage::PlayIdle; ++step) {
        switch (sim.stage()) {
            case Stage::PageLoading:
                sim.advance(sim.options().pageLoadMs);
                break;
            case Stage::Intermission:
                clickArt(sim, kContinueButton);
                break;
            case Stage::Title:
                clickArt(sim, kStartButton);
                break;
            case Stage::Lobby:
                clickArt(sim, sim.truth().shows(Element::LobbyBar) ? kJoinBar : kGoBarSecond);
                break;
            case Stage::LobbyLoading:
                sim.advance(sim.options().lobbyLoadMs);
                break;
            case Stage::LobbyReturn:
                clickArt(sim, kGoBar);
                break;
            case Stage::Results:
            case Stage::Transition:
            case Stage::ReturnOverlay:
                driveResultsToLobby(sim);
                break;
            default:
                return false;
        }
    }
    return sim.stage() == Stage::PlayIdle;
}

bool startGame(Simulator& sim) {
    if (sim.stage() != Stage::PlayIdle && !driveToPlayIdle(sim)) return false;
    clickArt(sim, kPlayButton);
    sim.advance(sim.options().dealMs);
    return sim.stage() == Stage::Playing;
}

void dismissPopups(Simulator& sim) {
    const GroundTruth truth = sim.truth();
    if (truth.shows(Element::Ok)) clickArt(sim, kOkFirst);
    if (truth.shows(Element::OkSecondPlace)) clickArt(sim, kOkSecond);
    // The truth is read afresh, since the clicks above may have changed what is shown.
    if (sim.truth().shows(Element::SmallBar)) clickArt(sim, kTipCloseBar);
}

int chooseColumn(const Turbo21Game& game) {
    // -1 stands for no hand card and also for a card that takes every column over 21; playCard
    // answers it with the discard bar.
    if (!game.hand()) return -1;
    int best = -1, bestTotal = -1;
    for (int c = 0; c < kColumns; ++c) {
        std::vector<card> col = game.columns()[static_cast<size_t>(c)];
        col.push_back(*game.hand());
        const int total = cardsTotal(col);
        // The first column that reaches 21, or holds five cards below 21 with this one, wins at
        // once. Otherwise the highest total below 21 does, the leftmost on a tie: 15, 23 and 19
        // give column 2.
        if (total == 21) return c;
        if (total < 21 && col.size() == 5) return c;
        if (total < 21 && total > bestTotal) {
            best = c;
            bestTotal = total;
        }
    }
    return best;
}

void playCard(Simulator& sim, int column) {
    dismissPopups(sim);
    sim.advance(sim.options().dealMs);
    if (column < 0)
        clickArt(sim, kDiscardBar);
    else
        clickArt(sim, boardSlot(column, 0).rank);
    sim.advance(sim.options().dealMs);
    dismissPopups(sim);
    sim.advance(sim.options().dealMs);
}

void finishGame(Simulator& sim) {
    // The guards end both loops even if the stage never changes, so a caller has to check the
    // stage afterwards.
    for (int guard = 0; guard < 200 && sim.stage() == Stage::Playing; ++guard) {
        if (sim.game().over())
            sim.advance(sim.options().finishMs);  // the finished board, before what follows
        else
            playCard(sim, chooseColumn(sim.game()));
    }
    for (int guard = 0; guard < 8 && sim.stage() == Stage::Bonus; ++guard) {
        int row = -1;
        for (int r = 0; r < kBonusRowCount && row < 0; ++r)
            if (sim.bonusRound().rowIsTwentyOne(r)) row = r;
        if (row < 0)
            clickArt(sim, kDiscardBar);
        else
            clickArt(sim, bonusSlot(row, 0).rank);
    }
}

bool driveResultsToLobby(Simulator& sim) {
    // These are separate ifs in screen order, so one call can pass through all three stages or
    // join at a later one.
    if (sim.stage() == Stage::Results) clickArt(sim, kNextButton);
    if (sim.stage() == Stage::Transition) sim.advance(sim.options().transitionMs);
    if (sim.stage() == Stage::ReturnOverlay) clickArt(sim, kReturnButton);
    return sim.stage() == Stage::LobbyReturn;
}

}  // namespace kivro::sim
