#pragma once
// The engine entry: turns each screen reading into a move list. It keeps the table of unseen
// cards in step with the game, answers screen elements that need a click, starts a thinking run
// on a worker thread when the play screen shows a new position, and answers the run's verdict
// once it is published. It never blocks.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/element.h"
#include "base/screen_number.h"
#include "engine/position.h"
#include "engine/reading_check.h"
#include "engine/search.h"
#include "engine/unseen_deck.h"

namespace kivro {

// Move codes: a code below kMoveDropCard clicks the screen element of that index; kMoveDropCard
// drops the hand card on the result point (the last element is never clicked).
using MoveList = std::vector<int>;
inline constexpr int kMoveDropCard = index(Element::DropCard);

// What the engine reads from its surroundings, at the moment it needs it: the screen reader's
// last results and the play-style setting. One record, owned by whoever builds the program's
// world; the engine only reads it. The two integers are read by the worker thread too.
struct EngineInputs {
    mainType currentPosition;
    int screenNumber = 0;
    std::atomic<int> game21s{0};
    std::atomic<int> playStyle{0};
};

struct EngineOptions {
    ThinkBudget budget;
    // Run each thinking run on the calling thread instead of a worker (tools, tests): the call
    // that starts a run then answers its verdict at once.
    bool inlineThinking = false;
    // Seed of each run's random generator; by default the time in whole seconds.
    std::function<uint32_t()> seedSource;
    // Starts the worker; throws std::system_error when no thread can be made.
    std::function<std::thread(std::function<void()>)> spawn;
    // Readings that contradict the game are not acted on. Off only to measure what the check
    // prevents (kivro-play).
    bool checkReadings = true;
};

class Engine {
  public:
    // Readings in a row of the same board, refused for the deal's record alone, after which the
    // record gives way to the board.
    static constexpr int kReadingsOverRecord = 2;

    explicit Engine(const EngineInputs& inputs, EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // Waits for a running worker: it reads this object until it has published its verdict.
    virtual ~Engine();

    // Called on the user-interface thread with the screen-state text. Throws
    // std::invalid_argument when the text is too short for a position the call reads. A reading
    // of the board that contradicts the game (checkReading) is answered with nothing and changes
    // nothing: not the unseen table, not the deal's record, not the position thought about.
    // Only the deal's record can be wrong as well as the reading (it holds whatever misread got
    // past the check): a board refused for the record alone is taken when it is read the same
    // way again (kReadingsOverRecord readings in a row), the record giving way to it.
    MoveList nextMoves(std::string_view text);
    // The contradictions of the reader's present position with the game, as the next call of
    // nextMoves would find them: none off the play screen or while a button or a pop-up is
    // answered first (the board is then not acted on), none for a board that outweighs the
    // deal's record.
    std::vector<Contradiction> checkReading(std::string_view text) const;
    // The same, whether or not the check is switched on.
    std::vector<Contradiction> findContradictions(std::string_view text) const;
    // A reading that is only watched (the user plays): the deal's record follows it (a new
    // deal, the cards where they show) when it agrees with the game or outweighs the record as
    // in nextMoves, so the check stays right for the readings acted on later. Returns the
    // contradictions; the unseen table is not touched.
    std::vector<Contradiction> observe(std::string_view text);
    // What the last call of nextMoves found (none while a thinking run went on).
    const std::vector<Contradiction>& contradictions() const { return contradictions_; }

    // The verdict: kNoPoint, kDeclinePoint or a drop point. Read it after thinking() is false.
    Point resultPoint() const { return unpack(result_.load(std::memory_order_relaxed)); }
    bool thinking() const { return thinking_.load(std::memory_order_acquire); }
    // The options dialog was confirmed: the next ready call thinks again.
    void markOptionsChanged() { optionsChanged_ = true; }

    // One thinking run on the frozen snapshots (the worker's body), drawing from the calling
    // thread's generator or from `rng`.
    Point think();
    Point think(CrtRandom& rng);

    const UnseenDeck& unseen() const { return unseen_; }
    const DealRecord& dealRecord() const { return shown_; }
    // The position the last thinking run was about.
    const mainType& thoughtPosition() const { return positionSnapshot_; }
    bool bonus() const { return bonus_; }

  private:
    static uint64_t pack(Point p);
    static Point unpack(uint64_t v);
    void setResult(Point p) { result_.store(pack(p), std::memory_order_relaxed); }
    void startRun();
    bool newDeal(std::string_view text, const mainType& position) const;
    std::vector<Contradiction> contradictionsWithGame(std::string_view text) const;
    bool outweighsRecord(std::string_view text) const;
    // The check of a reading about to be acted on or watched: counts the refusals in a row and
    // lets the record give way to a board that outweighs it.
    std::vector<Contradiction> admit(std::string_view text);
    void workerMain(uint32_t seed);

    const EngineInputs& inputs_;
    EngineOptions options_;

    UnseenDeck unseen_;
    // Where the deal's cards were seen, reset with the unseen table.
    DealRecord shown_;
    std::vector<Contradiction> contradictions_;
    // The last board refused, and how many readings in a row have shown it.
    mainType refused_;
    int refusedInARow_ = 0;
    mainType positionSnapshot_;
    mainType lastPosition_;
    std::string textSnapshot_;
    std::string lastText_;
    bool bonus_ = false;
    bool optionsChanged_ = false;

    // Frozen for the run: taken when it starts, so a reset of the table during the run is
    // never seen half done.
    UnseenDeck runUnseen_;
    bool runBonus_ = false;

    std::atomic<uint64_t> result_;
    std::atomic<bool> thinking_{false};
    std::thread worker_;
};

}  // namespace kivro
