#include "engine/engine.h"

#include <ctime>
#include <stdexcept>
#include <system_error>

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

MoveList Engine::nextMoves(std::string_view text) {
    if (!thinking()) {
        positionSnapshot_ = inputs_.currentPosition;
        textSnapshot_ = std::string(text);
    }
    const bool changed = lastText_ != textSnapshot_ ||
                         !samePosition(lastPosition_, positionSnapshot_) || optionsChanged_;
    optionsChanged_ = false;

    if (shows(textSnapshot_, Element::Next)) unseen_.reset();

    for (int i = 0; i <= index(kLastClickable); ++i) {
        if (at(text, i) == 'X') {
            lastText_.clear();
            setResult(kNoPoint);
            return {i};
        }
    }

    bonus_ = shows(textSnapshot_, Element::BonusBoard);

    const PlayStyle style = playStyleFromInt(inputs_.playStyle.load());
    int boardTotal = 0;
    for (int c = 0; c < kColumnCount; ++c)
        boardTotal += columnTotal(positionSnapshot_, c, 0, style);
    if ((shows(textSnapshot_, Element::NewGameA) && shows(textSnapshot_, Element::NewGameB)) ||
        (shows(textSnapshot_, Element::EmptyBoardMark) && boardTotal == 0))
        unseen_.reset();

    const bool playScreen = inputs_.screenNumber == SCREEN_PLAY;
    const bool handKnown =
        !positionSnapshot_.hand.empty() && positionSnapshot_.hand.front().isKnown();
    if (!thinking() && playScreen && handKnown) unseen_.markSeen(positionSnapshot_.hand.front());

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
