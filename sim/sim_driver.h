#pragma once
// Driving the simulator the way a player does, with clicks on what the page shows: through the
// screens to the play board, placing cards, dismissing tips and message boxes, finishing games.
// Tests, the template tools and the play harness share these steps.

#include "base/geometry.h"
#include "sim/simulator.h"

namespace kivro::sim {

// Page point (100 % zoom) of the centre of an art rectangle of the present screen.
Point artCentre(const Simulator& sim, const Rect& art);
void clickArt(Simulator& sim, const Rect& art);

// From the page loading to the play screen with PLAY showing (the lobby's loading waited out).
// False when the flow did not arrive there.
bool driveToPlayIdle(Simulator& sim);
// PLAY, then the deal waited out. False when no game started.
bool startGame(Simulator& sim);
// Closes a tip or a message box when one shows.
void dismissPopups(Simulator& sim);
// The column a simple player chooses: one that makes 21, else the fullest that stays at 20 or
// below, else -1 (discard).
int chooseColumn(const Turbo21Game& game);
// Places the hand card on the column (or discards it for -1), closes pop-ups and waits the deal.
void playCard(Simulator& sim, int column);
// Plays the game to its end with chooseColumn; a bonus round that follows is played too.
void finishGame(Simulator& sim);
// From the results screen through NEXT (and an overlay) to the lobby with the star.
bool driveResultsToLobby(Simulator& sim);

}  // namespace kivro::sim
