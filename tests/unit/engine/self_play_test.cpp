// Self-play: the model game's rules, and that a seed gives the same figures.
#include <gtest/gtest.h>

#include "self_play.h"

namespace kivro {
namespace {

TEST(ModelGameTest, ColumnsEndAsTheRulesSay) {
    // Find the deck's cards through the hand, placing them where each test wants them.
    ModelGame game(5);
    int placed = 0;
    int expected21s = 0, expectedClears = 0, expectedBusts = 0;
    int cards[kColumnCount] = {};
    int totals[kColumnCount] = {};
    while (!game.over() && placed < 52) {
        const mainType p = game.position();
        ASSERT_EQ(p.hand.size(), 1u);
        const int v = cardValue(p.hand.front());
        // Mirror the rules on a copy of the chosen column before placing.
        const int c = placed % kColumnCount;
        mainType probe = p;
        const int total = columnTotal(probe, c, v, PlayStyle::Normal);
        if (total == 21)
            ++expected21s;
        else if (columnCardCount(probe, c) + 1 == 5 && total < 21)
            ++expectedClears;
        else if (total > 21)
            ++expectedBusts;
        game.place(c);
        ++placed;
        const mainType after = game.position();
        cards[c] = columnCardCount(after, c);
        totals[c] = columnTotal(after, c, 0, PlayStyle::Normal);
        EXPECT_LT(cards[c], 5);
        EXPECT_LT(totals[c], 21 + (cards[c] == 0 ? 1 : 0));
    }
    EXPECT_TRUE(game.over());
    EXPECT_EQ(placed, 52);
    EXPECT_EQ(game.twentyOnes, expected21s);
    EXPECT_EQ(game.fiveCardClears, expectedClears);
    EXPECT_EQ(game.busts, expectedBusts);
    EXPECT_GT(expected21s + expectedClears + expectedBusts, 5);
    const mainType end = game.position();
    const card& drop = end.columns[2][0];
    EXPECT_EQ(ModelGame::columnAt({drop.x, drop.y}), 2);
    EXPECT_EQ(ModelGame::columnAt({drop.x + 1, drop.y}), -1);
}

TEST(SelfPlayTest, SameSeedSameFigures) {
    SelfPlayOptions options;
    options.games = 2;
    options.seed = 11;
    options.budget = ThinkBudget{2, 30};
    for (PlayStyle style : {PlayStyle::Normal, PlayStyle::FiveCardGimmes}) {
        const StyleFigures a = playGames(style, options);
        const StyleFigures b = playGames(style, options);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.games, 2);
        // Every card of both games went somewhere.
        EXPECT_GT(a.twentyOnes + a.fiveCardClears + a.busts + a.declines, 0);
    }
    options.seed = 12;
    const StyleFigures other = playGames(PlayStyle::Normal, options);
    options.seed = 11;
    EXPECT_NE(other, playGames(PlayStyle::Normal, options));
}

}  // namespace
}  // namespace kivro
