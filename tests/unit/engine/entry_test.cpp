// The engine entry: screen elements first, the unseen table kept in step with the game, when a
// thinking run starts, what is answered while it lasts and after, and the worker's lifetime.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "board_builder.h"
#include "engine/engine.h"

namespace kivro {
namespace {

using testing::cardOf;
using testing::dropPointOf;
using testing::positionOf;

// A screen-state text that shows the given elements.
std::string stateText(std::initializer_list<Element> shown) {
    std::string text(kElementCount, '.');
    for (Element e : shown)
        text[slot(e)] = 'X';
    return text;
}

// The answer that clicks the element.
MoveList click(Element e) {
    return {index(e)};
}

// The engine with its worker held: a run starts and stays in progress until finishRun().
class EntryTest : public ::testing::Test {
  protected:
    EntryTest() {
        inputs.screenNumber = SCREEN_PLAY;
        inputs.currentPosition = positionOf("9H", {{"KS"}, {"5D", "4C"}, {}, {"7S"}});
    }

    Engine& engine() {
        if (!engine_) {
            EngineOptions options;
            options.budget = ThinkBudget{250, 20'000};
            options.seedSource = [] { return 12345u; };
            options.spawn = [this](std::function<void()> job) {
                ++runsStarted;
                pending = std::move(job);
                return std::thread();
            };
            engine_.emplace(inputs, options);
        }
        return *engine_;
    }
    void finishRun() {
        ASSERT_TRUE(pending);
        auto job = std::move(pending);
        pending = nullptr;
        job();
    }

    EngineInputs inputs;
    std::function<void()> pending;
    int runsStarted = 0;
    std::optional<Engine> engine_;
};

TEST_F(EntryTest, FreshPositionThinksThenAnswersTheDrop) {
    const std::string text = stateText({Element::DiscardBar, Element::CardPlaceable});
    EXPECT_EQ(engine().nextMoves(text), MoveList{});
    EXPECT_TRUE(engine().thinking());
    EXPECT_EQ(runsStarted, 1);
    EXPECT_EQ(engine().nextMoves(text), MoveList{});  // still thinking
    finishRun();
    EXPECT_FALSE(engine().thinking());
    const Point p = engine().resultPoint();
    EXPECT_TRUE(p == dropPointOf(0) || p == dropPointOf(1) || p == dropPointOf(2) ||
                p == dropPointOf(3));
    // The same verdict on every call while the screen stays the same; no new run.
    EXPECT_EQ(engine().nextMoves(text), MoveList{kMoveDropCard});
    EXPECT_EQ(engine().nextMoves(text), MoveList{kMoveDropCard});
    EXPECT_EQ(runsStarted, 1);
    // A new hand card is a new position.
    inputs.currentPosition.hand[0] = cardOf("2D", 500, 400);
    EXPECT_EQ(engine().nextMoves(text), MoveList{});
    EXPECT_EQ(runsStarted, 2);
    // The hand cards were struck off the unseen table.
    EXPECT_EQ(engine().unseen().unseenCount(), 50);
}

TEST_F(EntryTest, ScreenElementsAreAnsweredFirst) {
    EXPECT_EQ(engine().nextMoves(
                  stateText({Element::Continue, Element::LobbyPanelBar, Element::CardPlaceable})),
              click(Element::Continue));
    EXPECT_EQ(engine().resultPoint(), kNoPoint);
    EXPECT_EQ(runsStarted, 0);

    // Answering an element forgets the last text: the next ready call thinks even though the
    // screen is the one of the last run.
    const std::string ready = stateText({Element::CardPlaceable});
    engine().nextMoves(ready);
    finishRun();
    EXPECT_EQ(engine().nextMoves(ready), MoveList{kMoveDropCard});
    EXPECT_EQ(engine().nextMoves(stateText({Element::Unused5, Element::CardPlaceable})),
              click(Element::Unused5));
    EXPECT_EQ(engine().nextMoves(ready), MoveList{});
    EXPECT_EQ(runsStarted, 2);

    // While a run lasts the text passed in is still answered, the snapshot stays frozen.
    EXPECT_EQ(engine().nextMoves(stateText({Element::NextOnResults, Element::CardPlaceable})),
              click(Element::NextOnResults));
    EXPECT_TRUE(engine().thinking());
    finishRun();
}

TEST_F(EntryTest, NewGamesResetTheUnseenTable) {
    engine().nextMoves(stateText({}));  // marks the hand card seen
    EXPECT_EQ(engine().unseen().unseenCount(), 51);

    // The NEXT button resets and is answered.
    EXPECT_EQ(engine().nextMoves(stateText({Element::Next})), click(Element::Next));
    EXPECT_EQ(engine().unseen().unseenCount(), 52);

    // The two new-game marks together reset (then the hand card is struck off again).
    engine().nextMoves(stateText({}));
    inputs.currentPosition.hand[0] = cardOf("3C", 500, 400);
    engine().nextMoves(stateText({}));
    EXPECT_EQ(engine().unseen().unseenCount(), 50);
    engine().nextMoves(stateText({Element::NewGameA, Element::NewGameB}));
    EXPECT_EQ(engine().unseen().unseenCount(), 51);

    // The empty-board mark resets only on an empty board.
    inputs.currentPosition.hand[0] = cardOf("4H", 500, 400);
    engine().nextMoves(stateText({Element::EmptyBoardMark}));
    EXPECT_EQ(engine().unseen().unseenCount(), 50);
    inputs.currentPosition = positionOf("5C", {});
    engine().nextMoves(stateText({Element::EmptyBoardMark}));
    EXPECT_EQ(engine().unseen().unseenCount(), 51);
}

TEST_F(EntryTest, NotReadyMeansNoRun) {
    // Play screen, known hand card, but the card cannot be placed yet (CardPlaceable not shown).
    EXPECT_EQ(engine().nextMoves(stateText({Element::DiscardBar})), MoveList{});
    // Another screen.
    inputs.screenNumber = SCREEN_PANEL;
    EXPECT_EQ(engine().nextMoves(stateText({Element::CardPlaceable})), MoveList{});
    // An unrecognised hand card.
    inputs.screenNumber = SCREEN_PLAY;
    inputs.currentPosition.hand[0] = card('.', '.', 500, 400);
    EXPECT_EQ(engine().nextMoves(stateText({Element::CardPlaceable})), MoveList{});
    EXPECT_EQ(runsStarted, 0);
}

TEST_F(EntryTest, AReadingThatContradictsTheGameIsAnsweredWithNothingAndTeachesNothing) {
    const std::string ready = stateText({Element::DiscardBar, Element::CardPlaceable});
    // 4C in hand while it is the last card of column 2.
    inputs.currentPosition.hand[0] = cardOf("4C", 500, 400);
    EXPECT_EQ(engine().nextMoves(ready), MoveList{});
    EXPECT_EQ(runsStarted, 0);
    EXPECT_EQ(engine().unseen().unseenCount(), 52);
    ASSERT_EQ(engine().contradictions().size(), 1u);
    EXPECT_EQ(describe(engine().contradictions()[0]), "4C shown before");
    EXPECT_EQ(engine().dealRecord().entry(cardOf("5D")).place, DealRecord::Place::NotShown);
    // A pop-up over the board is answered whatever the board reads.
    EXPECT_EQ(engine().nextMoves(stateText({Element::SmallBar, Element::CardPlaceable})),
              click(Element::SmallBar));
    EXPECT_TRUE(engine().contradictions().empty());

    // Read right: the engine learns and thinks.
    inputs.currentPosition.hand[0] = cardOf("9H", 500, 400);
    EXPECT_EQ(engine().nextMoves(ready), MoveList{});
    EXPECT_EQ(runsStarted, 1);
    EXPECT_EQ(engine().unseen().unseenCount(), 51);
    EXPECT_EQ(engine().dealRecord().entry(cardOf("4C")).place, DealRecord::Place::Column);
    finishRun();
    // With the verdict in, a contradicting reading drops nothing and starts nothing; read right
    // again, the verdict stands.
    const Point verdict = engine().resultPoint();
    inputs.currentPosition.hand[0] = cardOf("7S", 500, 400);
    EXPECT_EQ(engine().nextMoves(ready), MoveList{});
    EXPECT_EQ(engine().checkReading(ready).size(), 1u);
    inputs.currentPosition.hand[0] = cardOf("9H", 500, 400);
    EXPECT_TRUE(engine().checkReading(ready).empty());
    EXPECT_NE(engine().nextMoves(ready), MoveList{});
    EXPECT_EQ(engine().resultPoint(), verdict);
    EXPECT_EQ(runsStarted, 1);
    EXPECT_EQ(engine().unseen().unseenCount(), 51);
}

// Boards read one after another on the play screen, and whether each is taken (acted on, or
// followed by the deal's record while the user plays) or held back.
struct Reading {
    mainType board;
    bool taken;
};
struct ReadingsCase {
    const char* name;
    std::vector<Reading> readings;
};

void PrintTo(const ReadingsCase& c, std::ostream* os) {
    *os << c.name;
}

Reading taken(std::string_view hand, std::initializer_list<testing::ColumnCards> columns = {}) {
    return {positionOf(hand, columns), true};
}
Reading held(std::string_view hand, std::initializer_list<testing::ColumnCards> columns = {}) {
    return {positionOf(hand, columns), false};
}

class ReadingsInARow : public ::testing::TestWithParam<ReadingsCase> {};

TEST_P(ReadingsInARow, HoldBackWhatTheGameRulesOutButNotForLong) {
    for (const bool actedOn : {true, false}) {
        SCOPED_TRACE(actedOn ? "acted on" : "watched");
        EngineInputs inputs;
        inputs.screenNumber = SCREEN_PLAY;
        EngineOptions options;
        options.budget = ThinkBudget{1, 30};
        options.inlineThinking = true;
        options.seedSource = [] { return 5u; };
        Engine engine(inputs, options);
        const std::string text = stateText({Element::DiscardBar, Element::CardPlaceable});
        int n = 0;
        for (const Reading& r : GetParam().readings) {
            SCOPED_TRACE("reading " + std::to_string(++n));
            inputs.currentPosition = r.board;
            // What the check says beforehand is what the call then does.
            EXPECT_EQ(engine.checkReading(text).empty(), r.taken);
            if (actedOn) {
                const MoveList moves = engine.nextMoves(text);
                EXPECT_EQ(engine.contradictions().empty(), r.taken);
                if (r.board.hand.front().isKnown()) {
                    EXPECT_EQ(moves.empty(), !r.taken);
                }
            } else {
                EXPECT_EQ(engine.observe(text).empty(), r.taken);
            }
        }
    }
}

const ReadingsCase kReadingsCases[] = {
    // One frame reads the 9C in hand as the 9S, which nothing contradicts yet: the record takes
    // it, and the 9C read right again is held back once. So is the real 9S when it comes.
    {"OneMisreadCostsAReading",
     {taken("9C"), taken("9S"), held("9C"), taken("9C"), taken("4D", {{}, {"9C"}}),
      held("9S", {{}, {"9C"}}), taken("9S", {{}, {"9C"}}), taken("2H", {{"9S"}, {"9C"}})}},
    {"OnlyTheSameBoardInARowCounts",
     {taken("8H"), taken("3S"), held("8H"), held("8H", {{"2C"}}), held("8H"), taken("8H")}},
    {"MoreOfARankThanTheRecordLeaves",
     {taken("3H"), taken("3S"), taken("3D"), taken("3C"), taken("5D", {{"3C"}}),
      held("3.", {{"3C"}}), taken("3.", {{"3C"}})}},
    // Boards the game rules out by themselves stay held back however often they are read.
    {"AGapEveryTime",
     {taken("5H"), held("5H", {{"6S", ".", "3D"}}), held("5H", {{"6S", ".", "3D"}}),
      held("5H", {{"6S", ".", "3D"}})}},
    {"TheSameCardTwice", {held("4C", {{"4C"}}), held("4C", {{"4C"}}), held("4C", {{"4C"}})}},
    {"FiveOfARankOnTheBoard",
     {held("3H", {{"3S", "3D"}, {"3C", "3."}}), held("3H", {{"3S", "3D"}, {"3C", "3."}}),
      held("3H", {{"3S", "3D"}, {"3C", "3."}})}},
    {"AColumnOverTwenty", {held("5H", {{"6S", "TD", "8C"}}), held("5H", {{"6S", "TD", "8C"}})}},
};

std::string readingsCaseName(const ::testing::TestParamInfo<ReadingsCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Boards, ReadingsInARow, ::testing::ValuesIn(kReadingsCases),
                         readingsCaseName);

TEST_F(EntryTest, BonusBoardPicksTheColumnAt21) {
    inputs.currentPosition =
        positionOf("2H", {{"AH", "KS", "9D"}, {"9C", "4D"}, {"7H", "7S", "7D"}, {"TH", "QS"}}, 3);
    inputs.currentPosition.hand.clear();
    EXPECT_EQ(engine().nextMoves(stateText({Element::BonusBoard})), MoveList{});
    finishRun();
    EXPECT_EQ(engine().resultPoint(), dropPointOf(2));
    EXPECT_EQ(engine().nextMoves(stateText({Element::BonusBoard})), MoveList{kMoveDropCard});
}

TEST_F(EntryTest, DeclineClicksTheDiscardBarOnlyWhenShown) {
    // Lucky 7s with every 7 seen (each was once the hand card, then placed) and an 8 in hand:
    // decline.
    inputs.playStyle = static_cast<int>(PlayStyle::LuckySevens);
    for (const mainType& p :
         {positionOf("7H", {}), positionOf("7S", {{"7H"}}), positionOf("7D", {{"7H", "7S"}}),
          positionOf("7C", {{"7H", "7S"}, {"7D"}})}) {
        inputs.currentPosition = p;
        EXPECT_EQ(engine().nextMoves(stateText({})), MoveList{});  // seen, not yet placeable
    }
    inputs.currentPosition = positionOf("8H", {{"7H", "7S"}, {"7D", "7C"}, {}, {"5S"}});
    engine().nextMoves(stateText({Element::CardPlaceable}));
    finishRun();
    EXPECT_EQ(engine().resultPoint(), kDeclinePoint);
    EXPECT_EQ(engine().nextMoves(stateText({Element::CardPlaceable})), MoveList{});
    EXPECT_EQ(engine().nextMoves(stateText({Element::CardPlaceable})), MoveList{});
    EXPECT_EQ(engine().nextMoves(stateText({Element::DiscardBar, Element::CardPlaceable})),
              MoveList{});  // a new text: a new run
    finishRun();
    EXPECT_EQ(engine().nextMoves(stateText({Element::DiscardBar, Element::CardPlaceable})),
              click(Element::DiscardBar));
}

TEST_F(EntryTest, DropPointAtTheOriginIsStillADrop) {
    inputs.currentPosition = positionOf("KH", {{"5S", "6D"}, {}, {}, {}});
    for (auto& column : inputs.currentPosition.columns)
        column[0].x = column[0].y = 0;
    engine().nextMoves(stateText({Element::CardPlaceable}));
    finishRun();
    EXPECT_EQ(engine().resultPoint(), (Point{0, 0}));
    EXPECT_EQ(engine().nextMoves(stateText({Element::CardPlaceable})), MoveList{kMoveDropCard});
}

TEST_F(EntryTest, ConfirmedOptionsThinkAgainOnce) {
    const std::string text = stateText({Element::CardPlaceable});
    engine().nextMoves(text);
    finishRun();
    engine().markOptionsChanged();
    engine().nextMoves(text);
    EXPECT_EQ(runsStarted, 2);
    // Confirmed while a run lasts: consumed by the next call, no further run.
    engine().markOptionsChanged();
    engine().nextMoves(text);
    finishRun();
    engine().nextMoves(text);
    EXPECT_EQ(runsStarted, 2);
}

TEST_F(EntryTest, ConfirmedOptionsAreConsumedBeforeTheTextIsRead) {
    const std::string text = stateText({Element::CardPlaceable});
    engine().nextMoves(text);
    finishRun();
    // A text too short for the play screen fails after the mark is taken: the board read again
    // as before is answered with the verdict, no new run.
    engine().markOptionsChanged();
    EXPECT_THROW(engine().nextMoves("."), std::invalid_argument);
    EXPECT_EQ(engine().nextMoves(text), MoveList{kMoveDropCard});
    EXPECT_EQ(runsStarted, 1);
    // A reading the check refuses takes the mark too, but is not a board thought about: the
    // next board read right is thought about again.
    engine().markOptionsChanged();
    const card hand = inputs.currentPosition.hand[0];
    inputs.currentPosition.hand[0] = cardOf("4C", 500, 400);  // the last card of column 2
    EXPECT_EQ(engine().nextMoves(text), MoveList{});
    EXPECT_FALSE(engine().contradictions().empty());
    inputs.currentPosition.hand[0] = hand;
    EXPECT_EQ(engine().nextMoves(text), MoveList{});
    EXPECT_EQ(runsStarted, 2);
    finishRun();
    EXPECT_EQ(engine().nextMoves(text), MoveList{kMoveDropCard});
    EXPECT_EQ(runsStarted, 2);
}

TEST_F(EntryTest, ShortTextIsAnError) {
    // Reading the NEXT button's position of a shorter text is past its end (the first position
    // past the end reads as the terminating zero); what came before stays done.
    inputs.currentPosition.hand[0] = cardOf("2S", 500, 400);
    const auto next = slot(Element::Next);
    EXPECT_THROW(engine().nextMoves(std::string(next - 3, '.') + "X"), std::invalid_argument);
    // Up to NEXT's position: it reads the terminating zero, the discard bar after it is past it.
    EXPECT_THROW(engine().nextMoves(std::string(next, '.')), std::invalid_argument);
    EXPECT_EQ(engine().nextMoves(stateText({Element::CardPlaceable})), MoveList{});
}

TEST_F(EntryTest, NoThreadNoRun) {
    EngineOptions options;
    options.spawn = [](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    Engine failing(inputs, options);
    EXPECT_EQ(failing.nextMoves(stateText({Element::CardPlaceable})), MoveList{});
    EXPECT_FALSE(failing.thinking());
    EXPECT_EQ(failing.resultPoint(), kNoPoint);
}

// The real worker thread: started, polled as the controller polls, and the engine destroyed
// while a run lasts (the destructor waits for it; sanitizer runs catch a worker that outlives it).
TEST(EngineThreadTest, WorkerPublishesAndOutlivesNothing) {
    EngineInputs inputs;
    inputs.screenNumber = SCREEN_PLAY;
    inputs.currentPosition = positionOf("9H", {{"KS"}, {"5D", "4C"}, {}, {"7S"}});
    EngineOptions options;
    options.budget = ThinkBudget{250, 50'000};
    options.seedSource = [] { return 7u; };
    {
        Engine engine(inputs, options);
        const std::string text = stateText({Element::CardPlaceable});
        // A worker quicker than the call itself may already have published.
        const MoveList first = engine.nextMoves(text);
        EXPECT_TRUE(first.empty() || first == MoveList{kMoveDropCard});
        while (engine.thinking())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(engine.nextMoves(text), MoveList{kMoveDropCard});
    }
    for (int i = 0; i < 20; ++i) {
        EngineOptions slow = options;
        slow.budget = ThinkBudget{20, 0};  // 20 ms of wall time: still running at destruction
        Engine engine(inputs, slow);
        engine.nextMoves(stateText({Element::CardPlaceable}));
    }
}

TEST(EngineInlineTest, InlineRunAnswersAtOnce) {
    EngineInputs inputs;
    inputs.screenNumber = SCREEN_PLAY;
    inputs.currentPosition = positionOf("KH", {{"5S", "6D"}, {"2C"}, {}, {}});
    EngineOptions options;
    options.budget = ThinkBudget{250, 20'000};
    options.inlineThinking = true;
    options.seedSource = [] { return 3u; };
    Engine engine(inputs, options);
    EXPECT_EQ(engine.nextMoves(stateText({Element::CardPlaceable})), MoveList{kMoveDropCard});
    EXPECT_EQ(engine.resultPoint(), dropPointOf(0));
}

}  // namespace
}  // namespace kivro
