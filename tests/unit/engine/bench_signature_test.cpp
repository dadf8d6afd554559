// The bench signature (kivro-selfplay --bench): the engine's play over the fixed bench. A change
// that alters how the engine plays changes these figures; one meant to do so quotes the new line
// of kivro-selfplay --bench in its commit message and updates them here.
#include <gtest/gtest.h>

#include <vector>

#include "self_play.h"

namespace kivro {
namespace {

TEST(BenchSignature, IsThePlayOfTheFixedBench) {
    const BenchSignature signature = playBench();
    EXPECT_EQ(signature.twentyOnes, 105);
    EXPECT_EQ(signature.movesHash, 0x12ca46fb2f3df09bu);
}

TEST(BenchSignature, SeesEveryMoveOfAGame) {
    SelfPlayOptions options;
    options.games = 1;
    options.seed = 3;
    options.budget = ThinkBudget{1, 30};
    std::vector<int> moves;
    options.onMove = [&](int column) { moves.push_back(column); };
    const StyleFigures figures = playGames(PlayStyle::NoBust, options);
    // One move for each card of the deck, in play order; a discard is -1.
    ASSERT_EQ(moves.size(), 52u);
    long discards = 0;
    for (int column : moves) {
        EXPECT_GE(column, -1);
        EXPECT_LT(column, kColumnCount);
        discards += column == -1 ? 1 : 0;
    }
    EXPECT_EQ(discards, figures.declines);
}

}  // namespace
}  // namespace kivro
