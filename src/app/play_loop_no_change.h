#pragma once
// The no-change watch: a click that changes nothing, again and again, is a reading that sees an
// element where the page has none (a template cut from the wrong place matches plain
// background), and auto-play would click empty space for as long as it runs. The watch is fed
// every reading a step takes and every element the move performer clicked; when the same
// element has been clicked kClicksWithoutChange times on one and the same screen, and the reading
// after the last click still shows that screen, auto-play has to stop.
//
// "The same screen" is the whole reading: the screen-state text, the screen number, the game's
// origin and the cards. A slow page (the game's own pause after NEXT, an overlay on its way, a
// deal) changes at least one of them before the third click; a declined card brings another.

#include <optional>
#include <string>

#include "base/geometry.h"
#include "engine/position.h"

namespace kivro {

inline constexpr int kClicksWithoutChange = 3;

// One reading of the game, as far as a click could change it.
struct SeenScreen {
    std::string text;  // the screen-state text
    int screen = 0;    // the screen number
    Point origin{0, 0};
    mainType position;
};
bool sameScreen(const SeenScreen& a, const SeenScreen& b);

class NoChangeWatch {
  public:
    // A reading taken for a step. True when it still shows the screen on which the same element
    // has now been clicked kClicksWithoutChange times: nothing more should be clicked.
    bool read(const SeenScreen& now);
    // The move performer clicked `element` (a screen element's code, never the card drop) on the
    // screen last read.
    void clicked(int element);
    // Auto-play switched: what was seen before counts no more.
    void reset();

    // The element clicked in vain, while read() answers true.
    int element() const { return element_; }
    // How many times the watch has found a click changing nothing (for the figures of a run).
    int stops() const { return stops_; }

  private:
    std::optional<SeenScreen> last_;       // the latest reading
    std::optional<SeenScreen> clickedOn_;  // where element_ was clicked clicks_ times
    int element_ = -1;
    int clicks_ = 0;
    int stops_ = 0;
};

// The status that says what happened and what to do:
// "LobbyBar clicked 3 times, nothing changed: recalibrate the templates folder".
std::string noChangeText(int element);

}  // namespace kivro
