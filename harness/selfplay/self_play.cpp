/*
 * Plays complete card games between an in-memory model and the engine, with no screen or mouse.
 * For each turn playGames writes the model's position into the engine's inputs, asks for moves,
 * and applies the answer with place or discard, each of which uses up one card. The engine names a
 * column only by a screen point, so position and columnAt must share one made-up geometry.
 * playBench runs this for each style with fixed settings and folds the moves into a hash.
 */
#include "self_play.h"

#include <stdexcept>
#include <string>

namespace kivro {

namespace {

constexpr Point kHandCentre{520, 420};
constexpr int kColumnLeft = 100, kColumnStep = 110, kSlotTop = 150, kSlotStep = 40;

// Column 1, slot 2 gives x = 100 + 110 = 210 and y = 150 + 80 = 230.
Point slotCentre(int column, int slot) {
    return {kColumnLeft + kColumnStep * column, kSlotTop + kSlotStep * slot};
}

}  // namespace

ModelGame::ModelGame(uint32_t seed) {
    const UnseenDeck full;
    deck_.assign(full.entries().begin(), full.entries().end());
    CrtRandom rng(seed);
    // Shuffles from the back: card i swaps with one at 0..i, itself included, so i = 2 picks among
    // 0, 1 and 2. The seed alone decides the order.
    for (int i = static_cast<int>(deck_.size()) - 1; i > 0; --i)
        std::swap(deck_[i], deck_[(rng.next() * 32768 + rng.next()) % (i + 1)]);
}

ModelGame::ModelGame(std::vector<card> deck) : deck_(std::move(deck)) {}

mainType ModelGame::position() const {
    mainType p;
    card hand = over() ? card() : deck_[next_];
    hand.x = kHandCentre.x;
    hand.y = kHandCentre.y;
    p.hand.push_back(hand);
    for (int c = 0; c < kColumnCount; ++c)
        for (int slot = 0; slot < kSlots; ++slot) {
            // Empty slots are filled with a default card that still gets coordinates, so each
            // column always has kSlots entries.
            card entry = slot < static_cast<int>(columns_[c].size()) ? columns_[c][slot] : card();
            entry.x = slotCentre(c, slot).x;
            entry.y = slotCentre(c, slot).y;
            p.columns[c].push_back(entry);
        }
    return p;
}

int ModelGame::columnAt(Point p) {
    // Only the exact centre of a column's top slot matches, however many cards the column holds;
    // any other point gives -1.
    for (int c = 0; c < kColumnCount; ++c)
        if (p == slotCentre(c, 0)) return c;
    return -1;
}

// Needs a card left in the deck and a valid column, as neither is checked here.
void ModelGame::place(int column) {
    columns_[column].push_back(deck_[next_++]);
    mainType p;
    p.columns[0] = columns_[column];
    // The game's own rule: aces soft, whatever style the player follows.
    const int total = columnTotal(p, 0, 0, PlayStyle::Normal);
    const int cards = static_cast<int>(columns_[column].size());
    // 21 is tested first, so five cards that make 21 count as a 21 and not as a five-card clear.
    if (total == 21) {
        ++twentyOnes;
    } else if (cards == 5 && total < 21) {
        ++fiveCardClears;
    } else if (total > 21) {
        ++busts;
    } else {
        return;
    }
    // Reached by a 21, a five-card clear or a bust; a column still in play has returned above with
    // its cards kept.
    columns_[column].clear();
}

void ModelGame::discard() {
    ++next_;
    ++declines;
}

StyleFigures playGames(PlayStyle style, const SelfPlayOptions& options,
                       const std::function<void(int game)>& progress,
                       std::vector<GameResult>* perGame) {
    StyleFigures figures;
    figures.style = style;

    EngineInputs inputs;
    inputs.screenNumber = SCREEN_PLAY;
    inputs.playStyle = static_cast<int>(style);
    CrtRandom seeds(options.seed);
    EngineOptions engineOptions;
    engineOptions.budget = options.budget;
    engineOptions.inlineThinking = true;
    // Declared outside the loop because seedSource reads the current game number through its
    // reference capture.
    int g = 0;
    // The seed hook is built before the engine it asks about, so it goes through this pointer, set
    // right after construction.
    const Engine* running = nullptr;
    engineOptions.seedSource = [&] {
        if (options.runSeed) return options.runSeed(g, running->unseen().unseenCount());
        return static_cast<uint32_t>(seeds.next()) << 15 | static_cast<uint32_t>(seeds.next());
    };
    Engine engine(inputs, engineOptions);
    running = &engine;

    for (g = 0; g < options.games; ++g) {
        // Style plays no part in the deck seed, so every style meets the same decks: seed 1, game
        // 3 shuffles with 7919 + 3 = 7922.
        ModelGame game = options.deckFor
                             ? ModelGame(options.deckFor(g))
                             : ModelGame(options.seed * 7919u + static_cast<uint32_t>(g));
        for (bool first = true; !game.over(); first = false) {
            inputs.currentPosition = game.position();
            inputs.game21s = game.twentyOnes;
            // The play board: the discard bar and the placeable mark always show; a fresh game
            // shows its marks until the first card is placed.
            std::string text(kElementCount, '.');
            text[slot(Element::DiscardBar)] = text[slot(Element::CardPlaceable)] = 'X';
            if (first) text[slot(Element::NewGameA)] = text[slot(Element::NewGameB)] = 'X';
            const MoveList moves = engine.nextMoves(text);
            // Only a list of exactly one drop or one discard is accepted; anything else, an empty
            // list included, throws and ends the whole run.
            if (moves == MoveList{kMoveDropCard}) {
                const int column = ModelGame::columnAt(engine.resultPoint());
                if (column < 0) throw std::runtime_error("engine dropped off the columns");
                game.place(column);
                if (options.onMove) options.onMove(column);
            } else if (moves == MoveList{index(Element::DiscardBar)}) {
                game.discard();
                if (options.onMove) options.onMove(-1);
            } else {
                throw std::runtime_error("engine gave no move on a ready board");
            }
        }
        ++figures.games;
        figures.twentyOnes += game.twentyOnes;
        figures.best = std::max(figures.best, game.twentyOnes);
        figures.perfect += game.twentyOnes >= 18 ? 1 : 0;
        figures.fiveCardClears += game.fiveCardClears;
        figures.busts += game.busts;
        figures.declines += game.declines;
        // Results are appended; what the caller's vector already holds stays.
        if (perGame)
            perGame->push_back({game.twentyOnes, game.fiveCardClears, game.busts, game.declines});
        if (progress) progress(g + 1);
    }
    return figures;
}

BenchSignature playBench(const std::function<void(int gamesDone)>& progress) {
    constexpr uint64_t kFnvOffset = 14695981039346656037u, kFnvPrime = 1099511628211u;
    BenchSignature signature;
    signature.movesHash = kFnvOffset;
    auto mix = [&](int value) {
        // FNV-1a step: xor the byte, then multiply, so the order of moves matters. A discard,
        // reported as -1, goes in as 255.
        signature.movesHash ^= static_cast<uint8_t>(value);
        signature.movesHash *= kFnvPrime;
    };
    SelfPlayOptions options;
    options.games = kBenchGamesPerStyle;
    options.seed = kBenchSeed;
    options.budget = kBenchBudget;
    options.onMove = mix;
    int done = 0;
    for (int s = 0; s < kPlayStyleCount; ++s) {
        // Marks where a style begins, so the same moves split differently between styles give
        // another hash.
        mix(s);
        const StyleFigures figures = playGames(static_cast<PlayStyle>(s), options, [&](int) {
            // Ignores the per-style game number and counts on across styles.
            if (progress) progress(++done);
        });
        signature.twentyOnes += figures.twentyOnes;
    }
    return signature;
}

}  // namespace kivro
