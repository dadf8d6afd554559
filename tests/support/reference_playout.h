#pragma once
// A plain simulated game written straight from the game's rules, as an oracle for the product's
// fast search: recursive, the position copied with its lists at every step, the unseen table
// scanned card by card, and every number drawn from the calling thread's generator.

#include <vector>

#include "engine/position.h"
#include "engine/unseen_deck.h"

namespace kivro::reference {

int chooseColumn(const mainType& p, PlayStyle style, int unseenCount, bool endGame);

void playOut(mainType q, UnseenDeck& working, int& score, std::vector<int>& moves, PlayStyle style,
             bool endGame);

}  // namespace kivro::reference
