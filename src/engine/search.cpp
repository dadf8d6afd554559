#include "engine/search.h"

#include <array>
#include <chrono>
#include <optional>

namespace kivro {

DeckValues::DeckValues(const UnseenDeck& table) {
    for (int i = 0; i < UnseenDeck::kSize; ++i)
        if (table.entry(i).isKnown()) {
            known_ |= uint64_t{1} << i;
            ++size_;
        }
}

PlayoutResult playOut(const BoardColumns& start, int handValue, DeckValues deck, PlayStyle style,
                      bool endGame, CrtRandom& rng) {
    const bool gimmes = style == PlayStyle::FiveCardGimmes;
    BoardColumns columns = start;
    PlayoutResult result;
    // A column can only reach its end when a card lands on it, so after the first step only the
    // column that took the last card needs looking at.
    int first = 0, last = kColumnCount - 1;
    for (;;) {
        // The decision is taken before the previous step's finished columns are emptied; it
        // draws its numbers even for the empty hand that ends the game.
        const int a =
            chooseColumn(columns, handValue < 0 ? 0 : handValue, style, deck.size(), endGame, rng);
        for (int i = first; i <= last; ++i) {
            const int z = columnTotal(columns, i, 0, style);
            if (z == 21) {
                if (!gimmes) ++result.score;
                columns.empty(i);
            } else if (columns.cards[i] == 5 && z < 21) {
                ++result.score;
                columns.empty(i);
            } else if (z > 21) {
                columns.empty(i);
            }
        }
        if (handValue < 0) return result;
        if (result.placements++ == 0) result.firstMove = a;
        columns.add(a, handValue);
        first = last = a;
        handValue = deck.draw(rng);
    }
}

PlayoutResult playOut(const mainType& position, const UnseenDeck& unseen, PlayStyle style,
                      bool endGame, CrtRandom& rng) {
    const bool hasCard = !position.hand.empty() && position.hand.front().occupiesSlot();
    return playOut(columnsOf(position), hasCard ? cardValue(position.hand.front()) : -1,
                   DeckValues(unseen), style, endGame, rng);
}

namespace {

std::optional<Point> dropPoint(const mainType& position, int c) {
    if (c < 0 || c >= kColumnCount || position.columns[c].empty()) return std::nullopt;
    const card& slot = position.columns[c].front();
    return Point{slot.x, slot.y};
}

// Ends a phase after its time: wall-clock milliseconds, or virtual time counted from placements.
class PhaseClock {
  public:
    explicit PhaseClock(const ThinkBudget& budget)
        : budget_(budget), start_(std::chrono::steady_clock::now()) {}

    void count(int placements) {
        // A game that placed nothing still costs time, so a phase always ends.
        virtualNs_ +=
            static_cast<uint64_t>(placements > 0 ? placements : 1) * budget_.virtualNsPerPlacement;
    }
    bool expired() const {
        if (budget_.virtualNsPerPlacement != 0)
            return virtualNs_ >= uint64_t{budget_.phaseMs} * 1'000'000u;
        return std::chrono::steady_clock::now() - start_ >=
               std::chrono::milliseconds(budget_.phaseMs);
    }

  private:
    ThinkBudget budget_;
    std::chrono::steady_clock::time_point start_;
    uint64_t virtualNs_ = 0;
};

struct PhaseBest {
    int score = 0;
    int move = -1;
};

PhaseBest runPhase(const BoardColumns& columns, int handValue, const DeckValues& deck,
                   PlayStyle style, bool endGame, const ThinkBudget& budget, CrtRandom& rng) {
    PhaseBest best;
    PhaseClock clock(budget);
    while (!clock.expired()) {
        const PlayoutResult game = playOut(columns, handValue, deck, style, endGame, rng);
        clock.count(game.placements);
        // Only a strictly better game replaces the best: ties keep the first one reached.
        if (game.score > best.score) best = {game.score, game.firstMove};
    }
    return best;
}

Point bonusVerdict(const mainType& position, PlayStyle style) {
    Point p = kNoPoint;
    for (int c = 0; c < kColumnCount; ++c)
        if (auto centre = dropPoint(position, c);
            centre && columnTotal(position, c, 0, style) == 21)
            p = *centre;
    return p;
}

}  // namespace

Point think(const ThinkRequest& request, const ThinkBudget& budget, CrtRandom& rng) {
    const mainType& position = request.position;
    const PlayStyle style = request.style;
    if (request.bonus) return bonusVerdict(position, style);

    const card hand = position.hand.empty() ? card() : position.hand.front();
    const int v = cardValue(hand);
    const BoardColumns columns = columnsOf(position);
    const DeckValues deck(request.unseen);
    const int handValue = hand.occupiesSlot() ? v : -1;

    // Exactly one phase plays: the normal one while more than ten cards are unseen.
    PhaseBest normal, endGame;
    if (deck.size() > kEndGameCards)
        normal = runPhase(columns, handValue, deck, style, false, budget, rng);
    else
        endGame = runPhase(columns, handValue, deck, style, true, budget, rng);

    const PhaseBest& chosen = endGame.score > normal.score ? endGame : normal;
    const int m = chosen.move;
    const int best = chosen.score;
    Point p = dropPoint(position, m).value_or(kNoPoint);

    const auto addition = [v](int z) { return v == 11 && z + 11 > 21 ? 1 : v; };
    const auto presentTotal = [&](int c) { return columnTotal(position, c, 0, style); };

    // No simulated game scored: the last column the card makes 21 in, else the first it stays
    // below 21 in.
    if (p == kNoPoint) {
        for (int c = 0; c < kColumnCount; ++c) {
            const auto centre = dropPoint(position, c);
            if (!centre) continue;
            const int z = presentTotal(c);
            if (z + addition(z) == 21)
                p = *centre;
            else if (z + addition(z) < 21 && p == kNoPoint)
                p = *centre;
        }
    }

    const bool careful = style == PlayStyle::NoBust || style == PlayStyle::PerfectOnly;
    if (careful && p != kNoPoint && m > -1 && columnTotal(position, m, v, style) > 21) {
        Point safe = kDeclinePoint;
        if (style == PlayStyle::NoBust)
            for (int c = 0; c < kColumnCount; ++c) {
                const auto centre = dropPoint(position, c);
                const int z = presentTotal(c);
                if (centre && z + addition(z) < 21) safe = *centre;
            }
        p = safe;
    }

    if (style == PlayStyle::PerfectOnly && p != kNoPoint && m > -1 &&
        best + request.game21s.load() < 18 && request.unseen.unseenCount() <= 15)
        p = kDeclinePoint;
    if (style == PlayStyle::TwoCardTwentyOnes && request.unseen.unseenOfValue(11) == 0 && v != 11)
        p = kDeclinePoint;
    if (style == PlayStyle::LuckySevens && request.unseen.unseenOfValue(7) <= 1 && v != 7)
        p = kDeclinePoint;
    if (style == PlayStyle::FiveCardGimmes && best == 0) p = kDeclinePoint;

    // Still nothing: the column with the highest present total above 0 (lower index on ties).
    if (p == kNoPoint) {
        int highest = 0;
        for (int c = 0; c < kColumnCount; ++c) {
            const auto centre = dropPoint(position, c);
            if (centre && presentTotal(c) > highest) {
                highest = presentTotal(c);
                p = *centre;
            }
        }
    }
    return p;
}

}  // namespace kivro
