#pragma once
// Self-play: whole games of the card game as the engine models it, every card decided by the
// engine entry exactly as on the real board (screen-state texts, the unseen table kept by the
// entry, thinking runs), to measure how well each play style plays.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/engine.h"

namespace kivro {

// One game on a 52-card deck shuffled from a seed: the hand shows the next card, a placed card
// that makes 21 clears its column and counts a 21, five cards below 21 clear it, over 21 busts
// it; a declined card is discarded. The game ends when the deck is used up.
class ModelGame {
  public:
    static constexpr int kSlots = 5;

    explicit ModelGame(uint32_t seed);
    // A game over a given deck of 52 cards, dealt from its front.
    explicit ModelGame(std::vector<card> deck);

    bool over() const { return next_ >= deck_.size(); }
    // The position as the screen reader would report it: slot centres on a fixed grid.
    mainType position() const;
    // The column whose drop point is `p`, or -1.
    static int columnAt(Point p);

    void place(int column);
    void discard();

    int twentyOnes = 0;
    int fiveCardClears = 0;
    int busts = 0;
    int declines = 0;

  private:
    std::vector<card> deck_;
    size_t next_ = 0;
    std::array<std::vector<card>, kColumnCount> columns_;
};

struct StyleFigures {
    PlayStyle style = PlayStyle::Normal;
    int games = 0;
    long twentyOnes = 0;
    int best = 0;
    int perfect = 0;  // games with 18 21s
    long fiveCardClears = 0;
    long busts = 0;
    long declines = 0;
    double average21s() const { return games ? static_cast<double>(twentyOnes) / games : 0.0; }
    friend bool operator==(const StyleFigures&, const StyleFigures&) = default;
};

struct SelfPlayOptions {
    int games = 20;
    uint32_t seed = 1;
    ThinkBudget budget{10, 30};  // 10 ms a phase, counted from the work done
    // Game g's deck (by default shuffled from the seed), e.g. the decks another player dealt.
    std::function<std::vector<card>(int game)> deckFor;
    // Each thinking run's seed from the game's number and the count of cards the engine has not
    // seen (by default one stream of seeds from the seed): the same position of the same game
    // then gets the same seed whoever plays it.
    std::function<uint32_t(int game, int unseen)> runSeed;
    // Called with each move as it is made: the column a card went to, or -1 for a discard.
    std::function<void(int column)> onMove;
};

// One game's figures.
struct GameResult {
    int twentyOnes = 0;
    int fiveCardClears = 0;
    int busts = 0;
    int declines = 0;
    friend bool operator==(const GameResult&, const GameResult&) = default;
};

// Plays `options.games` games in one style; `progress` (if set) is called after each game, and
// `perGame` (if given) receives each game's figures.
StyleFigures playGames(PlayStyle style, const SelfPlayOptions& options,
                       const std::function<void(int game)>& progress = {},
                       std::vector<GameResult>* perGame = nullptr);

// The bench signature: every play style over the same fixed decks on the virtual clock, with
// fixed seeds and a fixed thinking budget, so the figures are the same on every machine and at
// every optimisation level. They change only when the engine's play changes: the total of 21s,
// and a hash of every move made (64-bit FNV-1a over the styles' games in order).
struct BenchSignature {
    long twentyOnes = 0;
    uint64_t movesHash = 0;
    friend bool operator==(const BenchSignature&, const BenchSignature&) = default;
};

inline constexpr int kBenchGamesPerStyle = 2;
inline constexpr uint32_t kBenchSeed = 1;
inline constexpr ThinkBudget kBenchBudget{2, 30};

// Plays the bench; `progress` (if set) is called after each game with the games done.
BenchSignature playBench(const std::function<void(int gamesDone)>& progress = {});

}  // namespace kivro
