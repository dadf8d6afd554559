#pragma once
// The status that says why a scaled display keeps the game from being read, and what to do.

#include <string>

#include "screen/game_browser.h"

namespace kivro {

// What the screen knows about the display's scaling and the page's zoom.
struct DisplayScaling {
    int dpi = kPlainDpi;
    PageScaling scaling = PageScaling::Plain;
    bool firefox = false;  // the game window is Firefox's
};

// The display scaling in percent, as Windows names it (120 dpi: 125).
int scalingPercent(int dpi);

// The status for a game not located, or empty when the scaling does not explain it:
// "Display scaling 175 %: set it to 100, 125, 150 or 200 %" where no browser has a step for
// the scaling, and the browser's own remedy where only this browser has none (with a game window).
std::string displayScalingStatus(const DisplayScaling& display, bool hasGameWindow);

}  // namespace kivro
