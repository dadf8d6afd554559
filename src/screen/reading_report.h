#pragma once
// What the screen reader sees, in words a user can act on: whether the game is located and, if
// not, why; the screen, the origin, the elements shown, the hand, the board and the count of
// 21s. kivro-inspect prints it for a picture; the program writes it beside a picture of the game
// it saves, so that both say the same about the same window.

#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "engine/position.h"

namespace kivro {

class GameScreen;
struct EngineInputs;

struct ReadingReport {
    Size window;             // the window's outer size, as GetWindowRect gives it
    bool candidate = false;  // the window could be taken for the game (its size)
    bool located = false;
    bool anchorFound = false;  // located on a game screen (not the page or an overlay alone)
    int passes = 0;            // readings made; 0 when unknown
    int screen = 0;
    Point origin;  // window coordinates
    std::string text;
    mainType position;
    bool bonus = false;
    int twentyOnes = 0;
    bool homeIconFound = false;
    Point homeIconPoint;
    Point anchorPoint;
    // Why the game was not located (empty when it was).
    std::vector<std::string> why;
};

// Whether a window of this outer size could show the game.
bool couldShowTheGame(Size window);

// The reasons for a window's reading, from the facts already in `report` (candidate, anchor,
// home icon), appended to report.why.
void explainReading(ReadingReport& report);

// The reader's last reading of its game window, `window` being that window's size, and why.
ReadingReport reportOf(const GameScreen& screen, const EngineInputs& inputs, Size window);

// The report as text, one item a line ("located:  yes after 2 pass(es)", "why:      ...").
std::string describeReading(const ReadingReport& report);

// The name of an element of the screen-state text by its position ("Play", "DropCard").
const char* elementName(int element);

}  // namespace kivro
