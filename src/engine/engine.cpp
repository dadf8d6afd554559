#include "engine/engine.h"

#include <ctime>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace kivro {

namespace {

// A read exactly at the end sees the terminating zero; further on is an error.
char at(std::string_view text, int i) {
    const auto index = static_cast<size_t>(i);
    if (index < text.size()) return text[index];
    if (index == text.size()) return '\0';
    throw std::invalid_argument("screen-state text too short for position " + std::to_string(i));
}
// Whether the screen-state text shows the element.
bool shows(std::string_view text, Element e) {
    return at(text, index(e)) == 'X';
}

}  // namespace

Engine::Engine(const EngineInputs& inputs, EngineOptions options)
    : inputs_(inputs), options_(std::move(options)), result_(pack(kNoPoint)) {
    if (!options_.seedSource)
        options_.seedSource = [] { return static_cast<uint32_t>(std::time(nullptr)); };
    if (!options_.spawn)
        options_.spawn = [](std::function<void()> job) { return std::thread(std::move(job)); };
    unseen_.reset();
}

Engine::~Engine() {
    if (worker_.joinable()) worker_.join();
}

uint64_t Engine::pack(Point p) {
    return (uint64_t{static_cast<uint32_t>(p.x)} << 32) | static_cast<uint32_t>(p.y);
}

Point Engine::unpack(uint64_t v) {
    return {static_cast<int32_t>(static_cast<uint32_t>(v >> 32)),
            static_cast<int32_t>(static_cast<uint32_t>(v))};
}

// The engine takes a new deal: the new-game marks, or the empty board's mark with nothing on the
// board.
bool Engine::newDeal(std::string_view text, const mainType& position) const {
    const PlayStyle style = playStyleFromInt(inputs_.playStyle.load());
    int boardTotal = 0;
    for (int c = 0; c < kColumnCount; ++c)
        boardTotal += columnTotal(position, c, 0, style);
    return (shows(text, Element::NewGameA) && shows(text, Element::NewGameB)) ||
           (shows(text, Element::EmptyBoardMark) && boardTotal == 0);
}

std::vector<Contradiction> Engine::checkReading(std::string_view text) const {
    if (!options_.checkReadings) return {};
    return findContradictions(text);
}

std::vector<Contradiction> Engine::findContradictions(std::string_view text) const {
    std::vector<Contradiction> found = contradictionsWithGame(text);
    if (!found.empty() && outweighsRecord(text)) found.clear();
    return found;
}

std::vector<Contradiction> Engine::contradictionsWithGame(std::string_view text) const {
    if (inputs_.screenNumber != SCREEN_PLAY) return {};
    for (int i = 0; i <= index(kLastClickable); ++i)
        if (at(text, i) == 'X') return {};
    const mainType& reading = inputs_.currentPosition;
    if (shows(text, Element::BonusBoard)) return kivro::checkReading(reading, DealRecord{}, true);
    if (newDeal(text, reading)) return kivro::checkReading(reading, DealRecord{}, false);
    return kivro::checkReading(reading, shown_, false);
}

// Whether the reading, refused as it stands, is taken over the deal's record: only the record
// stands against it (by itself the board is possible), and it is the board refused on the
// reading before. The record is built from readings and so holds whatever misread got past the
// check unseen; a board read the same way again outweighs it, so one misread costs a step and
// not the rest of the deal. A board the game rules out by itself is never taken.
bool Engine::outweighsRecord(std::string_view text) const {
    const mainType& reading = inputs_.currentPosition;
    return refusedInARow_ + 1 >= kReadingsOverRecord && samePosition(refused_, reading) &&
           !shows(text, Element::BonusBoard) && !newDeal(text, reading) &&
           kivro::checkReading(reading, DealRecord{}, false).empty();
}

std::vector<Contradiction> Engine::admit(std::string_view text) {
    std::vector<Contradiction> found = contradictionsWithGame(text);
    if (found.empty()) {
        refusedInARow_ = 0;
    } else if (outweighsRecord(text)) {
        shown_.yieldTo(inputs_.currentPosition);
        refusedInARow_ = 0;
        found.clear();
    } else if (refusedInARow_ > 0 && samePosition(refused_, inputs_.currentPosition)) {
        ++refusedInARow_;
    } else {
        refused_ = inputs_.currentPosition;
        refusedInARow_ = 1;
    }
    return found;
}

std::vector<Contradiction> Engine::observe(std::string_view text) {
    if (shows(text, Element::Next)) shown_.reset();
    std::vector<Contradiction> found = admit(text);
    if (!found.empty() || inputs_.screenNumber != SCREEN_PLAY || shows(text, Element::BonusBoard))
        return found;
    for (int i = 0; i <= index(kLastClickable); ++i)
        if (at(text, i) == 'X') return found;  // a pop-up may hide part of the board
    if (newDeal(text, inputs_.currentPosition)) shown_.reset();
    shown_.note(inputs_.currentPosition);
    return found;
}

MoveList Engine::nextMoves(std::string_view text) {
    contradictions_.clear();
    // The confirmed options are taken before anything reads the text: a text too short for the
    // reading check fails after the mark is gone, as it would further on.
    const bool optionsChanged = std::exchange(optionsChanged_, false);
    if (!thinking()) {
        if (options_.checkReadings) contradictions_ = admit(text);
        if (!contradictions_.empty()) {
            // The refused board is not thought about; the next board taken over is, as after
            // an answered element.
            if (optionsChanged) lastText_.clear();
            return {};
        }
        positionSnapshot_ = inputs_.currentPosition;
        textSnapshot_ = std::string(text);
    }
    const bool changed = lastText_ != textSnapshot_ ||
                         !samePosition(lastPosition_, positionSnapshot_) || optionsChanged;

    if (shows(textSnapshot_, Element::Next)) {
        unseen_.reset();
        shown_.reset();
    }

    for (int i = 0; i <= index(kLastClickable); ++i) {
        if (at(text, i) == 'X') {
            lastText_.clear();
            setResult(kNoPoint);
            return {i};
        }
    }

    bonus_ = shows(textSnapshot_, Element::BonusBoard);

    if (newDeal(textSnapshot_, positionSnapshot_)) {
        unseen_.reset();
        shown_.reset();
    }

    const bool playScreen = inputs_.screenNumber == SCREEN_PLAY;
    const bool handKnown =
        !positionSnapshot_.hand.empty() && positionSnapshot_.hand.front().isKnown();
    if (!thinking() && playScreen && handKnown) unseen_.markSeen(positionSnapshot_.hand.front());
    if (!thinking() && playScreen && !bonus_) shown_.note(positionSnapshot_);

    const bool ready =
        playScreen && (bonus_ || (handKnown && shows(textSnapshot_, Element::CardPlaceable)));
    if (!ready) return {};

    if (!thinking() && changed) {
        lastPosition_ = positionSnapshot_;
        lastText_ = textSnapshot_;
        startRun();
    }

    const Point p = resultPoint();
    if (p.x >= 0 && p.y >= 0) return {kMoveDropCard};
    if (p == kDeclinePoint && shows(textSnapshot_, Element::DiscardBar))
        return {index(Element::DiscardBar)};
    return {};
}

void Engine::startRun() {
    setResult(kNoPoint);
    runUnseen_ = unseen_;
    runBonus_ = bonus_;
    const uint32_t seed = options_.seedSource();
    thinking_.store(true, std::memory_order_relaxed);
    if (options_.inlineThinking) {
        workerMain(seed);
        return;
    }
    // The previous worker has published (the flag is clear); collect its thread.
    if (worker_.joinable()) worker_.join();
    try {
        worker_ = options_.spawn([this, seed] { workerMain(seed); });
    } catch (const std::system_error&) {
        thinking_.store(false, std::memory_order_release);
    }
}

void Engine::workerMain(uint32_t seed) {
    // The run's own generator, seeded for this run (a worker thread's generator is its own).
    CrtRandom rng(seed);
    const Point verdict = think(rng);
    setResult(verdict);
    thinking_.store(false, std::memory_order_release);
}

Point Engine::think(CrtRandom& rng) {
    const ThinkRequest request{positionSnapshot_, runUnseen_, runBonus_,
                               playStyleFromInt(inputs_.playStyle.load()), inputs_.game21s};
    return kivro::think(request, options_.budget, rng);
}

Point Engine::think() {
    // The hot loop works on a local copy of the thread's generator; the sequence is the same.
    CrtRandom rng = threadRandom();
    const Point verdict = think(rng);
    threadRandom() = rng;
    return verdict;
}

}  // namespace kivro
