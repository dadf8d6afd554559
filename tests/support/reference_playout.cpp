/*
 * Plays one simulated game to its end, choosing columns by ranked rules and then by chance. Each
 * level of recursion chooses a column, scores and clears finished ones, places the hand card and
 * draws the next. The deck, score and move list are shared by reference, so they build up across
 * the calls.
 */
#include "reference_playout.h"

#include "base/random.h"

namespace kivro::reference {

namespace {

// Binds only the ranked rules of chooseColumn; its closing fallbacks choose without asking here.
bool open(PlayStyle s, int i, int v) {
    switch (s) {
        case PlayStyle::TwoCardTwentyOnes:
            if (i == 0 || i == 1 || i == 2) return v >= 10;
            return v != 11;
        case PlayStyle::LuckySevens:
            if (i == 0) return v == 7;
            return v != 7;
        case PlayStyle::FiveCardGimmes:
            if (i == 0) return v <= 4 || v == 11;
            return 5 <= v && v <= 10;
        default:
            return true;
    }
}

int rnd() {
    return threadRandom().next();
}

}  // namespace

int chooseColumn(const mainType& p, PlayStyle s, int n, bool endGame) {
    const card handCard = p.hand.empty() ? card() : p.hand[0];
    const int v = cardValue(handCard);
    int t[4], z[4], k[4];
    for (int i = 0; i < 4; i++) {
        t[i] = columnTotal(p, i, v, s);
        z[i] = columnTotal(p, i, 0, s);
        k[i] = columnCardCount(p, i);
    }
    const bool fcg = s == PlayStyle::FiveCardGimmes;
    // At 52 the four rules below are skipped for any count up to 52; at -1 they run from count 0
    // on.
    const int L = (endGame && !fcg) ? 52 : -1;
    int a = -1;

    for (int i = 0; i < 4; i++) {
        bool takesPart = open(s, i, v);
        // Column 0 also takes a 5 to 10 as a fifth card below 21, or within four points per card:
        // 2 and 3 plus 6 make 11, under 4 * 3 = 12.
        if (fcg && i == 0 && 5 <= v && v <= 10 &&
            ((k[0] == 4 && t[0] < 21) || t[0] <= 4 * (k[0] + 1)))
            takesPart = true;
        if (!takesPart) continue;
        if (fcg) {
            if (k[i] == 4 && t[i] < 21) a = i;
            if (t[i] <= 4 * (k[i] + 1)) a = i;
        }
        // A 21 earns nothing in FiveCardGimmes, so there it only decides when no better column was
        // found, and column 0 passes the card on.
        if (t[i] == 21) {
            if (fcg && i == 0) {
                a = 1 + (rnd() % 3);
            } else if (a == -1 || !fcg) {
                a = i;
            }
        }
    }
    if (a != -1) return a;

    if (n > L) {
        for (int i = 0; i < 4; i++)
            if (open(s, i, v) && t[i] == 11) a = i;
        if (a != -1) return a;
    }
    if (n > L) {
        for (int i = 0; i < 4; i++)
            if (open(s, i, v) && z[i] == 10 && k[i] == 1 && v < 10) a = i;
        if (a != -1) return a;
    }
    if (n > L) {
        for (int i = 0; i < 4; i++)
            if (open(s, i, v) && z[i] < 10 && k[i] == 1 && v == 10) a = i;
        if (a != -1) return a;
    }
    if (n > L) {
        for (int i = 0; i < 4; i++)
            if (open(s, i, v) && z[i] == 0) a = i;
        if (a != -1) return a;
    }

    if (s == PlayStyle::NoBust) {
        // After ten misses the last draw stands, so the loop ends even if no column fits.
        for (int d = 0; d < 10; d++) {
            a = rnd() % 4;
            if (z[a] != 11 && t[a] <= 21) break;
        }
    } else if (s == PlayStyle::Normal || s == PlayStyle::PerfectOnly) {
        if (n > L) {
            for (int d = 0; d < 10; d++) {
                a = rnd() % 4;
                if (z[a] != 11) break;
            }
        } else {
            a = rnd() % 4;
        }
    } else if (s == PlayStyle::TwoCardTwentyOnes) {
        a = 3;
        if (v == 11) a = rnd() % 3;
    } else if (s == PlayStyle::LuckySevens) {
        a = 1 + (rnd() % 3);
        if (v == 7) a = 0;
    } else {
        a = 1 + (rnd() % 3);
        if (v <= 4 || v == 11) a = 0;
    }
    return a;
}

void playOut(mainType q, UnseenDeck& working, int& score, std::vector<int>& moves, PlayStyle style,
             bool endGame) {
    // Chosen before the clearing below, so totals still include finished columns; moving it would
    // change the choice.
    const int a = chooseColumn(q, style, working.unseenCount(), endGame);
    for (int i = 0; i < 4; i++) {
        const int z = columnTotal(q, i, 0, style);
        if (z == 21) {
            if (style != PlayStyle::FiveCardGimmes) score++;
            q.columns[i].clear();
        } else if (columnCardCount(q, i) == 5 && z < 21) {
            score++;
            q.columns[i].clear();
        } else if (z > 21) {
            q.columns[i].clear();
        }
    }
    // The last card placed is scored by one further call, which then stops here on rank '.'.
    if (q.hand.empty() || q.hand[0].rank == '.') return;
    moves.push_back(a);
    q.columns[a].push_back(q.hand[0]);
    const card d = working.drawRandom();
    q.hand[0].rank = d.rank;
    q.hand[0].suit = d.suit;
    if (d.isKnown()) working.markSeen(d);
    playOut(q, working, score, moves, style, endGame);
}

}  // namespace kivro::reference
