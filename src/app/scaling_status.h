#pragma once
// The status that says why a scaled display keeps the game from being read, and what to do.

#include <string>

#include "screen/game_browser.h"

namespace kivro {

// What the screen knows about the display's scaling and the page's zoom.
struct DisplayScaling {
    int dpi = kPlainDpi;
    PageScaling scaling = PageScaling::Plain;
    bool firefox = false;    // the game window is Firefox's
    bool zoomedOut = false;  // the game window's zoom was reset and zoomed out for the scaling
};

// The display scaling in percent, as Windows names it (120 dpi: 125).
int scalingPercent(int dpi);
// The page zoom that draws one device pixel per page pixel at `dpi`, in whole percent (144 dpi:
// 67, a browser's 66 2/3 %).
int plainZoomPercent(int dpi);

// The status for a game not located, or empty when the scaling does not explain it:
// "Display scaling 175 %: set it to 100, 125, 150 or 200 %" where no browser has a step for
// the scaling, and the browser's own remedy where only this browser has none (with a game window);
// once a game window was zoomed out to the scaling and still shows no game, the page zoom that
// was expected (a default zoom other than 100 % in the browser's settings ends elsewhere; an
// overlay over a page never seen whole cannot be read either, so it is not claimed to be wrong).
std::string displayScalingStatus(const DisplayScaling& display, bool hasGameWindow);

}  // namespace kivro
